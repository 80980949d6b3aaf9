/*
 * Makes picture-drawn buttons appear to assistive tools as buttons that can be pressed. A factory
 * registered with QAccessible picks the widget by class name and wraps it with a callback, which
 * doAction runs for the press action.
 */
#include "ui/PictureButtonAccessible.h"

#include "ui/ControlPanel.h"
#include "ui/PictureButton.h"

PictureButtonAccessible::PictureButtonAccessible(QWidget *button, std::function<void()> press)
    : QAccessibleWidget(button, QAccessible::Button)
    , m_press(std::move(press))
{
}

QStringList PictureButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void PictureButtonAccessible::doAction(const QString &actionName)
{
    // Tested here because the BarButton callback emits the signal directly, which would reach its
    // slots even from a disabled button.
    if (actionName == pressAction() && widget()->isEnabled())
        m_press();
}

namespace {

QAccessibleInterface *CreateForPictureButton(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureButton")) {
        auto *button = qobject_cast<PictureButton *>(object);
        return new PictureButtonAccessible(button, [button] { button->click(); });
    }
    if (className == QLatin1String("BarButton")) {
        auto *button = qobject_cast<BarButton *>(object);
        return new PictureButtonAccessible(button, [button] { Q_EMIT button->clicked(); });
    }
    // Null leaves other classes to Qt's remaining factories.
    return nullptr;
}

} // namespace

void PictureButtonAccessible::installFactory()
{
    // A static initialiser runs once, so repeated calls register nothing twice.
    static const bool installed = [] {
        QAccessible::installFactory(CreateForPictureButton);
        return true;
    }();
    Q_UNUSED(installed);
}
