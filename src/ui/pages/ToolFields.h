#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

struct FolderState;
class HttpClient;
class Interaction;
class JobHost;
class QLabel;
class QLineEdit;
class QWidget;

// What the tool pages need to run their jobs.
struct ToolContext
{
    const FolderState *folders = nullptr;
    Interaction *interaction = nullptr;
    HttpClient *http = nullptr;
    JobHost *jobs = nullptr; // one job at a time and the pens, across the window
    QString workFolder;      // lists built while automatic backup is off
};

// The controls shared by the total-play and magazine-card pages.
namespace ToolFields {

extern const QString Style;

// A field that takes digits only, at most `maxLength` of them.
QLineEdit *DigitsField(const QString &name, int maxLength, QWidget *parent, const QRect &where);
// A red label under a field, hidden until the field is wrong.
QLabel *ErrorLabel(const QString &name, const QString &text, QWidget *parent, const QRect &where);
QLabel *FieldCaption(const QString &name, QWidget *parent, const QRect &where);
// Shows `label` with `text`, or hides it when `text` is empty.
void ShowError(QLabel *label, const QString &text);

} // namespace ToolFields
