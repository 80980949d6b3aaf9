#pragma once

class QString;
class QWidget;

// Shows `text` on the descendant of `root` named `name`: the text of a label, a
// button or a check box, or the caption of a picture button. Used by the
// retranslate steps of pages and panels after a language switch.
void SetChildText(const QWidget *root, const QString &name, const QString &text);
