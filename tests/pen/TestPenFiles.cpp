/*
 * Copies and writes files through PenFiles in real temporary folders, and makes those writes fail
 * or race at chosen points. The outcome is judged by the return value, the error text, the bytes
 * left in the target and the full listing of its folder, so that a forgotten temporary shows up as
 * well as a damaged file. Two tests install a hook through PenFiles::SetFolderOpenedHook, which
 * runs inside the writer once the target's folder is open; it is shared state and must be cleared
 * before the test's locals go away.
 */
#include "app/BoundedRead.h"
#include "pen/PenFiles.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyMount.h"
#include "support/TestPens.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Hidden and System are both needed: System makes QDir list dangling links and FIFOs too, so a
// listing compared with an exact list of names misses no leftover. Names come back sorted.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The pid of a process that has ended (and been reaped).
qint64 GonePid()
{
    // The shell prints its own pid, and waiting for its end reaps it, so the number no longer
    // names a running process. If the shell can't start, the empty output converts to 0, which is
    // why callers check for a pid above 0.
    QProcess process;
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    process.waitForFinished();
    return process.readAllStandardOutput().trimmed().toLongLong();
}

} // namespace

// Every test builds its own QTemporaryDir, so none depends on files another one left.
class TestPenFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyCreatesFoldersAndReplaces();
    void failedCopyKeepsOldFileAndLeavesNoTemporary_data();
    void failedCopyKeepsOldFileAndLeavesNoTemporary();
    void readOnlyFolderKeepsOldFile();
    void unwritableDestinationReportsError();
    void plantedLinkIsNotFollowed();
    void concurrentCopiesToOneTargetAllSucceed();
    void staleTemporaryOfAGoneWriterIsRemoved();
    void onlyRegularFilesAreRead();
    void newFileCopyNeverReplaces();
    void staleTemporariesOfAnyTarget();
    void longestNamesAreWritten();
    void markerAndFirmwareFileAreNeverWritten_data();
    void markerAndFirmwareFileAreNeverWritten();
    void foldersAreNeverCreatedThroughLinks();
    void folderSwappedAfterOpeningHoldsTheWrite_data();
    void folderSwappedAfterOpeningHoldsTheWrite();
    void fileAppearingBeforeTheRenameIsKept();
    void sourceLinkIsRefusedWhereAsked();
};

void TestPenFiles::copyCreatesFoldersAndReplaces()
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("5.mp3"));
    // 3 MiB and 17 bytes, 3145745 in all: too much for one small buffer and no round multiple of
    // one, so a copy loop that loses its last, partly filled block is caught.
    const QByteArray audio(3 * 1024 * 1024 + 17, 'a');
    QVERIFY(TestPens::WriteFile(source, audio));
    const QString target = tmp.filePath(QStringLiteral("pen/REC/A/A001/00005.mp3"));
    QString error;
    QVERIFY2(PenFiles::CopyFile(source, target, &error), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(target), audio);
    // The second source is far shorter than the first. Were the target overwritten in place
    // without being cut, the tail of the 3 MiB would still follow "short".
    QVERIFY(TestPens::WriteFile(source, "short"));
    QVERIFY(PenFiles::CopyFile(source, target, &error));
    QCOMPARE(TestPens::ReadFile(target), QByteArray("short"));
    QCOMPARE(Entries(tmp.filePath(QStringLiteral("pen/REC/A/A001"))),
             QStringList{QStringLiteral("00005.mp3")});
}

void TestPenFiles::failedCopyKeepsOldFileAndLeavesNoTemporary_data()
{
    // Picks the branch that sets up the failure; the strings must match those compared in the test
    // below.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason"); // part of the message
    QTest::newRow("source missing") << "missing"
                                    << "missing.mp3";
    // A write beyond the process's file size limit fails with EFBIG. The expected text comes from
    // strerror, so it follows the system's locale.
    QTest::newRow("write fails midway")
        << "file size limit" << QString::fromLocal8Bit(std::strerror(EFBIG));
    // Renaming a file over an existing folder fails with EISDIR, so here the data is written in
    // full and just the last step goes wrong.
    QTest::newRow("rename fails") << "target is a folder"
                                  << QString::fromLocal8Bit(std::strerror(EISDIR));
}

void TestPenFiles::failedCopyKeepsOldFileAndLeavesNoTemporary()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("REC/A/A001"));
    QString target = folder + QStringLiteral("/00005.mp3");
    QString source = tmp.filePath(QStringLiteral("5.mp3"));
    // 1 MiB, sixteen times the 64 KiB limit used below, so the write breaks off after part of the
    // data has gone out.
    QVERIFY(TestPens::WriteFile(source, QByteArray(1 << 20, 'n')));
    if (how == QLatin1String("missing"))
        source = tmp.filePath(QStringLiteral("missing.mp3"));
    QVERIFY(TestPens::WriteFile(target, "old"));
    // The target moves to 00006.mp3, a folder with a file inside, while 00005.mp3 stays beside it
    // as the old file that must survive in every row.
    if (how == QLatin1String("target is a folder")) {
        target = folder + QStringLiteral("/00006.mp3");
        QVERIFY(TestPens::WriteFile(target + QStringLiteral("/inside"), "kept"));
    }

    QString error;
    // Starts as true so that a branch which forgot to copy would fail the test rather than pass
    // it.
    bool copied = true;
    if (how == QLatin1String("file size limit")) {
        // The device refuses the write after 64 KiB, as a full pen does.
        const FileSizeLimit full(64 * 1024);
        // Without a limit in force the copy would simply succeed, and the row would say nothing
        // about a failing write.
        QVERIFY(full.active());
        copied = PenFiles::CopyFile(source, target, &error);
    } else {
        copied = PenFiles::CopyFile(source, target, &error);
    }
    QVERIFY(!copied);
    QVERIFY2(error.contains(reason), qPrintable(error));
    // This is Qt's text for a device with no recorded error. Finding it would mean the cause was
    // lost before the message was put together.
    QVERIFY2(!error.contains(QStringLiteral("Unknown error")), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(folder + QStringLiteral("/00005.mp3")), QByteArray("old"));
    if (how == QLatin1String("target is a folder")) {
        QCOMPARE(TestPens::ReadFile(target + QStringLiteral("/inside")), QByteArray("kept"));
        // Both names and nothing else: the finished temporary has to be removed after the failed
        // rename too.
        QCOMPARE(Entries(folder), (QStringList{"00005.mp3", "00006.mp3"}));
    } else {
        QCOMPARE(Entries(folder), QStringList{QStringLiteral("00005.mp3")});
    }
}

void TestPenFiles::readOnlyFolderKeepsOldFile()
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("REC/A/A001"));
    const QString target = folder + QStringLiteral("/00005.mp3");
    const QString source = tmp.filePath(QStringLiteral("5.mp3"));
    QVERIFY(TestPens::WriteFile(target, "old"));
    QVERIFY(TestPens::WriteFile(source, "new"));
    // The folder read-only as a write-protected pen's: the copy's outcome, then its error.
    const std::optional<QByteArray> report = InReadOnlyMount(folder, [&] {
        // The outcome and the message are joined into one byte array because that is all the
        // helper hands back; the checks on it follow outside the lambda.
        QString error;
        const bool copied = PenFiles::CopyFile(source, target, &error);
        return QByteArray(copied ? "copied " : "refused ") + error.toUtf8();
    });
    // An empty optional means the read-only view could not be set up, which says nothing about
    // PenFiles, so the test is skipped instead of failed.
    if (!report)
        QSKIP("no private mount namespace here");
    QVERIFY2(report->startsWith("refused "), report->constData());
    QVERIFY2(report->contains(target.toUtf8()), report->constData());
    QCOMPARE(TestPens::ReadFile(target), QByteArray("old"));
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("00005.mp3")});
}

void TestPenFiles::unwritableDestinationReportsError()
{
    QTemporaryDir tmp;
    // A file where a folder must be created.
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("REC")), "not a folder"));
    QString error;
    // REC is a regular file, so the folder REC/A can't be made and the write must stop before
    // x.mp3 exists.
    QVERIFY(!PenFiles::WriteFile(tmp.filePath(QStringLiteral("REC/A/x.mp3")), "data", &error));
    QVERIFY(!error.isEmpty());
}

void TestPenFiles::plantedLinkIsNotFollowed()
{
    // A link planted where a fixed temporary name would be must not redirect the write.
    QTemporaryDir tmp;
    const QString victim = tmp.filePath(QStringLiteral("victim"));
    QVERIFY(TestPens::WriteFile(victim, "precious"));
    const QString folder = tmp.filePath(QStringLiteral("MEMO"));
    QVERIFY(QDir().mkpath(folder));
    // The link carries the name one would get by adding a tilde and .part to the target's own
    // name. A writer opening that name without care would overwrite victim.
    QVERIFY(QFile::link(victim, folder + QStringLiteral("/~00012.memo.part")));
    QString error;
    QVERIFY2(PenFiles::WriteFile(folder + QStringLiteral("/00012.memo"), "list", &error),
             qPrintable(error));
    QCOMPARE(TestPens::ReadFile(victim), QByteArray("precious"));
    QCOMPARE(TestPens::ReadFile(folder + QStringLiteral("/00012.memo")), QByteArray("list"));
    // The link is still there as well: the writer neither used the name nor cleaned it away.
    QVERIFY(QFileInfo(folder + QStringLiteral("/~00012.memo.part")).isSymLink());
}

void TestPenFiles::concurrentCopiesToOneTargetAllSucceed()
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("pen/REC/A/A001/00001.mp3"));
    // The two contents differ in both byte and length, so a mixed or cut result equals neither of
    // them.
    const QByteArray first(256 * 1024, '1');
    const QByteArray second(300 * 1024, '2');
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("1.mp3")), first));
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("2.mp3")), second));
    std::atomic_int failures{0};
    QString lastError;
    const auto copy = [&](const QString &source) {
        // Twenty rounds in each thread give forty copies to one target. The folders don't exist at
        // first either, so both threads may try to create them at the same moment.
        for (int round = 0; round < 20; ++round) {
            QString error;
            if (!PenFiles::CopyFile(source, target, &error)) {
                ++failures;
                lastError = error;
            }
        }
    };
    std::thread a(copy, tmp.filePath(QStringLiteral("1.mp3")));
    std::thread b(copy, tmp.filePath(QStringLiteral("2.mp3")));
    a.join();
    b.join();
    QVERIFY2(failures == 0, qPrintable(lastError));
    const QByteArray result = TestPens::ReadFile(target);
    // Which copy finishes last is open, so either content is right as long as it is whole.
    QVERIFY(result == first || result == second);
    // One entry left means that no copy stranded its temporary, nor took the other's for its own.
    QCOMPARE(Entries(QFileInfo(target).path()), QStringList{QStringLiteral("00001.mp3")});
}

void TestPenFiles::staleTemporaryOfAGoneWriterIsRemoved()
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("REC/A/A001"));
    const qint64 gonePid = GonePid();
    QVERIFY(gonePid > 0);
    // The naming under test: a tilde, the writer's pid, a dash, a random part and .part. The pid
    // is what lets a later writer judge whether the owner is still at work.
    const QString gone = QStringLiteral("~%1-abcdefgh.part").arg(gonePid);
    // The parent process outlives this test, so its pid stands for a writer that is still running.
    const QString living = QStringLiteral("~%1-abcdefgh.part").arg(::getppid());
    // Not of our naming (an older writer's, or the user's): left alone.
    const QString foreign = QStringLiteral("~00006.mp3.%1-abcdefgh.part").arg(gonePid);
    for (const QString &name : {gone, living, foreign})
        QVERIFY(TestPens::WriteFile(folder + QLatin1Char('/') + name, "partial"));
    QVERIFY(PenFiles::IsTemporaryName(gone));
    QVERIFY(!PenFiles::IsTemporaryName(QStringLiteral("00005.mp3")));
    // Two questions are kept apart here. The name is not one the writer makes, so an ordinary
    // write won't clean it up, yet it does count as stale because its pid is gone.
    QVERIFY(!PenFiles::IsTemporaryName(foreign));
    // The pen check still knows an older writer's leftover as stale.
    QVERIFY(PenFiles::IsStaleTemporary(gone) && PenFiles::IsStaleTemporary(foreign));
    QVERIFY(!PenFiles::IsStaleTemporary(living));

    QString error;
    // Writing an unrelated file to the folder is what triggers the cleanup; no separate call asks
    // for it.
    QVERIFY2(PenFiles::WriteFile(folder + QStringLiteral("/00005.mp3"), "audio", &error),
             qPrintable(error));
    // Only our own leftover of a writer that is gone goes.
    QStringList kept{"00005.mp3", living, foreign};
    // Entries returns sorted names, while the list above is not in order: the foreign name, with a
    // zero after its tilde, belongs before the living one.
    kept.sort();
    QCOMPARE(Entries(folder), kept);
}

void TestPenFiles::onlyRegularFilesAreRead()
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath(QStringLiteral("5.mp3"));
    // Qt has no call for making a FIFO, hence mkfifo with the path in the file system's encoding.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO with no writer would block an ordinary open for ever.
    QString error;
    QVERIFY(!PenFiles::CopyFile(fifo, tmp.filePath(QStringLiteral("pen/00005.mp3")), &error));
    QVERIFY2(error.contains(fifo), qPrintable(error));
    // The source is rejected before an empty target can appear under its final name.
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("pen/00005.mp3"))));
    QFile folder;
    // A folder can be opened for reading on Unix, so opening alone is not proof of a regular file.
    QVERIFY(!OpenRegularFile(folder, tmp.path(), &error));
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("x")), "x"));
    QFile regular;
    // The counterpart to the refusals: the same function must still open a plain file and leave it
    // readable from its start.
    QVERIFY(OpenRegularFile(regular, tmp.filePath(QStringLiteral("x")), &error));
    QCOMPARE(regular.readAll(), QByteArray("x"));
}

void TestPenFiles::newFileCopyNeverReplaces()
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("5.mp3"));
    QVERIFY(TestPens::WriteFile(source, "backup copy"));
    const QString folder = tmp.filePath(QStringLiteral("pen/REC/A/A001"));
    const QString target = folder + QStringLiteral("/00005.mp3");
    QString error;
    // With nothing at the target the copy goes through and creates the missing folders; the same
    // call is repeated below against a file that exists.
    QVERIFY2(PenFiles::CopyNewFileWaiting(source, target, &error), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(target), QByteArray("backup copy"));

    // The content is changed first, so that a second copy that wrongly replaced it could be told
    // apart from the first.
    QVERIFY(TestPens::WriteFile(target, "the user's"));
    QVERIFY(!PenFiles::CopyNewFileWaiting(source, target, &error));
    QVERIFY2(error.contains(target), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(target), QByteArray("the user's"));
    // A dangling link is something too.
    const QString link = folder + QStringLiteral("/00006.mp3");
    // QFileInfo::exists follows links and says false for this one, so a check by that call would
    // take the name for free. Writing through the link would create "nowhere" outside the folder.
    QVERIFY(QFile::link(tmp.filePath(QStringLiteral("nowhere")), link));
    QVERIFY(!PenFiles::CopyNewFileWaiting(source, link, &error));
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("nowhere"))));
    QCOMPARE(Entries(folder), (QStringList{"00005.mp3", "00006.mp3"}));
}

void TestPenFiles::staleTemporariesOfAnyTarget()
{
    QTemporaryDir tmp;
    const qint64 gonePid = GonePid();
    QVERIFY(gonePid > 0);
    // This form also carries the target's name between the tilde and the pid.
    const QString gone = QStringLiteral("~SB0001.lab.%1-abcdefgh.part").arg(gonePid);
    // The target's name may hold dots of its own, so the pid has to be looked for from the end:
    // after "a.b.c.mp3", not after "a".
    const QString dotted = QStringLiteral("~a.b.c.mp3.%1-abcdefgh.part").arg(gonePid);
    const QString living = QStringLiteral("~SB0001.lab.%1-abcdefgh.part").arg(::getppid());
    const QString own = QStringLiteral("~SB0001.lab.%1-abcdefgh.part").arg(::getpid());
    for (const QString &name : {gone, dotted})
        QVERIFY2(PenFiles::IsStaleTemporary(name), qPrintable(name));
    // None of these is stale: the writer still runs (the parent, or this process itself), there is
    // no pid, there is no tilde, the random part is empty, or no target name stands before the
    // pid.
    for (const QString &name :
         {living, own, QStringLiteral("~SB0001.lab.part"), QStringLiteral("SB0001.lab"),
          QStringLiteral("~SB0001.lab.%1-.part").arg(gonePid),
          QStringLiteral("~.%1-abc.part").arg(gonePid)})
        QVERIFY2(!PenFiles::IsStaleTemporary(name), qPrintable(name));

    QString error;
    QVERIFY(TestPens::WriteFile(tmp.filePath(gone), "partial"));
    QVERIFY(TestPens::WriteFile(tmp.filePath(living), "partial"));
    QVERIFY2(PenFiles::RemoveStaleTemporary(tmp.filePath(gone), &error), qPrintable(error));
    // Removal judges the name again for itself, so a caller that passes a living writer's
    // temporary is refused.
    QVERIFY(!PenFiles::RemoveStaleTemporary(tmp.filePath(living), &error));
    // A link under such a name is never followed or removed.
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("kept")), "kept"));
    QVERIFY(QFile::link(tmp.filePath(QStringLiteral("kept")), tmp.filePath(dotted)));
    // By its name alone the link passes as stale, as checked above, so this refusal comes from
    // looking at what kind of entry it is.
    QVERIFY(!PenFiles::RemoveStaleTemporary(tmp.filePath(dotted), &error));
    // Both lists are sorted alike before comparing, since the names hold pids that change from run
    // to run.
    QStringList left = Entries(tmp.path());
    left.sort();
    QStringList expected{dotted, living, "kept"};
    expected.sort();
    QCOMPARE(left, expected);
}

void TestPenFiles::longestNamesAreWritten()
{
    // 255 bytes, the most a name may have: the temporary name must not add to it.
    QTemporaryDir tmp;
    // The character takes three bytes in UTF-8: 83 of them make 249, and the six of "12.wav" bring
    // the name to 255. A temporary built by adding to this name would be too long to create.
    const QString name = QString(83, QChar(0x9304)) + QStringLiteral("12.wav");
    QCOMPARE(name.toUtf8().size(), 255);
    const QString target = tmp.filePath(QStringLiteral("pen/REC/A/") + name);
    QString error;
    QVERIFY2(PenFiles::WriteFile(target, "audio", &error), qPrintable(error));
    // The long name is used as source and as target here, so reading it and copying to it are both
    // covered.
    QVERIFY2(PenFiles::CopyFile(target, tmp.filePath(QStringLiteral("backup/") + name), &error),
             qPrintable(error));
    QCOMPARE(TestPens::ReadFile(tmp.filePath(QStringLiteral("backup/") + name)),
             QByteArray("audio"));
    QCOMPARE(Entries(tmp.filePath(QStringLiteral("pen/REC/A"))), QStringList{name});
}

void TestPenFiles::markerAndFirmwareFileAreNeverWritten_data()
{
    // A path below the pen root, passed on as it stands so that the code under test has to do the
    // cleaning up.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("written");
    QTest::newRow("the marker") << "BOOK/OPEN.GMP" << false;
    QTest::newRow("the marker in small letters") << "book/open.gmp" << false;
    QTest::newRow("the firmware version file") << "MEMO/00000.memo" << false;
    // The path must be resolved before comparing, and compared without regard to case: this one
    // leads back to MEMO/00000.memo.
    QTest::newRow("by a detour") << "MEMO/../MEMO/00000.MEMO" << false;
    // FAT drops trailing dots and spaces: these are the same two files on a pen.
    QTest::newRow("the marker with a trailing dot") << "BOOK/OPEN.GMP." << false;
    QTest::newRow("the firmware file with dots and blanks") << "MEMO/00000.memo. ." << false;
    QTest::newRow("through a folder with a trailing dot") << "BOOK./open.gmp" << false;
    // Close neighbours of the two names are still written, so a check by folder or by the start of
    // the name would be too broad.
    QTest::newRow("a total-play list") << "MEMO/00001.memo" << true;
    QTest::newRow("a textbook") << "BOOK/OPEN.GMP.mp3" << true;
}

void TestPenFiles::markerAndFirmwareFileAreNeverWritten()
{
    QFETCH(QString, relative);
    QFETCH(bool, written);
    QTemporaryDir tmp;
    const QString pen = TestPens::MakePen(tmp.filePath(QStringLiteral("pen")));
    // Gives the firmware file a known content, so that any write to it under another spelling
    // shows in the comparison below.
    QVERIFY(TestPens::WriteFile(pen + "MEMO/00000.memo", "100200300"));
    const QString source = tmp.filePath(QStringLiteral("web page"));
    QVERIFY(TestPens::WriteFile(source, "<html>"));
    QString error;
    // The first member is the root the checks work from. With the second one true the two files
    // are refused; the backup copy at the end passes false and is allowed.
    const PenFiles::WriteOptions onPen{pen, true, false, false};
    // Copying and writing are separate entry points and both must hold the rule. In the rows that
    // are allowed, the write replaces the file just copied.
    QCOMPARE(PenFiles::CopyFile(source, pen + relative, &error, nullptr, onPen), written);
    QCOMPARE(PenFiles::WriteFile(pen + relative, "<html>", &error, nullptr, onPen), written);
    // Checked in the allowed rows as well: a write to a neighbouring name must leave both files as
    // they were.
    QCOMPARE(TestPens::ReadFile(pen + "BOOK/OPEN.GMP"), QByteArray("GMP"));
    QCOMPARE(TestPens::ReadFile(pen + "MEMO/00000.memo"), QByteArray("100200300"));
    if (!written)
        QVERIFY2(error.contains(pen + relative), qPrintable(error));
    // The backup folder keeps copies of both.
    const QString backup = tmp.filePath(QStringLiteral("backup"));
    QVERIFY(PenFiles::CopyFile(pen + "MEMO/00000.memo", backup + "/MEMO/00000.memo", &error,
                               nullptr, {backup, false, false, false}));
}

void TestPenFiles::foldersAreNeverCreatedThroughLinks()
{
    QTemporaryDir tmp;
    const QString pen = TestPens::MakePen(tmp.filePath(QStringLiteral("pen")));
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    // Creating the path with an ordinary mkpath would follow this link and build A/A001 in the
    // outside folder.
    QVERIFY(QFile::link(outside, pen + "REC"));
    QVERIFY(TestPens::WriteFile(pen + "MEMO", "a file where a folder belongs"));
    const PenFiles::WriteOptions onPen{pen, true, false, false};
    QString error;
    QVERIFY(!PenFiles::WriteFile(pen + "REC/A/A001/00001.mp3", "audio", &error, nullptr, onPen));
    QVERIFY2(error.contains(pen + "REC"), qPrintable(error));
    QVERIFY(!PenFiles::WriteFile(pen + "MEMO/00001.memo", "list", &error, nullptr, onPen));
    // Not even an empty folder may appear there, so the refusal has to come before anything is
    // created below the link.
    QCOMPARE(Entries(outside), QStringList());
    // Below the root, missing folders are made one by one.
    QVERIFY2(PenFiles::WriteFile(pen + "MUSIC/001/59501.mp3", "song", &error, nullptr, onPen),
             qPrintable(error));
    QCOMPARE(TestPens::ReadFile(pen + "MUSIC/001/59501.mp3"), QByteArray("song"));
}

void TestPenFiles::folderSwappedAfterOpeningHoldsTheWrite_data()
{
    QTest::addColumn<QString>("swapped"); // below the pen root
    QTest::addColumn<bool>("removed");    // removed first, else moved aside on the pen
    QTest::newRow("its own folder moved") << "REC/C/C001" << false;
    QTest::newRow("its own folder removed") << "REC/C/C001" << true;
    QTest::newRow("a folder above moved") << "REC" << false;
    QTest::newRow("a folder above removed") << "REC" << true;
}

// Opens the gap between opening a folder and finishing the write: the hook swaps the folder, or
// one above it, for a link outside, and the write must neither land there nor report success.
void TestPenFiles::folderSwappedAfterOpeningHoldsTheWrite()
{
    QFETCH(QString, swapped);
    QFETCH(bool, removed);
    QTemporaryDir tmp;
    const QString pen = TestPens::MakePen(tmp.filePath(QStringLiteral("pen")));
    // The link's target has the pen's layout, so a write by path would land in it.
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside + "/REC/C/C001"));
    QVERIFY(QDir().mkpath(pen + "REC/C/C001"));
    const QString target = pen + "REC/C/C001/00001.wav";
    // Another process swaps the folder for a link once the writer has opened it.
    int swaps = 0;
    // Runs inside WriteFile, after the folder is open and before the write completes. The check on
    // its argument makes sure that the folder meant is the one being swapped.
    PenFiles::SetFolderOpenedHook([&](const QString &folder) {
        QCOMPARE(QDir::cleanPath(folder), QDir::cleanPath(pen + "REC/C/C001"));
        ++swaps;
        const QString path = pen + swapped;
        // A renamed folder stays reachable through the writer's open handle, and a removed one
        // stays open without a name. In both cases the path now leads elsewhere.
        QVERIFY(removed ? QDir(path).removeRecursively() : QDir().rename(path, path + ".moved"));
        QVERIFY(QFile::link(outside + "/" + swapped, path));
    });
    // The hook captures this test's locals by reference. A failing QVERIFY returns early, so the
    // guard clears it on every way out; otherwise a later write would call into dead variables.
    const auto unhook = qScopeGuard([] { PenFiles::SetFolderOpenedHook({}); });
    QString error;
    QVERIFY(!PenFiles::WriteFile(target, "audio", &error, nullptr, {pen, true}));
    // Proves that the swap took place, so the refusal belongs to the case meant and not to an
    // earlier check.
    QCOMPARE(swaps, 1);
    QVERIFY2(error.contains(target), qPrintable(error));
    QCOMPARE(TestPens::FilesBelow(outside), QStringList());
    // Nor is anything, a temporary included, left in the folder moved aside.
    if (!removed) {
        // Where the open folder ended up depends on the level that moved: for "REC" it is
        // REC.moved/C/C001, for "REC/C/C001" it is REC/C/C001.moved.
        const QString moved =
            swapped == "REC" ? pen + "REC.moved/C/C001" : pen + swapped + ".moved";
        QCOMPARE(Entries(moved), QStringList());
    }
    // The next write meets the link itself and is refused before any file is made.
    QVERIFY(!PenFiles::WriteFile(target, "audio", &error, nullptr, {pen, true}));
    // Still 1, so the hook did not run again: this refusal came while walking down to the folder,
    // before it was opened.
    QCOMPARE(swaps, 1);
    QVERIFY2(error.contains(pen + swapped), qPrintable(error));
    QCOMPARE(TestPens::FilesBelow(outside), QStringList());
}

void TestPenFiles::fileAppearingBeforeTheRenameIsKept()
{
    QTemporaryDir tmp;
    const QString pen = TestPens::MakePen(tmp.filePath(QStringLiteral("pen")));
    const QString source = tmp.filePath(QStringLiteral("new.mp3"));
    QVERIFY(TestPens::WriteFile(source, "this job's"));
    const QString target = pen + "REC/A/A003/00301.mp3";
    // Another writer makes the same file while this one writes its temporary.
    PenFiles::SetFolderOpenedHook(
        [&](const QString &) { QVERIFY(TestPens::WriteFile(target, "the other writer's")); });
    const auto unhook = qScopeGuard([] { PenFiles::SetFolderOpenedHook({}); });
    // Further members keep their defaults; replaceExisting is then set by name for each of the two
    // copies.
    PenFiles::WriteOptions options{pen, true};
    options.replaceExisting = false;
    QString error;
    // The target did not exist when the copy began, so a check at the start would have passed. The
    // refusal must hold at the moment the finished file takes its name.
    QVERIFY(!PenFiles::CopyFile(source, target, &error, nullptr, options));
    QVERIFY2(error.contains(target), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(target), QByteArray("the other writer's"));
    // The losing copy also cleans up: its temporary is gone and the other writer's file stands
    // alone.
    QCOMPARE(Entries(pen + "REC/A/A003"), QStringList{"00301.mp3"});
    // Asked to, the copy replaces it.
    options.replaceExisting = true;
    // The hook is still set for this second copy, so the rival content may be written once more,
    // and the copy has to win over it.
    QVERIFY2(PenFiles::CopyFile(source, target, &error, nullptr, options), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(target), QByteArray("this job's"));
}

void TestPenFiles::sourceLinkIsRefusedWhereAsked()
{
    QTemporaryDir tmp;
    const QString secret = tmp.filePath(QStringLiteral("secret"));
    QVERIFY(TestPens::WriteFile(secret, "not the pen's"));
    QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("pen/REC"))));
    const QString link = tmp.filePath(QStringLiteral("pen/REC/a.wav"));
    QVERIFY(QFile::link(secret, link));
    const QString backup = tmp.filePath(QStringLiteral("backup"));
    QString error;
    // The fourth member, true here, is what refuses a link as the source; the call at the end
    // leaves the options out and follows the very same link.
    QVERIFY(!PenFiles::CopyFile(link, backup + "/REC/a.wav", &error, nullptr,
                                {backup, false, false, true}));
    QVERIFY2(error.contains(link), qPrintable(error));
    // Nothing of the secret file may reach the backup, not even an empty target.
    QVERIFY(!QFileInfo::exists(backup + "/REC/a.wav"));
    // A file the user picked may be reached through a link.
    QVERIFY2(PenFiles::CopyFile(link, backup + "/picked.wav", &error), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestPenFiles)
#include "TestPenFiles.moc"
