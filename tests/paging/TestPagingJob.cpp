/*
 * Runs the paging build inside the test process with real audio tools, on disc images, generated
 * tones, and archives served over local HTTPS. A test fills a World with fresh pens, working
 * folder and scripted user, prepares the label files, calls run() and then compares pens, log,
 * dialogs and signals. run() returns only when the job has ended, so whatever the user does
 * meanwhile is scripted through hooks. The drive is chosen by a process-wide environment variable
 * that keeps its value from test to test, so a test that reads a disc has to know what is set.
 */
#include "app/AppState.h"
#include "app/JobHost.h"
#include "app/WorkingFolder.h"
#include "online/UpdateServer.h"
#include "paging/PagingJob.h"
#include "support/CdImage.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

// Runs a helper program for at most 60 s. `output` is filled only on success, so after a failure
// the caller still holds what it passed in.
bool Tool(const QString &program, const QStringList &args, QByteArray *output = nullptr,
          const QString &folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// A sine tone of `seconds` in the format the name's extension gives.
bool Tone(const QString &path, int seconds, int frequency = 440)
{
    // ffmpeg does not create missing folders for its output file.
    QDir().mkpath(QFileInfo(path).path());
    return Tool("ffmpeg",
                {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                 QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds),
                 path});
}

// Whole seconds of an audio file, and whether it is a 192 kbit/s MP3.
double Seconds(const QString &file)
{
    // The value has fractions, and MP3 files come out slightly longer than their source, so
    // callers round it. If ffprobe fails, the text stays empty and the result is 0, which no
    // expected length equals.
    QByteArray text;
    Tool("ffprobe",
         {"-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", file},
         &text);
    return text.trimmed().toDouble();
}

// ffprobe prints the codec on the first line and the bit rate on the second. value() returns an
// empty array for a missing line, so a missing file or one without audio gives false and no access
// past the end.
bool IsMp3At192(const QString &file)
{
    QByteArray text;
    Tool("ffprobe",
         {"-v", "error", "-select_streams", "a:0", "-show_entries", "stream=codec_name,bit_rate",
          "-of", "default=nw=1:nk=1", file},
         &text);
    return text.split('\n').value(0) == "mp3" && text.split('\n').value(1) == "192000";
}

// A zip made as the field makes them: Windows (system 0) writes names in its
// code page ("cp950" in Taiwan), macOS (system 3) in decomposed UTF-8, and
// neither sets the flag that says the names are UTF-8. `entries` are names as
// the user reads them, "NAME=FILE" for content; a name ending in "/" is a folder.
bool FieldZip(const QString &zip, int system, const QString &encoding, const QStringList &entries)
{
    // Python would mark names outside ASCII as UTF-8, so the script replaces the function that
    // encodes names with one that returns the raw bytes and no flags. NFD splits a letter such as
    // ぱ into base and mark, as macOS does. Unix permissions go into the upper 16 bits of the
    // attributes for system 3 alone; the low byte tells folder from file.
    const char *script = R"(
import sys, unicodedata, zipfile
out, system, encoding, *entries = sys.argv[1:]
zipfile.ZipInfo._encodeFilenameFlags = lambda info: (info.filename.encode(encoding), 0)
with zipfile.ZipFile(out, "w") as z:
    for entry in entries:
        name, _, source = entry.partition("=")
        if encoding == "utf-8":
            name = unicodedata.normalize("NFD", name)
        info = zipfile.ZipInfo(name, (2024, 5, 1, 10, 0, 0))
        info.create_system = int(system)
        info.compress_type = zipfile.ZIP_DEFLATED
        folder = name.endswith("/")
        info.external_attr = (0x10 if folder else 0x20) | (
            ((0o40755 if folder else 0o100644) << 16) if system == "3" else 0)
        z.writestr(info, open(source, "rb").read() if source else b"")
)";
    // What follows the script text arrives as its arguments: the zip path, the system number, the
    // encoding, then the entries.
    return Tool(QStringLiteral("python3"),
                QStringList{QStringLiteral("-c"), QString::fromUtf8(script), zip,
                            QString::number(system), encoding} +
                    entries);
}

// Returns paths relative to `root`, which must end with a slash, or each result would begin with
// one. Hidden files are listed too, so that a leftover temporary file is noticed.
QStringList FilesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(root.size());
    // The marker file is on every test pen; without it, a pen that received nothing gives an empty
    // list.
    files.removeAll(QStringLiteral("BOOK/OPEN.GMP"));
    // The iterator promises no order, and the callers compare whole lists.
    files.sort();
    return files;
}

// The scripted user, who can also act when a question is asked, a download runs
// or the job lets window events run.
class PagingUser : public ScriptedInteraction
{
public:
    std::function<void(const QString &)> onAsk;
    std::function<void()> onKeepAlive;
    // Presses cancel once, at the first progress below 100 %; setDialogProgress() clears it.
    bool cancelDuringDownload = false;

    void keepAlive() override
    {
        ScriptedInteraction::keepAlive();
        if (onKeepAlive)
            onKeepAlive();
    }
    // The hook comes before the scripted answer, so a disc changed in it is already in the drive
    // when the job goes on.
    Answer ask(DlgKind kind, const QString &message) override
    {
        if (onAsk)
            onAsk(message);
        return ScriptedInteraction::ask(kind, message);
    }
    void setDialogProgress(int percent) override
    {
        ScriptedInteraction::setDialogProgress(percent);
        if (cancelDuringDownload && percent < 100) {
            // Cleared before the signal goes out, so further progress calls, even ones made while
            // the signal is handled, do not press cancel again.
            cancelDuringDownload = false;
            Q_EMIT downloadCancelPressed();
        }
    }
};

// Everything one job needs, new for each case. The order of the members matters: the job is built
// from the state, the user and the working folder and therefore stands after them, and the spies
// after the job. Destruction runs backwards, so the temporary folder goes last.
struct World
{
    QTemporaryDir tmp;
    WorkingFolder folder;
    AppState state;
    PagingUser ui;
    QStringList pens;
    int sounds = 0;
    int discChanges = 0;
    PagingJob job{state.Devices, state.Folders, state.Paging, state.Tracks, ui, folder};
    QSignalSpy pageArea{&job, &PagingJob::pageAreaEnabledChanged};
    QSignalSpy home{&job, &PagingJob::showHomePage};

    // Sets up two pens, one with a space in its path, and a backup folder. The job's hooks return
    // these pens in place of a device search and count the finishing sound in place of playing it.
    World()
    {
        folder.create(tmp.path(), nullptr);
        pens << TestPens::MakePen(tmp.filePath(QStringLiteral("pen 1")))
             << TestPens::MakePen(tmp.filePath(QStringLiteral("pen2")));
        state.Folders.BackupDir = tmp.filePath(QStringLiteral("backup"));
        QDir().mkpath(state.Folders.BackupDir);
        job.findPens = [this] { return pens; };
        job.playFinishSound = [this] { ++sounds; };
    }

    // The user puts `disc` into the drive when asked to change discs.
    void changeDiscWhenAsked(const QString &disc)
    {
        // The match is on the start of the message. The notice to prepare discs and the wrong-disc
        // message begin differently, so the disc stays in the drive for those. `disc` is captured
        // by value because the hook outlives this call.
        ui.onAsk = [this, disc](const QString &message) {
            if (message.startsWith(QStringLiteral("請更換"))) {
                ++discChanges;
                qputenv("QUPO_CD_DRIVE", disc.toUtf8());
            }
        };
    }

    // The prepared label file that pairing leaves for a code name.
    QByteArray prepareLabel(const QString &code, int size = 16)
    {
        // The first byte is the number in the code's last two digits, 12 for SB0012, so labels
        // differ and a mix-up between books shows in verifyPens(). `size` must be at least 1.
        QByteArray data(size, '\0');
        data[0] = char(code.right(2).toInt());
        TestPens::WriteFile(folder.labStaging() + code + ".lab", data);
        return data;
    }

    QStringList logLines() const
    {
        const QByteArray log =
            TestPens::ReadFile(state.Folders.BackupDir + QStringLiteral("/QupoPageLog.csv"));
        QStringList lines = QString::fromUtf8(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.section(QLatin1Char(','), 1); // without the time
        return lines;
    }

    // Both pens hold exactly these books' MP3 and label files, with the prepared labels.
    void verifyPens(const QStringList &codes)
    {
        // The file lists must match exactly, so a stray or half-written file fails too. Labels are
        // compared with the prepared ones, which must still be in the working folder after the
        // run.
        QStringList expected;
        for (const QString &code : codes)
            expected << "MARK/" + code + ".lab"
                     << "MARK/" + code + ".mp3";
        expected.sort();
        for (const QString &pen : std::as_const(pens)) {
            QCOMPARE(FilesBelow(pen), expected);
            for (const QString &code : codes) {
                QCOMPARE(TestPens::ReadFile(pen + "MARK/" + code + ".lab"),
                         TestPens::ReadFile(folder.labStaging() + code + ".lab"));
                QVERIFY(IsMp3At192(pen + "MARK/" + code + ".mp3"));
            }
        }
    }

    // For runs that end without a book: nothing on the pens, in the log or in the history, and no
    // return to the home page.
    void verifyNothingWritten()
    {
        for (const QString &pen : std::as_const(pens))
            QCOMPARE(FilesBelow(pen), QStringList());
        QVERIFY(logLines().isEmpty());
        QVERIFY(job.writtenBooks().isEmpty());
        // A run refused early never disables the page area, so the spy is empty. If the run did
        // disable it, the last signal must have enabled it again, or the page would stay locked.
        QCOMPARE(pageArea.isEmpty() ? true : pageArea.last().at(0).toBool(), true);
        QCOMPARE(home.count(), 0);
    }
};

// A book row with its catalogue record; `lengths` are the seconds of the tracks
// of the book's audio CD.
PagingJob::Book MakeBook(const QString &title, int page, const QString &type,
                         const QString &source = {}, const QString &disc = {},
                         const QList<int> &lengths = {})
{
    // The sticker range is made up as 100 + page, so page 12 is logged as 112. The disc number
    // goes both into the row and into the catalogue record.
    PagingJob::Book book;
    book.title = title;
    book.pageNumber = QString::number(page);
    book.stickerRange = QString::number(100 + page);
    book.discEntry = disc;
    // With no lengths the field stays empty and the index is not used; it would be -1 for the last
    // track.
    const auto length = [&](qsizetype i) {
        return lengths.isEmpty() ? QString() : QString::number(lengths.at(i));
    };
    // The record ends with track count and first, second and last length: {1, 1, 2} gives 3,1,1,2
    // and {2, 1} gives 2,2,1,1. For a single track the second index falls back to 0, so {240}
    // gives 1,240,240,240. The page number padded to five digits serves as book number.
    book.record = QStringList{QStringLiteral("%1").arg(page, 5, 10, QLatin1Char('0')),
                              title,
                              "",
                              "@9789860000000",
                              "",
                              type,
                              "",
                              disc,
                              source,
                              lengths.isEmpty() ? QString() : QString::number(lengths.size()),
                              length(0),
                              length(qMin<qsizetype>(1, lengths.size() - 1)),
                              length(lengths.size() - 1)}
                      .join(QLatin1Char(','));
    return book;
}

} // namespace

class TestPagingJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void twoCdBooksOnTwoDiscs();
    void typeABookWithoutPrepareMessage();
    void prepareNoticeFollowsTheDiscColumn();
    void wrongFirstDiscNamesTheBook();
    void cancelDuringRip();
    void pickedFiles();
    void longBookMovesTheBarWhileEncoding();
    void deletedPickedFileIsRefused();
    void penPulledOutDuringBuild();
    void deviceTimerLeavesTheJobItsPens();
    void archiveDownloads_data();
    void archiveDownloads();
    void archivesZippedOnWindowsAndMacOs_data();
    void archivesZippedOnWindowsAndMacOs();
    void fileListFromChosenFolder();
    void localItemThatIsNoFileIsNamed_data();
    void localItemThatIsNoFileIsNamed();
    void fileListDownloadsKeepTheirOwnNames();
    void cancelledDownloadEndsThePreparation();
    void downloadThatIsNoAudioFailsNamed();
    void badPreparedLabelWritesNothing_data();
    void badPreparedLabelWritesNothing();
    void refusesBeforeTheRun_data();
    void refusesBeforeTheRun();
    void unknownTypeEndsSilently();

private:
    QTemporaryDir m_dir;
    // Three tracks of 1, 1 and 2 s. The layout differs from the second disc in count and lengths,
    // so the two cannot be taken for each other.
    QString m_disc1;
    // Two tracks of 2 and 1 s.
    QString m_disc2;
    UpdateServer m_server;
};

// Makes the two discs and starts the server once for all tests.
void TestPagingJob::initTestCase()
{
    m_disc1 = MakeAudioCdImage(m_dir.filePath("disc1"), {1, 1, 2}, {"a", "b", "c"});
    m_disc2 = MakeAudioCdImage(m_dir.filePath("disc2"), {2, 1}, {"d", "e"});
    QVERIFY(!m_disc1.isEmpty() && !m_disc2.isEmpty());
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Comes after the start, since the client settings include the server's address and the port
    // is known only then. They are set in this process, as the job runs here and not in a child.
    m_server.configureClient();
}

// The full path of a good run: discs announced, the first book ripped, the disc changed, the
// second ripped, then pens, log, backup, sound and signals.
void TestPagingJob::twoCdBooksOnTwoDiscs()
{
    World w;
    qputenv("QUPO_CD_DRIVE", m_disc1.toUtf8());
    w.changeDiscWhenAsked(m_disc2);
    PagingJob::Request request;
    // A filled single-colour field makes the log name that sticker kind; tests that leave it empty
    // get the four-colour kind.
    request.singleColourField = "120";
    request.books = {MakeBook("Book 1", 12, "C", "1~2", "1", {1, 1, 2}),
                     MakeBook("Book 2", 13, "C", "1", "2", {2, 1})};
    w.prepareLabel("SB0012");
    w.prepareLabel("SB0013");

    QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
    // Both discs are announced in one notice before the start, then the second is asked for when
    // its book comes up. The first is in the drive already and is not asked for.
    QCOMPARE(w.ui.messages(), QStringList({"請準備第 1,2 號光碟！", "請更換第 2 CD"}));
    QCOMPARE(w.ui.dialogs.at(1).kind, Interaction::OkCancel);
    QCOMPARE(w.discChanges, 1);
    w.verifyPens({"SB0012", "SB0013"});
    QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0012.mp3")), 2); // tracks 1 and 2
    QCOMPARE(qRound(Seconds(w.pens.at(1) + "MARK/SB0013.mp3")), 2); // track 1 of disc 2
    QCOMPARE(w.logLines(),
             QStringList({"Book 1,單色貼紙,12,SB0012,112", "Book 2,單色貼紙,13,SB0013,113"}));
    QVERIFY(QFile::exists(w.state.Folders.BackupDir + "/MARK/SB0013.lab"));
    QVERIFY(QFile::exists(w.state.Folders.BackupDir + "/MARK/SB0013.mp3"));
    QVERIFY(w.ui.progress.last().finished);
    QCOMPARE(w.sounds, 1);
    QCOMPARE(w.home.count(), 1);
    // Two changes: disabled at the start of the run, enabled at its end.
    QCOMPARE(w.pageArea.count(), 2);
    QCOMPARE(w.pageArea.last().at(0).toBool(), true);
    // Told done before the finished overlay waits for the user.
    QCOMPARE(w.ui.jobEnds.size(), 1);
    QVERIFY(w.ui.jobEnds.at(0).end.kind == JobKind::PagingBuild);
    QVERIFY(w.ui.jobEnds.at(0).end.result == JobResult::Completed);
    QCOMPARE(w.ui.jobEnds.at(0).doneWaitsBefore, 0);
    QCOMPARE(w.ui.doneWaits, 1);
}

// A book without a disc number needs no notice about discs, so the run passes without a dialog. It
// also covers the setting without automatic backup.
void TestPagingJob::typeABookWithoutPrepareMessage()
{
    World w;
    w.state.Folders.AutoBackup = false;
    qputenv("QUPO_CD_DRIVE", m_disc1.toUtf8());
    PagingJob::Request request;
    // Source "3" is the third track, 2 s long, and the two tracks of 1 s must not be in the
    // result.
    request.books = {MakeBook("Book A", 7, "A", "3", "", {1, 1, 2})};
    w.prepareLabel("SB0007");
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
    QVERIFY(w.ui.dialogs.isEmpty());
    w.verifyPens({"SB0007"});
    QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0007.mp3")), 2);
    // Without auto backup only the log line lands in the backup folder.
    QCOMPARE(FilesBelow(w.state.Folders.BackupDir + "/"), QStringList{"QupoPageLog.csv"});
    QCOMPARE(w.logLines(), QStringList{"Book A,四色貼紙,7,SB0007,107"});
}

void TestPagingJob::prepareNoticeFollowsTheDiscColumn()
{
    // An A book first, then a C book: the grid shows the disc column, so the
    // discs are asked for first.
    World w;
    qputenv("QUPO_CD_DRIVE", m_disc1.toUtf8());
    w.changeDiscWhenAsked(m_disc2);
    PagingJob::Request request;
    // The first book has no disc number, so the notice lists disc 2 alone although the first book
    // also comes from a disc.
    request.books = {MakeBook("Book A", 5, "A", "3", "", {1, 1, 2}),
                     MakeBook("Book C", 6, "C", "2", "2", {2, 1})};
    w.prepareLabel("SB0005");
    w.prepareLabel("SB0006");
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
    QCOMPARE(w.ui.messages(), QStringList({"請準備第 2 號光碟！", "請更換第 2 CD"}));
    w.verifyPens({"SB0005", "SB0006"});
}

// The drive holds the second disc, whose layout of 2 and 1 s cannot pass for the book's 1, 1 and 2
// s.
void TestPagingJob::wrongFirstDiscNamesTheBook()
{
    World w;
    qputenv("QUPO_CD_DRIVE", m_disc2.toUtf8());
    // One answer for each question in turn: the notice to prepare the disc is accepted, the
    // wrong-disc question is declined, and the run stops.
    w.ui.answers = {Answer::Centre, Answer::Right};
    PagingJob::Request request;
    request.books = {MakeBook("Book 1", 1, "C", "1", "1", {1, 1, 2})};
    w.prepareLabel("SB0001");
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Stopped);
    QCOMPARE(w.ui.messages().last(), QStringLiteral("使用的 CD 不正確，請更換第 1 CD"));
    w.verifyNothingWritten();

    // A book without a disc number is named instead.
    World u;
    // With no disc number there is no notice first, so the single answer goes to the wrong-disc
    // question. The drive still holds the second disc.
    u.ui.answers = {Answer::Right};
    request.books = {MakeBook("Book B", 1, "B", "1", "", {1, 1, 2})};
    QCOMPARE(u.job.run(request), PagingJob::Outcome::Stopped);
    QCOMPARE(u.ui.messages(), QStringList{"使用的 CD 不正確，請更換「Book B」的 CD"});
}

void TestPagingJob::cancelDuringRip()
{
    // Four minutes of audio keep the rip going long enough for the poll to catch it at work.
    const QString longDisc = MakeAudioCdImage(m_dir.filePath("long"), {240});
    QVERIFY(!longDisc.isEmpty());
    World w;
    qputenv("QUPO_CD_DRIVE", longDisc.toUtf8());
    PagingJob::Request request;
    request.books = {MakeBook("Long", 3, "A", "1", "", {240})};
    w.prepareLabel("SB0003");
    // Cancel as soon as the rip has begun writing its audio.
    QTimer poll;
    bool pressed = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The size of the unfinished WAV shows that the rip has started; `pressed` keeps later
        // ticks from cancelling again. The timer fires during run() because the job lets events
        // run while it waits.
        if (!pressed && QFileInfo(w.folder.staging() + "SB0003.wav").size() > 0) {
            pressed = true;
            w.ui.requestCancel();
        }
    });
    poll.start(5);
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Cancelled);
    // Without this check a rip too quick for the timer would leave the cancel untested.
    QVERIFY(pressed);
    QCOMPARE(w.ui.jobEnds.size(), 1);
    QVERIFY(w.ui.jobEnds.at(0).end.result == JobResult::Cancelled);
    // The rip stopped: its partial audio is gone and nothing was encoded.
    QCOMPARE(FilesBelow(w.folder.staging()), QStringList());
    QVERIFY(!w.ui.progressVisible);
    w.verifyNothingWritten();
}

// Three audio formats, with a space and an apostrophe in the names, each have to end up as a 192
// kbit/s MP3. Types E and F are held to the same result.
void TestPagingJob::pickedFiles()
{
    const QString dir = m_dir.filePath("picked folder/");
    QVERIFY(Tone(dir + "Book one.m4a", 1));
    QVERIFY(Tone(dir + "it's two.wav", 2));
    QVERIFY(Tone(dir + "three.mp3", 1));
    // Kept to show afterwards that the run worked on a copy.
    const QByteArray userMp3 = TestPens::ReadFile(dir + "three.mp3");
    for (const QString type : {"E", "F"}) {
        World w;
        PagingJob::Request request;
        QStringList codes;
        int page = 40;
        for (const QString name : {"Book one.m4a", "it's two.wav", "three.mp3"}) {
            PagingJob::Book book = MakeBook(name, page, type);
            book.audioFile = dir + name;
            // No file is made at this path. The pens receive the prepared label of the working
            // folder, which verifyPens() compares.
            book.labelFile = dir + name + ".lab";
            // An earlier pairing's code name in the disc entry does not count.
            book.discEntry = "SB0001";
            // The number goes up after use, so the row's page and its code agree: page 40 is
            // SB0040, and the 2 s WAV becomes SB0041.
            codes << QStringLiteral("SB00%1").arg(page++);
            w.prepareLabel(codes.last());
            request.books << book;
        }
        QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
        w.verifyPens(codes);
        QCOMPARE(qRound(Seconds(w.pens.at(1) + "MARK/SB0041.mp3")), 2);
        QCOMPARE(w.logLines().size(), 3);
        // The user's own MP3 is never adjusted in place.
        QCOMPARE(TestPens::ReadFile(dir + "three.mp3"), userMp3);
    }
}

void TestPagingJob::longBookMovesTheBarWhileEncoding()
{
    World w;
    const QString audio = w.tmp.filePath("whole book.wav");
    QVERIFY(Tone(audio, 5));
    // The encoder says where it is before it starts: at 1 s, then at 2.5 s.
    const QString encoder = w.tmp.filePath("ffmpeg");
    QVERIFY(TestPens::WriteFile(encoder, "#!/bin/sh\necho out_time_us=1000000\necho "
                                         "progress=continue\necho out_time_us=2500000\n"
                                         "exec ffmpeg \"$@\"\n"));
    // The script has to be executable, as the job starts it directly as a program.
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PagingJob::Book book = MakeBook("Whole book", 7, "E");
    book.audioFile = audio;
    book.labelFile = audio + ".lab";
    w.prepareLabel("SB0007");
    PagingJob::Request request;
    request.books << book;
    // Set for this run alone and removed before the first check, which could leave the function
    // and hand the script to later tests.
    qputenv("QUPO_FFMPEG", encoder.toLocal8Bit());
    const PagingJob::Outcome outcome = w.job.run(request);
    qunsetenv("QUPO_FFMPEG");
    QCOMPARE(outcome, PagingJob::Outcome::Completed);

    // "1 / 1" all along; the bar follows the encoder against the book's 5 s.
    QList<int> percents;
    for (const ScriptedInteraction::Progress &progress : std::as_const(w.ui.progress)) {
        QCOMPARE(progress.current, 1);
        QCOMPARE(progress.total, 1);
        percents << progress.percent;
    }
    // Collects the values seen as text, so that a failure shows which percentages did arrive.
    QString seen;
    for (const int percent : std::as_const(percents))
        seen += QString::number(percent) + QLatin1Char(' ');
    // 1 s of 5 is 20 % and 2.5 s is 50 %.
    QVERIFY2(percents.contains(20) && percents.contains(50), qPrintable(seen));
    // The real encoder starts its own count after the script has said 2.5 s, so this also checks
    // that a smaller position does not move the bar back.
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(percents.count(100), 1);
    QCOMPARE(percents.last(), 100);
}

// One of two pens vanishes between the first and the second book. The run must fail and name that
// pen, yet keep the first book as written.
void TestPagingJob::penPulledOutDuringBuild()
{
    const QString dir = m_dir.filePath("pulled/");
    QVERIFY(Tone(dir + "one.mp3", 1));
    QVERIFY(Tone(dir + "two.mp3", 1));
    World w;
    PagingJob::Request request;
    for (const QString name : {"one.mp3", "two.mp3"}) {
        // Page and code are both taken from the number of books already in the request, so the row
        // is added last: 60, then 61.
        PagingJob::Book book = MakeBook(name, request.books.size() + 60, "F");
        book.audioFile = dir + name;
        book.labelFile = dir + name + ".lab";
        w.prepareLabel(QStringLiteral("SB00%1").arg(request.books.size() + 60));
        request.books << book;
    }
    // The system removes the second pen's mount folder once it is pulled out.
    connect(&w.job, &PagingJob::bookWritten, &w.job, [&](int row) {
        if (row == 0)
            QDir(w.pens.at(1)).removeRecursively();
    });
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Failed);
    QVERIFY2(w.job.message().contains(w.pens.at(1)), qPrintable(w.job.message()));
    QCOMPARE(w.ui.dialogs.constLast().message, w.job.message());
    // Writing must not create the missing folder again, or the files would land on the computer's
    // own disk under the pen's name.
    QVERIFY(!QFileInfo::exists(w.pens.at(1)));
    // Told before the failure's notice waits for the user.
    QCOMPARE(w.ui.jobEnds.size(), 1);
    QVERIFY(w.ui.jobEnds.at(0).end.result == JobResult::Failed);
    QCOMPARE(w.ui.jobEnds.at(0).end.message, w.job.message());
    QCOMPARE(w.ui.jobEnds.at(0).dialogsBefore, w.ui.dialogs.size() - 1);
    // Only the book that reached every pen is in the history and complete on the pen.
    QCOMPARE(w.job.writtenBooks(), QStringList{"SB0060"});
    QCOMPARE(w.logLines().size(), 1);
    QVERIFY(w.logLines().constFirst().contains("SB0060"));
    // The first pen may already hold the second book's audio, never a partial file.
    QStringList first = FilesBelow(w.pens.at(0));
    first.removeAll("MARK/SB0061.mp3");
    QCOMPARE(first, (QStringList{"MARK/SB0060.lab", "MARK/SB0060.mp3"}));
    QCOMPARE(w.pageArea.last().at(0).toBool(), true);
}

// The job has to keep the pens it found at the start, although the shared device list changes
// under it.
void TestPagingJob::deviceTimerLeavesTheJobItsPens()
{
    const QString audio = m_dir.filePath("timer/one.mp3");
    QVERIFY(Tone(audio, 1));
    World w;
    // A valid pen with the marker file, so writing to it would work and a mistake would show as
    // files on it.
    const QString other = TestPens::MakePen(w.tmp.filePath(QStringLiteral("other pen")));
    // The device timer refills QupoPath with what it finds whenever events run.
    w.ui.onKeepAlive = [&] { w.state.Devices.QupoPath = {other}; };
    PagingJob::Book book = MakeBook("one", 50, "F");
    book.audioFile = audio;
    book.labelFile = audio + ".lab";
    w.prepareLabel("SB0050");
    PagingJob::Request request;
    request.books = {book};
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
    w.verifyPens({"SB0050"});
    QCOMPARE(FilesBelow(other), QStringList());
}

void TestPagingJob::deletedPickedFileIsRefused()
{
    World w;
    PagingJob::Book book = MakeBook("Gone", 5, "F");
    // Neither path is ever created. The prepared label is there, so the picked files are what the
    // run is refused for.
    book.audioFile = m_dir.filePath("deleted.mp3");
    book.labelFile = m_dir.filePath("deleted.lab");
    w.prepareLabel("SB0005");
    PagingJob::Request request;
    request.books = {book};
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Stopped);
    QCOMPARE(w.ui.messages(), QStringList{"請填入所有的 Lab 與 mp3 檔案"});
    w.verifyNothingWritten();
}

void TestPagingJob::archiveDownloads_data()
{
    QTest::addColumn<QStringList>("entries"); // inside the archive
    QTest::addColumn<quint32>("listedSize");  // what the listing says each unpacks to; 0: true
    QTest::addColumn<bool>("firstHalf");      // the server sends only the first half
    QTest::addColumn<QString>("boxMessage");  // empty: written
    // The archive lists chapter 02 before 01 and has a text file. The sources must come out in the
    // order of their names, without the text.
    QTest::newRow("mp3 files in a folder")
        << QStringList{"My Book/02.mp3", "My Book/01.mp3", "My Book/notes.txt"} << 0u << false
        << "";
    // Audio at the top level of the archive, outside a folder, is refused as a faulty archive.
    QTest::newRow("mp3 files without a folder")
        << QStringList{"01.mp3", "02.mp3"} << 0u << false << "壓縮檔錯誤";
    // 0x60000000 bytes are 1536 MB for each of two entries, 3072 MB together. The figure stands in
    // the listing alone, so the refusal has to come from adding up the listing, before unpacking.
    QTest::newRow("unpacks past 2 GiB")
        << QStringList{"My Book/01.mp3", "My Book/02.mp3"} << 0x60000000u << false
        << "「Zip Book」的壓縮檔解開後有 3072 MB，超過 2048 MB，不予解開";
    // The unpacker stops at the cut with a wrong checksum, leaving part of a chapter.
    QTest::newRow("first half of the archive")
        << QStringList{"My Book/01.mp3", "My Book/02.mp3"} << 0u << true
        << "「Zip Book」的壓縮檔已損壞或不完整，無法解開";
}

void TestPagingJob::archiveDownloads()
{
    QFETCH(QStringList, entries);
    QFETCH(quint32, listedSize);
    QFETCH(bool, firstHalf);
    QFETCH(QString, boxMessage);
    QTemporaryDir content;
    for (const QString &entry : entries) {
        if (entry.endsWith(".mp3"))
            QVERIFY(Tone(content.filePath(entry), entry.contains("01") ? 1 : 2));
        else
            QVERIFY(TestPens::WriteFile(content.filePath(entry), "text"));
    }
    // Stored, as MP3 archives often are: a cut then leaves part of a chapter.
    const QStringList store = firstHalf ? QStringList{"-0"} : QStringList{};
    // zip runs inside the content folder, so the entries keep their relative names; run from
    // elsewhere, they would carry the path of the temporary folder.
    QVERIFY(Tool("zip", QStringList{"-q", "-r"} + store + QStringList{"book.zip"} + entries,
                 nullptr, content.path()));
    QByteArray zip = TestPens::ReadFile(content.filePath("book.zip"));
    // A bomb's listing in a few hundred bytes: each central directory record's
    // unpacked size is what the archive claims.
    for (qsizetype at = 0; listedSize && (at = zip.indexOf("PK\x01\x02", at)) >= 0; at += 4)
        qToLittleEndian<quint32>(listedSize, zip.data() + at + 24);
    // The listing of a zip is at its end, so the cut takes it away and leaves the first entries
    // without it.
    if (firstHalf)
        zip.truncate(zip.size() / 2);
    QVERIFY(m_server.serve("/QUPO/books/book.zip", zip));

    World w;
    PagingJob::Book book = MakeBook("Zip Book", 21, "G", m_server.url() + "/QUPO/books/book.zip");
    w.prepareLabel("SB0021");
    PagingJob::Request request;
    request.books = {book};
    const PagingJob::Outcome outcome = w.job.run(request);
    // The download dialog comes first in each row, since the faults are found only once the
    // archive is there.
    QCOMPARE(w.ui.dialogs.value(0).message, QStringLiteral("資料下載中...book.zip"));
    QCOMPARE(w.ui.dialogs.value(0).kind, Interaction::CancellableDownload);
    if (boxMessage.isEmpty()) {
        QCOMPARE(outcome, PagingJob::Outcome::Completed);
        QCOMPARE(w.job.sources().at(0).size(), 2);
        QVERIFY(w.job.sources().at(0).at(0).endsWith("My Book/01.mp3"));
        w.verifyPens({"SB0021"});
        // Chapters of 1 and 2 s make 3 s, so both were joined.
        QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0021.mp3")), 3);
        QVERIFY(w.ui.messageBoxes.isEmpty());
    } else {
        QCOMPARE(outcome, PagingJob::Outcome::Failed);
        QCOMPARE(w.ui.messageBoxes, QStringList{boxMessage});
        w.verifyNothingWritten();
        // For these two rows the unpack folder must be empty: one must not be unpacked at all, and
        // of the other no part of a chapter may stay.
        if (listedSize || firstHalf)
            QCOMPARE(FilesBelow(w.folder.download() + "zip/"), QStringList());
    }
}

void TestPagingJob::archivesZippedOnWindowsAndMacOs_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("entries"); // content made by the test
    QTest::addColumn<QStringList>("sources"); // below the unpack folder; empty: refused
    QTest::addColumn<QString>("boxMessage");
    // The lister guesses windows-1252 at 50 % for so few bytes, and the second byte
    // of 功 (0x5C) would be a folder separator.
    QTest::newRow("Windows, short Big5 names")
        << 0 << "cp950" << QStringList{"功課/", "功課/第一課.mp3"} << QStringList{"功課/第一課.mp3"}
        << "";
    // Two chapters, so the order of names in Chinese is checked as well.
    QTest::newRow("Windows, longer Big5 names")
        << 0 << "cp950"
        << QStringList{"英語會話練習/", "英語會話練習/第一課 問候與自我介紹.mp3",
                       "英語會話練習/第二課 在餐廳點餐.mp3"}
        << QStringList{"英語會話練習/第一課 問候與自我介紹.mp3",
                       "英語會話練習/第二課 在餐廳點餐.mp3"}
        << "";
    // macOS adds a companion for each file, here with an .mp3 name. It holds no audio and must not
    // be taken for a chapter.
    QTest::newRow("macOS, decomposed names and __MACOSX")
        << 3 << "utf-8"
        << QStringList{"功課/", "功課/第一課 ぱ.mp3", "__MACOSX/", "__MACOSX/功課/",
                       "__MACOSX/功課/._第一課 ぱ.mp3"}
        << QStringList{"功課/第一課 ぱ.mp3"} << "";
    // The name steps out of its folder with "..". The message shows it in readable characters, so
    // it has been decoded from Big5 by then.
    QTest::newRow("Windows, a Big5 name that leaves its folder")
        << 0 << "cp950" << QStringList{"功課/../第一課.mp3"} << QStringList()
        << "壓縮檔內有不安全的檔名，已拒絕解開：功課/../第一課.mp3";
}

void TestPagingJob::archivesZippedOnWindowsAndMacOs()
{
    QFETCH(int, system);
    QFETCH(QString, encoding);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, sources);
    QFETCH(QString, boxMessage);
    QTemporaryDir content;
    const QString tone = content.filePath("tone.mp3");
    const QString appleDouble = content.filePath("appledouble");
    QVERIFY(Tone(tone, 1));
    // The length is given because the data contains zero bytes; without it the array would end at
    // the first one, which is the very first byte.
    QVERIFY(TestPens::WriteFile(appleDouble, QByteArray("\x00\x05\x16\x07\x00\x02\x00\x00", 8) +
                                                 "Mac OS X        "));
    QStringList specs;
    for (const QString &entry : entries) {
        if (entry.endsWith('/'))
            specs << entry;
        else
            specs << entry + '=' + (entry.contains("/._") ? appleDouble : tone);
    }
    const QString zip = content.filePath("book.zip");
    QVERIFY(FieldZip(zip, system, encoding, specs));
    QVERIFY(m_server.serve("/QUPO/books/field.zip", TestPens::ReadFile(zip)));

    World w;
    w.prepareLabel("SB0022");
    PagingJob::Request request;
    request.books = {MakeBook("Field Book", 22, "G", m_server.url() + "/QUPO/books/field.zip")};
    const PagingJob::Outcome outcome = w.job.run(request);
    if (!boxMessage.isEmpty()) {
        QCOMPARE(outcome, PagingJob::Outcome::Failed);
        QCOMPARE(w.ui.messageBoxes, QStringList{boxMessage});
        w.verifyNothingWritten();
        return;
    }
    QVERIFY2(outcome == PagingJob::Outcome::Completed, qPrintable(w.ui.messageBoxes.join('\n')));
    // Archives are unpacked into a folder per row, and this request has one row, 0.
    const QString unpacked = w.folder.download() + "zip/0/";
    QStringList found;
    for (const QString &source : w.job.sources().at(0)) {
        QVERIFY2(source.startsWith(unpacked), qPrintable(source));
        // Composed form before comparing, because names from macOS may keep their split marks,
        // which look the same but differ as strings.
        found << source.mid(unpacked.size()).normalized(QString::NormalizationForm_C);
    }
    QCOMPARE(found, sources);
    w.verifyPens({"SB0022"});
    // Each chapter is the same tone of 1 s, so the length in seconds equals the number of chapters
    // joined.
    QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0022.mp3")), int(sources.size()));
}

void TestPagingJob::fileListFromChosenFolder()
{
    const QString source = m_dir.filePath("unit files");
    QVERIFY(Tone(source + "/Unit 1.mp3", 1));
    QVERIFY(Tone(source + "/sub/Unit 2.mp3", 2));
    // The folder of an earlier run holds the first item only: the dialog opens for the
    // second while the first one's reading notice was showing.
    const QString earlier = m_dir.filePath("earlier");
    QVERIFY(Tone(earlier + "/Unit 1.mp3", 1));
    World w;
    w.state.Paging.SelDirFolder = earlier;
    w.ui.sourceFolderAnswers = {source + "/"};
    // Items are joined by "+" and are relative to the chosen folder; one lies in a subfolder.
    PagingJob::Book book = MakeBook("Units", 30, "H", "file://Unit 1.mp3+sub/Unit 2.mp3");
    w.prepareLabel("SB0030");
    PagingJob::Request request;
    request.books = {book};
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
    QCOMPARE(w.ui.sourceFolderDialogs, 1);
    // The dialog names the book and its files, and opens alone.
    const ScriptedInteraction::SourceFolderRequest asked = w.ui.sourceFolderRequests.at(0);
    QCOMPARE(asked.book, QStringLiteral("Units"));
    QCOMPARE(asked.files, QStringList({"Unit 1.mp3", "sub/Unit 2.mp3"}));
    QVERIFY(!asked.otherDialogShown);
    // The answer ended with a slash and the remembered folder does not, so later paths get a
    // single separator.
    QCOMPARE(w.state.Paging.SelDirFolder, source);
    const QStringList files = w.job.sources().at(0);
    QCOMPARE(files.size(), 2);
    QVERIFY(files.at(0).endsWith("/Unit 1.mp3") && files.at(1).endsWith("/sub/Unit 2.mp3"));
    // The job works on copies in its download folder and not on the files in the user's folder.
    QVERIFY(files.at(0).startsWith(w.folder.download()));
    w.verifyPens({"SB0030"});
    QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0030.mp3")), 3);
    QCOMPARE(w.ui.messages().first(), QStringLiteral("資料讀取中...Unit 1.mp3"));

    // An item that would leave the folder is refused in the message box.
    World v;
    v.ui.sourceFolderAnswers = {source};
    // Taken from the chosen folder, this path leads back to a file that exists. The refusal is
    // therefore about leaving the folder and not about a missing file.
    request.books = {MakeBook("Units", 30, "H", "file://../unit files/Unit 1.mp3")};
    QCOMPARE(v.job.run(request), PagingJob::Outcome::Failed);
    QCOMPARE(v.ui.messageBoxes.size(), 1);
    QVERIFY(v.ui.messageBoxes.first().contains("../unit files/Unit 1.mp3"));
    v.verifyNothingWritten();
}

void TestPagingJob::localItemThatIsNoFileIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // %1: the item's path
    // Opening a FIFO for reading waits until somebody writes to it, so the type has to be checked
    // before the file is opened, or the job would hang.
    QTest::newRow("FIFO") << "fifo"
                          << "「%1」不是一般檔案";
    QTest::newRow("link") << "link"
                          << "「%1」是連結，不是一般檔案";
}

void TestPagingJob::localItemThatIsNoFileIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(Tone(folder.filePath("Unit 1.mp3"), 1));
    const QString item = folder.filePath("Unit 2.mp3");
    // Either item sits where the list expects it; the link even leads to a good MP3 in the same
    // folder and is refused all the same.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(item).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(folder.filePath("Unit 1.mp3"), item));
    World w;
    w.state.Paging.SelDirFolder = folder.path();
    PagingJob::Request request;
    request.books = {MakeBook("Units", 31, "H", "file://Unit 1.mp3+Unit 2.mp3")};
    w.prepareLabel("SB0031");
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Failed);
    QCOMPARE(w.ui.messageBoxes, QStringList{message.arg(item)});
    // The item is found in the folder, so asking for another folder would be the wrong reaction.
    QCOMPARE(w.ui.sourceFolderDialogs, 0);
    w.verifyNothingWritten();
}

// Items with the same file name must not overwrite each other, neither between books nor within
// one.
void TestPagingJob::fileListDownloadsKeepTheirOwnNames()
{
    QTemporaryDir content;
    QVERIFY(Tone(content.filePath("one.mp3"), 1));
    QVERIFY(Tone(content.filePath("two.mp3"), 2, 660));
    // Two books whose items share the name 01.mp3, and one book naming it twice.
    QVERIFY(m_server.serve("/QUPO/h/a/01.mp3", TestPens::ReadFile(content.filePath("one.mp3"))));
    QVERIFY(m_server.serve("/QUPO/h/b/01.mp3", TestPens::ReadFile(content.filePath("two.mp3"))));
    const QString a = m_server.url() + "/QUPO/h/a/01.mp3";
    const QString b = m_server.url() + "/QUPO/h/b/01.mp3";
    World w;
    PagingJob::Request request;
    // The lengths tell the files apart: 1 s, 2 s, and 3 s for both. If one 01.mp3 replaced the
    // other, the last book would come out as 2 or 4 s.
    request.books = {MakeBook("First", 50, "H", a), MakeBook("Second", 51, "H", b),
                     MakeBook("Both", 52, "H", a + "+" + b)};
    w.prepareLabel("SB0050");
    w.prepareLabel("SB0051");
    w.prepareLabel("SB0052");
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
    QCOMPARE(w.ui.dialogs.first().message, QStringLiteral("First 擷取中..."));
    w.verifyPens({"SB0050", "SB0051", "SB0052"});
    QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0050.mp3")), 1);
    QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0051.mp3")), 2);
    QCOMPARE(qRound(Seconds(w.pens.at(0) + "MARK/SB0052.mp3")), 3);
}

void TestPagingJob::cancelledDownloadEndsThePreparation()
{
    // 2 MiB sent slowly, so that progress below 100 % is reported and the cancel falls into the
    // download.
    QByteArray big(2 << 20, 'x');
    QVERIFY(m_server.serve("/QUPO/h/slow.mp3", big));
    m_server.setMode("/QUPO/h/slow.mp3", {{"mode", "slow"}, {"delay", 0.02}});
    // Earlier tests used the same server; the list must hold this run's requests for the check on
    // the second book.
    m_server.clearRequests();
    World w;
    JobHost jobs;
    jobs.setInteraction(&w.ui);
    w.ui.cancelDuringDownload = true;
    PagingJob::Request request;
    request.books = {MakeBook("Slow", 60, "H", m_server.url() + "/QUPO/h/slow.mp3"),
                     MakeBook("Next", 61, "H", m_server.url() + "/QUPO/h/next.mp3")};
    {
        // The token lives in its own block, so the first job is over for the host before the next
        // tryStart().
        const JobHost::Token job = jobs.tryStart();
        QCOMPARE(w.job.run(request), PagingJob::Outcome::Cancelled);
    }
    m_server.clearModes();
    QVERIFY(w.ui.messageBoxes.isEmpty()); // "ABORT" shows nothing
    for (const QString &line : m_server.requests())
        QVERIFY2(!line.contains("next.mp3"), qPrintable(line));
    w.verifyNothingWritten();

    // The cancel of that run does not reach the next run, started as the window starts it.
    QVERIFY(Tone(m_dir.filePath("next.mp3"), 1));
    QVERIFY(m_server.serve("/QUPO/h/next.mp3", TestPens::ReadFile(m_dir.filePath("next.mp3"))));
    // The same World and job run again, now with the book the cancelled run never reached. A
    // cancel that was still remembered would end this run as well.
    request.books = {request.books.at(1)};
    w.prepareLabel("SB0061");
    const JobHost::Token next = jobs.tryStart();
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Completed);
    w.verifyPens({"SB0061"});
}

void TestPagingJob::downloadThatIsNoAudioFailsNamed()
{
    // An error page served with 200 under an audio name, as an H item.
    QVERIFY(m_server.serve("/QUPO/h/err.mp3", "<html><body>Service unavailable</body></html>"));
    World w;
    PagingJob::Request request;
    // The server answers with success, so the content and not the status has to show that this is
    // no audio. The message names the file.
    request.books = {MakeBook("Page", 62, "H", m_server.url() + "/QUPO/h/err.mp3")};
    w.prepareLabel("SB0062");
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Failed);
    QVERIFY2(w.ui.messageBoxes.join('|').contains(QStringLiteral("「err.mp3」不是音檔")),
             qPrintable(w.ui.messageBoxes.join('|')));
    w.verifyNothingWritten();
}

// A full label has 16 bytes here, so 9 is a cut one.
void TestPagingJob::badPreparedLabelWritesNothing_data()
{
    QTest::addColumn<int>("labelSize"); // -1: missing
    QTest::newRow("missing") << -1;
    QTest::newRow("short") << 9;
}

// The first book is good and gets written; the second fails on its label. The pens must then hold
// the first book complete and nothing new of the second, not even its audio.
void TestPagingJob::badPreparedLabelWritesNothing()
{
    QFETCH(int, labelSize);
    const QString dir = m_dir.filePath("labels/");
    QVERIFY(Tone(dir + "good.wav", 1));
    World w;
    PagingJob::Request request;
    for (int page : {70, 71}) {
        PagingJob::Book book = MakeBook(QStringLiteral("Book %1").arg(page), page, "F");
        book.audioFile = dir + "good.wav";
        book.labelFile = dir + "good.lab";
        request.books << book;
    }
    w.prepareLabel("SB0070");
    // For -1 no label is prepared, while the audio is good in both cases.
    if (labelSize >= 0)
        w.prepareLabel("SB0071", labelSize);
    // An old book's label stays on the pens untouched.
    for (const QString &pen : std::as_const(w.pens))
        QVERIFY(TestPens::WriteFile(pen + "MARK/SB0071.lab", "old label of another book"));
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Failed);
    QVERIFY(w.ui.messages().last().contains("Book 71"));
    QCOMPARE(w.logLines().size(), 1);
    for (const QString &pen : std::as_const(w.pens)) {
        QCOMPARE(FilesBelow(pen),
                 QStringList({"MARK/SB0070.lab", "MARK/SB0070.mp3", "MARK/SB0071.lab"}));
        QCOMPARE(TestPens::ReadFile(pen + "MARK/SB0071.lab"), "old label of another book");
    }
    QCOMPARE(w.job.writtenBooks(), QStringList{"SB0070"});
    // A failed run leaves the user on this page although one book was written.
    QCOMPARE(w.home.count(), 0);
}

// The faults are a type of more than one letter, a source of a single space, which counts as
// empty, and a row without a page number.
void TestPagingJob::refusesBeforeTheRun_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("page");
    QTest::newRow("type of two letters") << "GX"
                                         << "https://127.0.0.1:9/x.zip"
                                         << "5";
    QTest::newRow("CD book with an empty source") << "C"
                                                  << " "
                                                  << "5";
    QTest::newRow("not paired") << "A"
                                << "1"
                                << "";
}

void TestPagingJob::refusesBeforeTheRun()
{
    QFETCH(QString, type);
    QFETCH(QString, source);
    QFETCH(QString, page);
    World w;
    PagingJob::Book book = MakeBook("Refused Book", 1, type, source, "", {1, 1, 2});
    book.pageNumber = page;
    PagingJob::Request request;
    // The faulty book comes second. Nothing of the good first one may be built, so all rows are
    // checked before the first is started.
    request.books = {MakeBook("Fine", 4, "C", "1", "", {1, 1, 2}), book};
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Stopped);
    QCOMPARE(w.ui.messages().size(), 1);
    QVERIFY2(w.ui.messages().first().contains("Refused Book"), qPrintable(w.ui.messages().first()));
    // The page area was never disabled, so the refusal came before the run proper.
    QVERIFY(w.pageArea.isEmpty());
    w.verifyNothingWritten();
}

// A one-letter type that the job does not know passes the checks before the run. The run begins,
// which the two page-area signals show, and stops without a message.
void TestPagingJob::unknownTypeEndsSilently()
{
    World w;
    PagingJob::Request request;
    request.books = {MakeBook("Zed", 1, "Z", "1")};
    QCOMPARE(w.job.run(request), PagingJob::Outcome::Stopped);
    QVERIFY(w.ui.dialogs.isEmpty());
    QCOMPARE(w.pageArea.count(), 2);
    w.verifyNothingWritten();
}

// Runs with the application object for programs with windows, unlike the two other paging tests,
// which use the one without.
QTEST_MAIN(TestPagingJob)
#include "TestPagingJob.moc"
