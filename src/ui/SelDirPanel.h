#pragma once

#include <QWidget>

class QLineEdit;

// The source-folder dialog (SelDirLayout) of a file-list book: asks for the folder
// that holds the book's MP3 files. The folder field keeps its text until the
// application closes, so later runs find their files without asking again.
class SelDirPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SelDirPanel(QWidget *parent);

    // Shows the dialog and waits until OK or cancel closes it. True for OK.
    bool ask();
    QString folder() const;
    void setFolder(const QString &folder);

Q_SIGNALS:
    void closed(bool ok);

private:
    void SelDirBtnImg2MouseUp();
    void close(bool ok);

    QLineEdit *m_edit;
};
