#pragma once

#include "pen/PenLock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class HttpClient;
class Interaction;

// The textbook list as fetched: its entry lines, or none with `failure` saying
// why ("網路連線錯誤", with the status when the server answered with an error).
struct BookListFetch
{
    QStringList lines;
    QString failure;
    int status = 0; // the answer's status; 0 when none came
};

// Fetches the textbook list from the update server, with its diagnostic log
// lines. The body of an error status is never taken for the list.
BookListFetch LoadBookList(HttpClient &http);

// Whether a downloaded textbook file may go to a pen: an ".mp3" opens with an
// ID3 tag or an MP3 frame; another audio suffix (the pen's ".gmp", ".wav",
// ".wma", ".m4a", ".aac", ".ogg") is not a web page (an error page served with status 200 opens
// with
// "<"); a file of any other suffix, or none, opens as one of these audio formats.
bool IsTextbookAudio(const QString &path);

// The install button of the textbook page: downloads each ticked entry's files
// under the cancellable download dialog, waits for a pen and copies every file
// into the BOOK folder of each pen. A cancelled pen question leaves the rest of
// that row and goes on with the next. Every row gets a status; the success
// message appears only when every file of every ticked row was installed.
class TextbookInstall : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        NothingTicked,
        Completed,  // every file installed
        Incomplete, // some files were not installed; message() lists them
        CopyFailed, // a copy onto a pen failed: the install ended there
        Stopped,    // cancelled (the window is closing, the command was interrupted): ended between
                    // files
    };

    struct Row
    {
        int index = 0; // the grid row
        QString line;  // its line of the textbook list
    };

    TextbookInstall(Interaction &interaction, HttpClient &http, QObject *parent = nullptr);

    // Pen discovery: the roots of the attached pens. Required.
    std::function<QStringList()> findPens;
    // The backup folder, which gets a BOOK folder like the pens; empty: none.
    QString backupFolder;
    Outcome run(const QList<Row> &rows);
    QString message() const { return m_message; }

    // Status texts of the grid's status column.
    static QString InstalledText();

Q_SIGNALS:
    void rowStatusChanged(int row, const QString &status);
    // A file reached a pen (its full path).
    void fileInstalled(const QString &path);

private:
    // Installs one row's files; false when the install must end.
    bool installRow(const Row &row, QStringList *failures, Outcome *stop);
    Outcome finish(Outcome outcome, const QString &message);

    Interaction &m_interaction;
    HttpClient &m_http;
    QString m_message;
    PenLock m_penLock; // the pens, held while the job runs
};
