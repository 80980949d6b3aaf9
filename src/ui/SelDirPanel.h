#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The source-folder dialog (SelDirLayout) of a file-list book: asks for the folder
// that holds the book's MP3 files, naming the book and the first of its files. The folder field
// keeps its text until the application closes, so later runs find their files without asking again.
class SelDirPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SelDirPanel(QWidget *parent);

    // Shows the dialog for `book`, which wants `files`, and waits until OK or cancel
    // closes it. True for OK.
    bool ask(const QString &book, const QStringList &files);
    QString folder() const;
    void setFolder(const QString &folder);

Q_SIGNALS:
    void closed(bool ok);

private:
    void browseForFolder();
    void close(bool ok);

    QLineEdit *m_edit;
    QLabel *m_wanted;
    QString m_book;
    QStringList m_files;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
