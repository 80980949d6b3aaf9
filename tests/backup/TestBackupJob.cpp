/*
 * Runs BackupJob on small trees in a temporary folder and compares the files, the dialogs and the
 * job's own lists with what is expected. init() builds a new pen tree for each test, and a test
 * then gets a selection from WholeRootSelection() or, through Browse(), from a driven
 * FolderBrowser. Run() turns that selection into a request and carries out the job in the calling
 * thread, so checks can follow at once. The jobs report to one shared ScriptedInteraction, whose
 * records init() empties. Tests that need trouble midway cause it from a job signal or the
 * PenFiles hook.
 */
#include "backup/BackupJob.h"
#include "backup/CopyPlan.h"
#include "backup/FolderBrowser.h"
#include "pen/PenFiles.h"
#include "pen/PenLock.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Backup;

// The data tables have a column of type Direction, and QTest stores such values through Qt's
// metatype system.
Q_DECLARE_METATYPE(Backup::Direction)

// Backup and restore of real folder trees: what is copied where, what is left
// alone, and how failures and a missing pen end up in front of the user.
class TestBackupJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot by its name before each test function, and again before each row of
    // a data-driven one, so rows don't see each other's files.
    void init();
    void fullCopies_data();
    void fullCopies();
    void selectedFolderWithOneFileUnchecked();
    void checkedUnselectedFolderIsCopiedWhole();
    void secondRunOverwritesAndNothingIsDeleted();
    void failedCopiesAreReportedAndSkipped();
    void penMustStillBeThere_data();
    void penMustStillBeThere();
    void penPulledOutDuringRestore();
    void fullTargetKeepsWhatWasThere_data();
    void fullTargetKeepsWhatWasThere();
    void backupFolderRemovedDuringRestore();
    void folderSwappedForALinkMidJob_data();
    void folderSwappedForALinkMidJob();
    void penBusyWithAnotherJob();
    void severalPensNameTheOneUsed();

private:
    // The files below `root`, relative, sorted.
    static QStringList Files(const QString &root);
    // An empty `penRoot` stands for m_pen. Tests that restore to a different pen, or have moved
    // the pen, pass their own path.
    BackupJob::Outcome Run(BackupJob &job, Direction direction, const BrowserSelection &selection,
                           bool recordingsOnly, const QString &penRoot = {});
    // `choose` gets the browser already opened and filtered. It addresses items by column, counted
    // from 1, and by row, counted from 0.
    BrowserSelection Browse(Direction direction, bool recordingsOnly,
                            const std::function<void(FolderBrowser &)> &choose);

    // Owns the folder that holds pen, backup and extra trees. Replacing or destroying the
    // QTemporaryDir deletes what is below it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Ends with a slash, so relative names are appended directly.
    QString m_pen;
    // Has no trailing slash, unlike m_pen: names appended to it need a leading "/".
    QString m_backup;
    // Lives as long as the test object, so its records would run on from test to test without the
    // clearing in init().
    ScriptedInteraction m_ui;
    // Finish sounds asked for since init(), counted by the callback that Run() installs.
    int m_sounds = 0;
    // Both locks are handed to the FolderBrowser that Browse() makes.
    bool m_upperwardLock = false;
    bool m_lowerwardLock = false;
};

void TestBackupJob::init()
{
    // This comes first because the paths below are made from it.
    m_tmp = std::make_unique<QTemporaryDir>();
    m_pen = TestPens::MakePen(m_tmp->filePath("pen"));
    // The folder is not created here, so a first backup has to make the whole path, "home"
    // included.
    m_backup = m_tmp->filePath("home/QUPOBackup");
    // The names cover the cases the filters must tell apart: an upper-case .WAV, sound files
    // outside REC, a text file, and three entries hidden by a leading dot. Each file's content is
    // "pen:" plus its own name, so a test can tell a pen's file from one written as "backup" or
    // "source".
    for (const char *file :
         {"root.wav", "BOOK/book1.mp3", "MEMO/00000.memo", "MEMO/00001.memo", "MARK/SB0001.lab",
          "MARK/SB0001.mp3", "REC/r.wav", "REC/A/x.wav", "REC/A/A001/00001.WAV",
          "REC/A/A001/00002.mp3", "REC/A/A001/notes.txt", "REC/A/A001/.hidden.wav", "REC/B/y.wav",
          ".Trashes/t.wav", "._root.wav"})
        QVERIFY(TestPens::WriteFile(m_pen + file, QByteArray("pen:") + file));
    // Tests look at dialogs.first() and at exact counts of dialogs and job ends, so leftovers from
    // the test before would make them fail.
    m_ui.dialogs.clear();
    m_ui.dialogProgress.clear();
    m_ui.jobEnds.clear();
    m_ui.hideDialogCalls = 0;
    m_sounds = 0;
}

// A root that does not exist gives an empty list, the same as an empty folder, so tests check for
// existence separately where the difference matters.
QStringList TestBackupJob::Files(const QString &root)
{
    QStringList files;
    // Hidden and System bring dot files and special entries into the list. Without them a wrongly
    // copied ".hidden.wav" or a hidden leftover would go unnoticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(root).relativeFilePath(it.next());
    }
    // QDirIterator promises no order. The sort goes by character code, so upper case comes first:
    // "REC/B/y.wav" stands before "REC/r.wav". Expected lists must be written in that order.
    files.sort();
    return files;
}

// Sets the request's fields and the sound callback, and leaves the job's findPens as the test set
// it. The same job may be passed in again for a second run.
BackupJob::Outcome TestBackupJob::Run(BackupJob &job, Direction direction,
                                      const BrowserSelection &selection, bool recordingsOnly,
                                      const QString &penRoot)
{
    // Counts instead of playing. The callback refers to this test object.
    job.playFinishSound = [this] { ++m_sounds; };
    BackupJob::Request request;
    request.direction = direction;
    request.penRoot = penRoot.isEmpty() ? m_pen : penRoot;
    request.backupDir = m_backup;
    request.selection = selection;
    request.recordingsOnly = recordingsOnly;
    return job.run(request);
}

// Makes a selection the way the page would, by opening a browser on the source side of the job:
// the pen for a backup, the backup folder for a restore.
BrowserSelection TestBackupJob::Browse(Direction direction, bool recordingsOnly,
                                       const std::function<void(FolderBrowser &)> &choose)
{
    FolderBrowser browser(direction, m_upperwardLock, m_lowerwardLock);
    browser.setRoot(direction == Direction::Backup ? m_pen : m_backup);
    browser.open();
    // The filter is set before `choose` runs because it decides which rows are shown, and `choose`
    // picks rows by number.
    browser.setRecordingsOnly(recordingsOnly);
    choose(browser);
    // The browser ends with this function; the caller keeps just the returned selection.
    return browser.selection();
}

// `backedUp` is what the backup folder must hold after the first half of the test. `restored` is
// what must reach the fresh pen, before the test adds the entries it creates itself.
void TestBackupJob::fullCopies_data()
{
    QTest::addColumn<bool>("recordingsOnly");
    QTest::addColumn<QStringList>("backedUp");
    QTest::addColumn<QStringList>("restored");
    // "00001.WAV" is in and "00002.mp3" beside it is out: the filter takes wav files in either
    // case, from the root and REC alike. The dot files are in neither row.
    QTest::newRow("recordings only") << true
                                     << QStringList{"REC/A/A001/00001.WAV", "REC/A/x.wav",
                                                    "REC/B/y.wav", "REC/r.wav", "root.wav"}
                                     << QStringList{"REC/A/A001/00001.WAV", "REC/A/x.wav",
                                                    "REC/B/y.wav", "REC/r.wav", "root.wav"};
    // The pen holds 16 files, the 15 from init() and its marker. Leaving out the three dot entries
    // gives the 13 backed up. The restore then drops the marker, two memos and notes.txt, which
    // leaves 9.
    QTest::newRow("everything") << false
                                << QStringList{"BOOK/OPEN.GMP",
                                               "BOOK/book1.mp3",
                                               "MARK/SB0001.lab",
                                               "MARK/SB0001.mp3",
                                               "MEMO/00000.memo",
                                               "MEMO/00001.memo",
                                               "REC/A/A001/00001.WAV",
                                               "REC/A/A001/00002.mp3",
                                               "REC/A/A001/notes.txt",
                                               "REC/A/x.wav",
                                               "REC/B/y.wav",
                                               "REC/r.wav",
                                               "root.wav"}
                                // Memo and other files stay in the backup folder.
                                << QStringList{"BOOK/book1.mp3",
                                               "MARK/SB0001.lab",
                                               "MARK/SB0001.mp3",
                                               "REC/A/A001/00001.WAV",
                                               "REC/A/A001/00002.mp3",
                                               "REC/A/x.wav",
                                               "REC/B/y.wav",
                                               "REC/r.wav",
                                               "root.wav"};
}

// The two halves belong together: the restore reads the tree that the backup has just written, so
// a wrong backup also upsets the second half.
void TestBackupJob::fullCopies()
{
    QFETCH(bool, recordingsOnly);
    QFETCH(QStringList, backedUp);
    QFETCH(QStringList, restored);

    BackupJob backup(m_ui);
    QCOMPARE(Run(backup, Direction::Backup,
                 WholeRootSelection(Direction::Backup, m_pen, recordingsOnly), recordingsOnly),
             BackupJob::Outcome::Completed);
    QCOMPARE(Files(m_backup), backedUp);
    QCOMPARE(TestPens::ReadFile(m_backup + "/REC/A/x.wav"), QByteArray("pen:REC/A/x.wav"));
    // Checks the job's own account against the disk: one entry in copied() for each file found.
    QCOMPARE(backup.copied().size(), backedUp.size());
    // The first message carries no file name; later ones add the name of the file at hand, as the
    // check on 00001.WAV shows.
    QCOMPARE(m_ui.dialogs.first().kind, Interaction::ProgressMessage);
    QCOMPARE(m_ui.dialogs.first().message, QStringLiteral("資料備份中..."));
    QVERIFY(m_ui.messages().contains(QStringLiteral("資料備份中...00001.WAV")));
    QCOMPARE(m_ui.dialogs.last().kind, Interaction::Information);
    QCOMPARE(m_ui.dialogs.last().message, QStringLiteral("資料備份完成"));
    QCOMPARE(m_sounds, 1);
    QVERIFY(!m_ui.dialogVisible);
    // Told done before the completion notice waits for the user.
    QCOMPARE(m_ui.jobEnds.size(), 1);
    QVERIFY(m_ui.jobEnds.at(0).end.kind == JobKind::Backup);
    QVERIFY(m_ui.jobEnds.at(0).end.result == JobResult::Completed);
    // The last dialog is the completion notice, so the job end must be recorded just before it:
    // with 8 dialogs in all, dialogsBefore has to be 7.
    QCOMPARE(m_ui.jobEnds.at(0).dialogsBefore, m_ui.dialogs.size() - 1);

    // Restore the same tree onto an empty pen; the history files never go there.
    QVERIFY(TestPens::WriteFile(m_backup + "/QupoTransLog.csv", "t,a,b,c,d,"));
    QVERIFY(TestPens::WriteFile(m_backup + "/QupoPageLog.csv", "t,a,b,c,d,e"));
    // A .lab file that is in the backup folder but not on the first pen. It is restored in the
    // "everything" row and left out with recordings only.
    QVERIFY(TestPens::WriteFile(m_backup + "/REC/old.lab", "lab"));
    if (!recordingsOnly)
        restored << "REC/old.lab";
    restored << "BOOK/OPEN.GMP"; // the fresh pen's own marker
    // Two names may have been appended at the end, while Files() returns a sorted list.
    restored.sort();
    const QString fresh = TestPens::MakePen(m_tmp->filePath("fresh"));
    // Makes dialogs.first() below the restore's own first dialog. The job ends are kept, which is
    // why the restore's entry is the second one, at index 1.
    m_ui.dialogs.clear();
    BackupJob restore(m_ui);
    QCOMPARE(Run(restore, Direction::Restore,
                 WholeRootSelection(Direction::Restore, m_backup, recordingsOnly), recordingsOnly,
                 fresh),
             BackupJob::Outcome::Completed);
    QCOMPARE(Files(fresh), restored);
    QCOMPARE(m_ui.dialogs.first().message, QStringLiteral("資料回復中..."));
    QCOMPARE(m_ui.dialogs.last().message, QStringLiteral("資料回復完成"));
    QCOMPARE(m_ui.jobEnds.size(), 2);
    QVERIFY(m_ui.jobEnds.at(1).end.kind == JobKind::Restore);
    QVERIFY(m_ui.jobEnds.at(1).end.result == JobResult::Completed);
}

// Files that are unchecked in an opened column are left out, while folders still checked beside
// them are copied with their contents. Of the 13 files of a full backup, x.wav and the two in BOOK
// drop out, which leaves 10.
void TestBackupJob::selectedFolderWithOneFileUnchecked()
{
    const BrowserSelection selection = Browse(Direction::Backup, false, [](FolderBrowser &b) {
        b.itemClick(1, 4); // REC (after root.wav, BOOK, MARK, MEMO)
        b.itemClick(2, 1); // A (after r.wav)
        // Confirms that row 0 of A's column is the file the next line unchecks.
        QCOMPARE(b.column(3)->items().at(0).text, QStringLiteral("x.wav"));
        b.setChecked(3, 0, false);
        b.setChecked(1, 1, false); // BOOK
    });
    BackupJob job(m_ui);
    QCOMPARE(Run(job, Direction::Backup, selection, false), BackupJob::Outcome::Completed);
    QCOMPARE(Files(m_backup),
             QStringList({"MARK/SB0001.lab", "MARK/SB0001.mp3", "MEMO/00000.memo",
                          "MEMO/00001.memo", "REC/A/A001/00001.WAV", "REC/A/A001/00002.mp3",
                          "REC/A/A001/notes.txt", "REC/B/y.wav", "REC/r.wav", "root.wav"}));
    // Copy order: column 1's files, then its folders; shown contents in list order.
    QCOMPARE(job.copied().first(), QStringLiteral("/root.wav"));
    // These two are neighbours just because x.wav is unchecked: REC lists r.wav and then A, and in
    // A x.wav would come before A001.
    QCOMPARE(job.copied().indexOf("/REC/r.wav") + 1, job.copied().indexOf("/REC/A/A001/00001.WAV"));
}

// Covers two ways in which a folder's contents are not shown to the user: checked but not clicked,
// and clicked with an empty column below it. In both the check mark stands for everything under
// the folder that passes the filter.
void TestBackupJob::checkedUnselectedFolderIsCopiedWhole()
{
    const BrowserSelection selection = Browse(Direction::Backup, false, [](FolderBrowser &b) {
        // Clears the check marks first, so MEMO is the one entry left to copy.
        b.setSelectAll(false);
        b.setChecked(1, 3, true); // MEMO, not selected
    });
    BackupJob job(m_ui);
    QCOMPARE(Run(job, Direction::Backup, selection, false), BackupJob::Outcome::Completed);
    QCOMPARE(Files(m_backup), QStringList({"MEMO/00000.memo", "MEMO/00001.memo"}));

    // A selected folder whose column shows nothing below it is copied whole.
    QDir(m_backup).removeRecursively();
    // The filter is on this time, which changes what "whole" yields. The rows of column 1 are the
    // same as before, with REC still at row 4.
    const BrowserSelection shown = Browse(Direction::Backup, true, [](FolderBrowser &b) {
        b.setChecked(1, 0, false); // root.wav
        b.itemClick(1, 4);         // REC
        b.itemClick(2, 1);         // A
        b.setChecked(2, 0, false); // r.wav
        b.setChecked(2, 2, false); // B
        b.itemClick(3, 1);         // A001, with nothing below it in column 4
    });
    QCOMPARE(Run(job, Direction::Backup, shown, true), BackupJob::Outcome::Completed);
    // A001 gives 00001.WAV but not 00002.mp3, since the recordings filter still applies inside it.
    // BOOK, MARK and MEMO stayed checked and add nothing, as they hold no wav file.
    QCOMPARE(Files(m_backup), QStringList({"REC/A/A001/00001.WAV", "REC/A/x.wav"}));
}

// A backup adds and replaces but does not mirror: a file that exists only in the backup folder has
// to survive both runs.
void TestBackupJob::secondRunOverwritesAndNothingIsDeleted()
{
    QVERIFY(TestPens::WriteFile(m_backup + "/REC/only-here.wav", "keep"));
    BackupJob job(m_ui);
    // One selection serves both runs. It was made before r.wav changed, so the second run must
    // read the file's content afresh.
    const BrowserSelection all = WholeRootSelection(Direction::Backup, m_pen, true);
    QCOMPARE(Run(job, Direction::Backup, all, true), BackupJob::Outcome::Completed);
    QVERIFY(TestPens::WriteFile(m_pen + "REC/r.wav", "changed"));
    // The number of dialogs so far, so that the loop below looks at those of the second run alone.
    const int questions = int(m_ui.dialogs.size());
    QCOMPARE(Run(job, Direction::Backup, all, true), BackupJob::Outcome::Completed);
    QCOMPARE(TestPens::ReadFile(m_backup + "/REC/r.wav"), QByteArray("changed"));
    QCOMPARE(TestPens::ReadFile(m_backup + "/REC/only-here.wav"), QByteArray("keep"));
    // Existing files are replaced without asking; an OkCancel dialog here would mean the user was
    // questioned.
    for (qsizetype i = questions; i < m_ui.dialogs.size(); ++i)
        QVERIFY(m_ui.dialogs.at(i).kind != Interaction::OkCancel);
    // No temporary file is left behind.
    QVERIFY(!Files(m_backup).join(' ').contains(".part"));
}

// Provokes one failure for a file and one for a folder in the same run, then checks that signal,
// failed() list and closing message agree on them.
void TestBackupJob::failedCopiesAreReportedAndSkipped()
{
    // A folder stands where one target file goes, and a checked folder vanished
    // after the page listed it.
    QVERIFY(QDir().mkpath(m_backup + "/REC/A/x.wav"));
    BrowserSelection selection = WholeRootSelection(Direction::Backup, m_pen, true);
    // Added to the first column by hand, because WholeRootSelection() lists what the pen really
    // has.
    selection[0].items.append({"GONE", FolderItem, true});
    BackupJob job(m_ui);
    QStringList reported;
    connect(&job, &BackupJob::copyFailed, this,
            [&](const QString &relative, const QString &reason) {
                QVERIFY(!reason.isEmpty());
                reported << relative;
            });
    QCOMPARE(Run(job, Direction::Backup, selection, true),
             BackupJob::Outcome::CompletedWithFailures);
    // GONE is last in the column yet reported first, ahead of the file that could not be written.
    // The slash at its end marks it as a folder.
    QCOMPARE(reported, QStringList({"/GONE/", "/REC/A/x.wav"}));
    QCOMPARE(job.failed(), reported);
    // The files after the failed one were still copied.
    QVERIFY(QFile::exists(m_backup + "/REC/B/y.wav"));
    QVERIFY(QFile::exists(m_backup + "/REC/A/A001/00001.WAV"));
    // Five recordings are on the pen and x.wav is the one that failed.
    QCOMPARE(job.copied().size(), 4);
    const ScriptedInteraction::Dialog last = m_ui.dialogs.last();
    QCOMPARE(last.kind, Interaction::Information);
    QCOMPARE(last.message,
             QStringLiteral("資料備份完成\n以下 2 個項目無法複製：\n/GONE/\n/REC/A/x.wav"));
    // A run with failures still counts as finished, so the sound plays once; the difference shows
    // in the outcome and in JobResult::Incomplete.
    QCOMPARE(m_sounds, 1);
    QCOMPARE(m_ui.jobEnds.size(), 1);
    QVERIFY(m_ui.jobEnds.at(0).end.result == JobResult::Incomplete);
}

// No pen at all has a message for each direction. A pen that is not the one the page was opened
// with shares one message in both.
void TestBackupJob::penMustStillBeThere_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<int>("attached"); // 0 none, 1 the page's pen without its marker, 2 another pen
    QTest::addColumn<QString>("message");
    QTest::newRow("backup, no pen")
        << Direction::Backup << 0 << QStringLiteral("未偵測到多功能點讀筆無法進行備份");
    QTest::newRow("restore, no pen")
        << Direction::Restore << 0 << QStringLiteral("未偵測到多功能點讀筆無法進行回復");
    QTest::newRow("restore, marker gone")
        << Direction::Restore << 1 << QStringLiteral("找不到開啟此頁時的點讀筆");
    QTest::newRow("backup, another pen")
        << Direction::Backup << 2 << QStringLiteral("找不到開啟此頁時的點讀筆");
}

// The pen changes between choosing and starting. The job must notice before it shows progress,
// copies or creates anything.
void TestBackupJob::penMustStillBeThere()
{
    QFETCH(Direction, direction);
    QFETCH(int, attached);
    QFETCH(QString, message);
    const QString other = TestPens::MakePen(m_tmp->filePath("other"));
    QVERIFY(TestPens::WriteFile(m_backup + "/REC/r.wav", "backup"));
    // Taken while the pen is still complete, since the lines below remove parts of it.
    const BrowserSelection selection =
        WholeRootSelection(direction, direction == Direction::Backup ? m_pen : m_backup, true);
    if (attached == 1)
        QVERIFY(QFile::remove(m_pen + "BOOK/OPEN.GMP"));
    QDir(m_pen + "REC").removeRecursively();

    BackupJob job(m_ui);
    // Decides what the job sees as attached, while Run() still names m_pen as the pen to use. In
    // case 1 the list does contain m_pen, so the missing marker file is all that can stop the job.
    job.findPens = [&] {
        return attached == 0   ? QStringList()
               : attached == 1 ? QStringList{m_pen}
                               : QStringList{other};
    };
    QCOMPARE(Run(job, direction, selection, true), BackupJob::Outcome::PenMissing);
    // One dialog in total means that no progress message came before the notice.
    QCOMPARE(m_ui.dialogs.size(), 1);
    QCOMPARE(m_ui.dialogs.first().kind, Interaction::Information);
    QVERIFY2(m_ui.dialogs.first().message.startsWith(message),
             qPrintable(m_ui.dialogs.first().message));
    QVERIFY(job.copied().isEmpty());
    QCOMPARE(m_sounds, 0);
    // Nothing was created on either side.
    QVERIFY(!QFile::exists(m_pen + "REC"));
    QCOMPARE(Files(m_backup), QStringList{"REC/r.wav"});
}

// The pen disappears after the first of three files. That file counts as copied, and the other two
// must fail one by one instead of ending the run.
void TestBackupJob::penPulledOutDuringRestore()
{
    for (const char *file : {"REC/a.wav", "REC/b.wav", "REC/c.wav"})
        QVERIFY(TestPens::WriteFile(m_backup + "/" + file, "backup"));
    const QString mount = m_tmp->filePath("media/QUPO/");
    // QDir::rename() does not create missing parent folders.
    QVERIFY(QDir().mkpath(m_tmp->filePath("media")));
    QVERIFY(QDir().rename(m_pen, mount));
    BackupJob job(m_ui);
    job.findPens = [&] { return QStringList{mount}; };
    // The system removes the mount folder once the pen is pulled out.
    connect(&job, &BackupJob::fileCopied, this, [&] { QDir(mount).removeRecursively(); });
    QCOMPARE(Run(job, Direction::Restore, WholeRootSelection(Direction::Restore, m_backup, true),
                 true, mount),
             BackupJob::Outcome::CompletedWithFailures);
    QCOMPARE(job.copied(), QStringList{"/REC/a.wav"});
    QCOMPARE(job.failed(), QStringList({"/REC/b.wav", "/REC/c.wav"}));
    // The job must not make the mount folder again. Files written there would land on the
    // computer's own disk and look like a successful restore.
    QVERIFY(!QFileInfo::exists(mount));
    QVERIFY(m_ui.dialogs.last().message.startsWith("資料回復完成\n以下 2 個項目無法複製："));
}

void TestBackupJob::fullTargetKeepsWhatWasThere_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup folder full")
        << Direction::Backup << QStringLiteral("資料備份完成\n以下 1 個項目無法複製：\n/REC/r.wav");
    QTest::newRow("pen full") << Direction::Restore
                              << QStringLiteral(
                                     "資料回復完成\n以下 1 個項目無法複製：\n/REC/r.wav");
}

// One file is too big for the target, in either direction. The old copy there must stay intact,
// which rules out writing straight over it.
void TestBackupJob::fullTargetKeepsWhatWasThere()
{
    QFETCH(Direction, direction);
    QFETCH(QString, message);
    const bool backup = direction == Direction::Backup;
    const QString source = backup ? m_pen : m_backup;
    const QString target = backup ? m_backup : m_pen;
    for (const char *file : {"REC/a.wav", "REC/B/b.wav"})
        QVERIFY(TestPens::WriteFile(source + "/" + file, "small"));
    // 256 KB against the 64 KB limit set further down. It has to be written here, before the limit
    // applies to this test's own writes too.
    QVERIFY(TestPens::WriteFile(source + "/REC/r.wav", QByteArray(256 * 1024, 'N')));
    QVERIFY(TestPens::WriteFile(target + "/REC/r.wav", "old"));
    const QStringList before = Files(target);
    const BrowserSelection selection = WholeRootSelection(direction, source, true);
    BackupJob job(m_ui);
    // Declared outside the block so that it can be checked after the limit has been lifted.
    BackupJob::Outcome outcome;
    {
        // In force until the block closes. The files of a few bytes stay far below it.
        const FileSizeLimit full(64 * 1024);
        QVERIFY(full.active());
        outcome = Run(job, direction, selection, true);
    }
    QCOMPARE(outcome, BackupJob::Outcome::CompletedWithFailures);
    QCOMPARE(job.failed(), QStringList{"/REC/r.wav"});
    QCOMPARE(m_ui.dialogs.last().message, message);
    QCOMPARE(TestPens::ReadFile(target + "/REC/r.wav"), QByteArray("old"));
    QCOMPARE(TestPens::ReadFile(target + "/REC/B/b.wav"), QByteArray("small"));
    // Nothing beside the copied files: no temporary is left behind.
    QStringList expected = before;
    // Paths in copied() start with "/", those from Files() do not; mid(1) turns "/REC/a.wav" into
    // "REC/a.wav".
    for (const QString &copied : job.copied())
        expected << copied.mid(1);
    // A file that was there before and was copied again would be in both lists, but on disk it
    // exists once.
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(Files(target), expected);
}

// The counterpart of a pulled pen: here the source vanishes, and the pen must end up with exactly
// one file more than before.
void TestBackupJob::backupFolderRemovedDuringRestore()
{
    for (const char *file : {"REC/a.wav", "REC/b.wav", "REC/c.wav"})
        QVERIFY(TestPens::WriteFile(m_backup + "/" + file, "backup"));
    const QStringList penBefore = Files(m_pen);
    BackupJob job(m_ui);
    // The drive holding the backup folder goes away after the first file.
    connect(&job, &BackupJob::fileCopied, this, [&] { QDir(m_backup).removeRecursively(); });
    QCOMPARE(
        Run(job, Direction::Restore, WholeRootSelection(Direction::Restore, m_backup, true), true),
        BackupJob::Outcome::CompletedWithFailures);
    QCOMPARE(job.copied(), QStringList{"/REC/a.wav"});
    QCOMPARE(job.failed(), QStringList({"/REC/b.wav", "/REC/c.wav"}));
    QCOMPARE(m_ui.dialogs.last().message,
             QStringLiteral("資料回復完成\n以下 2 個項目無法複製：\n/REC/b.wav\n/REC/c.wav"));
    QStringList expected = penBefore + QStringList{"REC/a.wav"};
    expected.sort();
    QCOMPARE(Files(m_pen), expected);
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/a.wav"), QByteArray("backup"));
    // The restore reads from this folder and must not bring it back as an empty one.
    QVERIFY(!QFileInfo::exists(m_backup));
}

// With "moved" the opened folder lives on under another name; with "removed" it is gone
// altogether.
void TestBackupJob::folderSwappedForALinkMidJob_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<bool>("removed"); // removed first, else moved aside
    QTest::newRow("restore, folder moved") << Direction::Restore << false;
    QTest::newRow("restore, folder removed") << Direction::Restore << true;
    QTest::newRow("backup, folder moved") << Direction::Backup << false;
}

// Files must not follow a path that now leads somewhere else. After the swap, C001 is a link to
// `outside`, and a job that opened its targets by full path would write 1.wav and 2.wav there.
void TestBackupJob::folderSwappedForALinkMidJob()
{
    QFETCH(Direction, direction);
    QFETCH(bool, removed);
    const bool backup = direction == Direction::Backup;
    const QString source = backup ? m_pen : m_backup + "/";
    const QString target = backup ? m_backup + "/" : m_pen;
    for (const char *file : {"REC/A/a.wav", "REC/C/C001/1.wav", "REC/C/C001/2.wav", "REC/D/d.wav"})
        QVERIFY(TestPens::WriteFile(source + file, "source"));
    QVERIFY(QDir().mkpath(target + "REC/C/C001"));
    // Cleaned in the same way as the hook's argument, so a trailing slash on either side does not
    // spoil the comparison.
    const QString swapped = QDir::cleanPath(target + "REC/C/C001");
    const QString outside = m_tmp->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    // Another process swaps the folder for a link once the job has opened it.
    int swaps = 0;
    // Called for each folder that is opened, so other folders must pass through. The counter is
    // touched only when the path matches: the first time it goes from 0 to 1 and the swap happens,
    // and a second opening would make it 2.
    PenFiles::SetFolderOpenedHook([&](const QString &folder) {
        if (QDir::cleanPath(folder) != swapped || swaps++ > 0)
            return;
        QVERIFY(removed ? QDir(swapped).removeRecursively()
                        : QDir().rename(swapped, swapped + ".moved"));
        // Creates the link at `swapped`, pointing to `outside`. The folder had to leave that name
        // first.
        QVERIFY(QFile::link(outside, swapped));
    });
    // The hook is global and refers to local variables. A failed check returns from the test
    // early, and the guard removes the hook on that way out as well.
    const auto unhook = qScopeGuard([] { PenFiles::SetFolderOpenedHook({}); });
    BackupJob job(m_ui);
    const BrowserSelection selection =
        WholeRootSelection(direction, backup ? m_pen : m_backup, true);
    QCOMPARE(Run(job, direction, selection, true), BackupJob::Outcome::CompletedWithFailures);
    // Shows that the swap took place and that C001 was opened just once for its two files.
    QCOMPARE(swaps, 1);
    // Nothing was written through the link.
    QCOMPARE(Files(outside), QStringList());
    // Both files of the swapped folder fail, named; the others are copied.
    QCOMPARE(job.failed(), QStringList({"/REC/C/C001/1.wav", "/REC/C/C001/2.wav"}));
    QVERIFY(job.copied().contains("/REC/A/a.wav"));
    QVERIFY(job.copied().contains("/REC/D/d.wav"));
    QCOMPARE(TestPens::ReadFile(target + "REC/D/d.wav"), QByteArray("source"));
    QVERIFY2(m_ui.dialogs.last().message.contains(
                 "以下 2 個項目無法複製：\n/REC/C/C001/1.wav\n/REC/C/C001/2.wav"),
             qPrintable(m_ui.dialogs.last().message));
    // Nothing may stay behind in the folder that was moved aside either, finished or temporary.
    if (!removed)
        QCOMPARE(Files(swapped + ".moved"), QStringList());
}

// A pen held by another lock gives the same outcome as a missing one, PenMissing, but the message
// names the pen and speaks of another job.
void TestBackupJob::penBusyWithAnotherJob()
{
    QVERIFY(TestPens::WriteFile(m_backup + "/REC/r.wav", "backup"));
    // Another job (another process as well) holds the pen.
    PenLock other;
    QString error;
    QVERIFY2(other.take({m_pen}, &error), qPrintable(error));
    BackupJob job(m_ui);
    const BrowserSelection selection = WholeRootSelection(Direction::Restore, m_backup, true);
    QCOMPARE(Run(job, Direction::Restore, selection, true), BackupJob::Outcome::PenMissing);
    QVERIFY(job.copied().isEmpty());
    QCOMPARE(m_ui.dialogs.last().kind, Interaction::Information);
    QVERIFY2(m_ui.dialogs.last().message.contains(m_pen) &&
                 m_ui.dialogs.last().message.contains("另一個工作"),
             qPrintable(m_ui.dialogs.last().message));
    // Still the content from init(), so the refused run did not touch the file.
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/r.wav"), QByteArray("pen:REC/r.wav"));
    // Once the other job has ended, the restore runs; it lets the pen go at its end.
    other.release();
    // The same job object and selection work after the refusal; nothing of the failed attempt is
    // in the way.
    QCOMPARE(Run(job, Direction::Restore, selection, true), BackupJob::Outcome::Completed);
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/r.wav"), QByteArray("backup"));
    // Taking the lock again succeeds only if the finished restore has released it.
    QVERIFY2(other.take({m_pen}, &error), qPrintable(error));
}

// The page's pen is second in the list, so a job that simply took the first one would be caught.
// With more than one pen attached, both the first and the last message must say which is in use.
void TestBackupJob::severalPensNameTheOneUsed()
{
    const QString second = TestPens::MakePen(m_tmp->filePath("second"));
    BackupJob job(m_ui);
    job.findPens = [&] { return QStringList{second, m_pen}; };
    QCOMPARE(Run(job, Direction::Backup, WholeRootSelection(Direction::Backup, m_pen, true), true),
             BackupJob::Outcome::Completed);
    QCOMPARE(m_ui.dialogs.last().message, "資料備份完成\n使用的點讀筆：" + m_pen);
    QVERIFY(m_ui.dialogs.first().message.endsWith(m_pen));
    // The five recordings of m_pen, as in the first row of fullCopies.
    QCOMPARE(Files(m_backup).size(), 5);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// below it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestBackupJob)
#include "TestBackupJob.moc"
