/*
 * Builds the number fields, captions and red error labels that tool pages place by fixed
 * rectangles, and shows or hides an error by its text. The widgets belong to the parent passed in,
 * so callers need not delete them.
 */
#include "ui/pages/ToolFields.h"

#include "ui/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace ToolFields {

const QString Style =
    QStringLiteral("QLineEdit { border: 2px solid #d7e3ea; border-radius: 10px; padding: 2px 10px; "
                   "background: #f7fbfd;"
                   " color: #333d47; font-size: 20px; }"
                   "QLineEdit:disabled { background: #f1f3f5; }"
                   "QCheckBox { color: #333d47; font-weight: bold; font-size: 17px; }");

QLineEdit *DigitsField(const QString &name, int maxLength, QWidget *parent, const QRect &where)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    // The pattern also matches an empty text, so a field can be emptied. setValidator does not
    // take ownership, hence the field is given as the validator's parent.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setGeometry(where);
    return field;
}

QLabel *ErrorLabel(const QString &name, const QString &text, QWidget *parent, const QRect &where)
{
    QLabel *label = Theme::MakeLabel(name, text, parent, 14, Theme::Red);
    label->setGeometry(where);
    label->hide();
    return label;
}

QLabel *FieldCaption(const QString &name, QWidget *parent, const QRect &where)
{
    QLabel *label = Theme::MakeLabel(name, {}, parent, 17, Theme::Ink, true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(where);
    return label;
}

// An empty text hides the label but leaves its last wording in place, so visibility, not the text,
// tells whether there is an error.
void ShowError(QLabel *label, const QString &text)
{
    if (!text.isEmpty())
        label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace ToolFields
