/*
 * Looks a descendant up by object name and sets its text through the first matching control type;
 * a missing child fails every cast and only logs a warning.
 */
#include "ui/Retranslate.h"

#include "ui/PictureButton.h"

#include <QAbstractButton>
#include <QLabel>

void SetChildText(const QWidget *root, const QString &name, const QString &text)
{
    QWidget *child = root->findChild<QWidget *>(name);
    if (auto *label = qobject_cast<QLabel *>(child))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(child))
        button->setText(text);
    else if (auto *picture = qobject_cast<PictureButton *>(child))
        picture->setCaption(text);
    else
        qWarning("no text control named %s", qPrintable(name));
}
