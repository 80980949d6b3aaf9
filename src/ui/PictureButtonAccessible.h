#pragma once

#include <QAccessibleWidget>

#include <functional>

// What a screen reader sees of a button drawn as pictures, on a page or in the
// top bar: a button, named by its caption or its page, that its press action clicks.
class PictureButtonAccessible : public QAccessibleWidget
{
public:
    PictureButtonAccessible(QWidget *button, std::function<void()> press);

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Installed once, before the first such button is asked for.
    static void installFactory();

private:
    std::function<void()> m_press;
};
