#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of a picture button: a button, named by its caption
// or its page, that its press action clicks.
class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(QWidget *button);

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Installed once, before the first picture button is asked for.
    static void installFactory();
};
