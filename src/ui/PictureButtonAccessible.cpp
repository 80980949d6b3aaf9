#include "ui/PictureButtonAccessible.h"

#include "ui/PictureButton.h"

PictureButtonAccessible::PictureButtonAccessible(QWidget *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

QStringList PictureButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void PictureButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        static_cast<PictureButton *>(widget())->click();
}

namespace {

QAccessibleInterface *CreateForPictureButton(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureButton") && object && object->isWidgetType())
        return new PictureButtonAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void PictureButtonAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(CreateForPictureButton);
        return true;
    }();
    Q_UNUSED(installed);
}
