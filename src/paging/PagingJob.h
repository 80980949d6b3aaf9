#pragma once

#include "pen/PenLock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct DeviceState;
struct FolderState;
struct PagingState;
struct TrackState;
class HttpClient;
class Interaction;
class StagingPipeline;
class WorkingFolder;

// The make button of the paging page: for every book
// row it makes one MP3 of the book's whole audio (ripped from its CDs, or joined
// from its files, its data-disc files or its downloads), adjusts its loudness and
// writes it with the row's prepared label file into MARK on every pen and, with
// auto backup, into the backup folder, logging each written book. It talks to
// the user only through the Interaction.
class PagingJob : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Stopped,   // refused, or a question was answered with cancel
        Cancelled, // the overlay's or the download dialog's cancel
        Failed,    // a tool, download or copy failed; see message()
        Completed,
    };

    // One paging row: the grid's cells and the book's catalogue record, which
    // gives the type (field 5), the source (field 8) and the disc's tracks.
    struct Book
    {
        QString title;        // column 0
        QString pageNumber;   // column 1, written by pairing; gives the code name
        QString stickerRange; // column 2
        QString discEntry;    // the book's ISBN_List_CD entry (disc number of C and K)
        QString audioFile;    // column 5 as the user picked it (types E and F)
        QString labelFile;    // column 4 (types E and F)
        QString record;       // ISBN_List_Str entry
    };

    struct Request
    {
        QList<Book> books;
        QString singleColourField; // the single-colour sticker field, for the paging log
        QString gainText = QStringLiteral("10.0");
        QString drive; // device or disc image; empty: the drive setting, read at each use
    };

    PagingJob(DeviceState &devices, const FolderState &folders, PagingState &paging,
              TrackState &tracks, Interaction &interaction, const WorkingFolder &folder,
              QObject *parent = nullptr);
    ~PagingJob() override;

    // Pen discovery: the roots of the attached pens. Required.
    std::function<QStringList()> findPens;
    // Disc detection: 0 none, 1 audio CD, 2 data disc (devices.CDDir its folder).
    // Defaults to DetectCD on the request's drive.
    std::function<int(const QString &drive)> detectDisc;
    // The finish sound; defaults to PlayFinishAudio.
    std::function<void()> playFinishSound;

    Outcome run(const Request &request);

    QString message() const { return m_message; }
    // The code name of every written book, in order.
    QStringList writtenBooks() const { return m_written; }
    // Each row's source files after the preparation of a file run.
    QList<QStringList> sources() const { return m_sources; }
    // What the user was told about written books at the end (a book too short for
    // a loudness adjustment), one line each.
    QStringList notes() const { return m_notes; }

    static QString CodeName(const Book &book);

Q_SIGNALS:
    // The page area is disabled during the run, enabled again at its end.
    void pageAreaEnabledChanged(bool enabled);
    // The finished overlay was closed: show the home page.
    void showHomePage();
    void bookWritten(int row, const QString &codeName);

private:
    Outcome build();
    Outcome buildFromCds();
    // Asks for the numbered discs the books need before the first is read.
    void announceDiscs();
    Outcome buildDiscRun(int *row);
    Outcome prepareDataDisc();
    Outcome preparePickedFiles();
    Outcome prepareArchives();
    // Why the archive must not be unpacked into `unpacked` (an unsafe name, a
    // listing or a content too large); empty when it may. `names` receives the
    // unpacker's option for the encoding its names were read in, if any.
    QString archiveProblem(const QString &archive, const QString &title, const QString &unpacked,
                           QStringList *names);
    Outcome prepareFileLists();
    bool copyLocalItem(int row, const QStringList &items, const QString &name,
                       const QString &target, QString *error);
    bool prepareItem(int row, const QStringList &items, int item, bool local, HttpClient &http,
                     QString *error);
    Outcome encodeAndWrite(bool dataDisc);
    // Waits for the staged MP3 of `index` in `pipeline` and writes book `row`.
    Outcome writeStaged(StagingPipeline &pipeline, int index, int row);
    Outcome writeBook(int row, const QString &mp3, double encoded);
    Outcome fail(const QString &message);
    Outcome failInBox(const QString &message);
    bool cancelled() const;
    // `encoded` is how much of the row's book the encoder has done.
    void showRowProgress(int row, double encoded = 0);
    int rowPercent(int row, double encoded) const;
    QString drive() const;
    bool discMatches(int row) const;
    int discKind();

    DeviceState &m_devices;
    const FolderState &m_folders;
    PagingState &m_paging;
    TrackState &m_tracks;
    Interaction &m_interaction;
    const WorkingFolder &m_folder;
    Request m_request;
    // Fields 5, 8 and 9 of each book's record, trimmed.
    QStringList m_types;
    QStringList m_sourceFields;
    QStringList m_trackCounts;
    QString m_message;
    // The pens found by the job's last pen wait: its own, whatever the device
    // timer does to QupoPath meanwhile.
    QStringList m_pens;
    PenLock m_penLock; // every pen the job has written, held until it ends
    QStringList m_written;
    QStringList m_notes;
    QList<QStringList> m_sources;
    StagingPipeline *m_pipeline = nullptr;
};
