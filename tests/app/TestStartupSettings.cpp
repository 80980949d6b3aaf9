/*
 * Checks what the program settles at its start: the backup folder and auto-backup switch read from
 * dir.ini, the private working folder of the run, and the system's temporary folder.
 * BackupFolder::LoadAtStart takes the path of dir.ini and a default folder, and falls back to that
 * default whenever the file gives no usable folder. The tests keep their files below a
 * QTemporaryDir, so the user's own settings are not touched; the environment variables changed by
 * the last test are put back there.
 */
#include "app/AppFolders.h"
#include "app/WorkingFolder.h"
#include "backup/BackupFolder.h"
#include "support/TestPens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestStartupSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void normalise_data();
    void normalise();
    void dirIniLine_data();
    void dirIniLine();
    void missingDirIniIsCreatedWithDefault();
    void existingDirIniIsReadNotRewritten();
    void emptyFolderFallsBackToDefault();
    void backupFolderOnAPenFallsBack();
    void dirIniThatIsNoSettingFallsBack_data();
    void dirIniThatIsNoSettingFallsBack();
    void writeRoundTrip();
    void workingFolderIsPrivateAndRemoved();
    void folderOfAKilledRunIsRemovedAtStart();
    void tempFolderFollowsEnvironmentOrder();
};

void TestStartupSettings::normalise_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The last component decides: if it contains "qupobackup" in upper or lower case the path is
    // kept, otherwise "/QUPOBackup" is added. A slash at the end is cut first.
    QTest::newRow("plain folder gets suffix") << "/Users/a/Backups"
                                              << "/Users/a/Backups/QUPOBackup";
    QTest::newRow("one trailing slash removed") << "/Users/a/Backups/"
                                                << "/Users/a/Backups/QUPOBackup";
    QTest::newRow("contains qupobackup") << "/Volumes/Disk/myqupobackup"
                                         << "/Volumes/Disk/myqupobackup";
    QTest::newRow("upper case kept, slash cut") << "/Users/a/QUPOBACKUP/"
                                                << "/Users/a/QUPOBACKUP";
    // The parent's name does not count: "inner" lacks the word, so a second QUPOBackup is added
    // below it.
    QTest::newRow("only last component counts") << "/x/QUPOBackup/inner"
                                                << "/x/QUPOBackup/inner/QUPOBackup";
    QTest::newRow("with number") << "/Volumes/USB/QupoBackup2021"
                                 << "/Volumes/USB/QupoBackup2021";
}

void TestStartupSettings::normalise()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(BackupFolder::Normalise(path), expected);
}

void TestStartupSettings::dirIniLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("autoBackup");
    // A line ends in "=0" when auto backup is off and has no ending when it is on. What is left
    // after cutting "=0" is normalised: "/Users/a/Backups/" becomes "/Users/a/Backups/QUPOBackup".
    QTest::newRow("off") << "/Users/a/Backups/=0"
                         << "/Users/a/Backups/QUPOBackup" << false;
    QTest::newRow("on, kept") << "/Volumes/Disk/myqupobackup"
                              << "/Volumes/Disk/myqupobackup" << true;
    QTest::newRow("on, slash") << "/Users/a/QUPOBACKUP/"
                               << "/Users/a/QUPOBACKUP" << true;
    QTest::newRow("chinese folder") << "/home/小明/備份=0"
                                    << "/home/小明/備份/QUPOBackup" << false;
    // An empty dir tells the caller to use the default; the switch still counts.
    QTest::newRow("only =0") << "=0"
                             << "" << false;
    // Relative to where the program was started: no folder, so the default.
    QTest::newRow("relative") << "Backups=0"
                              << "" << false;
    // Folder and switch are judged apart: the refused folder comes back empty, while the missing
    // "=0" still means auto backup is on.
    QTest::newRow("relative with dots") << "./QUPOBackup"
                                        << "" << true;
    QTest::newRow("home sign") << "~/Backups"
                               << "" << true;
}

void TestStartupSettings::dirIniLine()
{
    QFETCH(QString, line);
    QFETCH(QString, dir);
    QFETCH(bool, autoBackup);
    const BackupFolder::Choice choice = BackupFolder::ParseDirIniLine(line);
    QCOMPARE(choice.dir, dir);
    QCOMPARE(choice.autoBackup, autoBackup);
}

void TestStartupSettings::missingDirIniIsCreatedWithDefault()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("QUPO/dir.ini"));
    // Only the folder of dir.ini is made here; the tree below Documents is left to LoadAtStart and
    // checked further down.
    QDir().mkpath(tmp.filePath(QStringLiteral("QUPO")));
    const QString def = tmp.filePath(QStringLiteral("Documents/QUPO/QUPOBackup"));
    const BackupFolder::Choice choice = BackupFolder::LoadAtStart(ini, def);
    QCOMPARE(choice.dir, def);
    QVERIFY(choice.autoBackup);
    QVERIFY(QFileInfo(def).isDir());
    // The new file holds the default folder without "=0", since auto backup starts switched on.
    QCOMPARE(TestPens::ReadFile(ini), def.toUtf8() + '\n');
}

void TestStartupSettings::existingDirIniIsReadNotRewritten()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("dir.ini"));
    // Covers several rules at once: the slash at the end, the "=0", a CR before the line break,
    // and a second line that must not matter.
    const QByteArray content =
        tmp.filePath(QStringLiteral("Backups/")).toUtf8() + "=0\r\nignored\n";
    QVERIFY(TestPens::WriteFile(ini, content));
    const BackupFolder::Choice choice =
        BackupFolder::LoadAtStart(ini, tmp.filePath(QStringLiteral("default")));
    QCOMPARE(choice.dir, tmp.filePath(QStringLiteral("Backups/QUPOBackup")));
    QVERIFY(!choice.autoBackup);
    QVERIFY(QFileInfo(choice.dir).isDir());
    // Byte for byte the same: the normalised folder is used for the run but not written back.
    QCOMPARE(TestPens::ReadFile(ini), content);
}

void TestStartupSettings::emptyFolderFallsBackToDefault()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("dir.ini"));
    QVERIFY(TestPens::WriteFile(ini, "=0\n"));
    const QString def = tmp.filePath(QStringLiteral("QUPOBackup"));
    const BackupFolder::Choice choice = BackupFolder::LoadAtStart(ini, def);
    QCOMPARE(choice.dir, def);
    // The default folder replaces only the missing folder; the "=0" that was read stays in force.
    QVERIFY(!choice.autoBackup);
}

void TestStartupSettings::backupFolderOnAPenFallsBack()
{
    QTemporaryDir tmp;
    // MakePen gives a path that ends in a slash, so names are appended to it directly.
    const QString pen = TestPens::MakePen(tmp.filePath(QStringLiteral("pen")));
    const QString ini = tmp.filePath(QStringLiteral("dir.ini"));
    const QString def = tmp.filePath(QStringLiteral("home/QUPOBackup"));
    // Below a folder holding the pen's marker, however deep and whether it exists yet.
    for (const QString &onPen : {pen + "QUPOBackup", pen + "REC/A/new/QUPOBackup"}) {
        QVERIFY(TestPens::WriteFile(ini, (onPen + "=0\n").toUtf8()));
        const BackupFolder::Choice choice = BackupFolder::LoadAtStart(ini, def);
        QCOMPARE(choice.dir, def);
        QVERIFY(!choice.autoBackup);
        // The refusal has to come before the folder is created, or a start would leave an empty
        // folder on the pen.
        QVERIFY(!QFileInfo::exists(onPen));
    }
    // A folder that holds the marker itself (a full backup copies it) is no pen.
    const QString backup = tmp.filePath(QStringLiteral("mine/QUPOBackup"));
    // BOOK/OPEN.GMP is the marker that makes a folder a pen. Looking for it in the chosen folder
    // itself, not just above it, would turn away a backup made from a whole pen.
    QVERIFY(TestPens::WriteFile(backup + "/BOOK/OPEN.GMP", "GMP"));
    QVERIFY(TestPens::WriteFile(ini, (backup + "\n").toUtf8()));
    QCOMPARE(BackupFolder::LoadAtStart(ini, def).dir, backup);
    // Around the attached pens: the pen itself, below it, or holding it.
    for (const QString &dir : {pen, pen + "X/QUPOBackup", tmp.path()})
        QVERIFY2(BackupFolder::IsOnOrAroundPen(dir, {pen}), qPrintable(dir));
    // A neighbour whose name merely begins like the pen's is not on it.
    QVERIFY(!BackupFolder::IsOnOrAroundPen(tmp.filePath(QStringLiteral("pen2")), {pen}));
}

void TestStartupSettings::dirIniThatIsNoSettingFallsBack_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("read"); // the folder in it is taken
    // The limit is 4096 bytes for the first line, its line break not counted; the second line in
    // the file plays no part in it.
    QTest::newRow("a line of 4096 bytes") << "4096" << true;
    QTest::newRow("a line of 4097 bytes") << "4097" << false;
    QTest::newRow("one line of 32 MiB") << "32 MiB" << false;
    // The target holds a good line, so the fallback here is due to the link alone.
    QTest::newRow("a link to a good dir.ini") << "link" << false;
    QTest::newRow("a folder") << "folder" << false;
}

void TestStartupSettings::dirIniThatIsNoSettingFallsBack()
{
    QFETCH(QString, what);
    QFETCH(bool, read);
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("dir.ini"));
    const QString def = tmp.filePath(QStringLiteral("default/QUPOBackup"));
    // An absolute folder padded to the line's length with "/." and "/", which
    // name the same folder.
    const QString folder = tmp.filePath(QStringLiteral("mine/QUPOBackup"));
    // Builds a first line of exactly `bytes` bytes. With a base of 7 bytes and the 13-byte tail,
    // line(27) has 7 bytes to fill: three times "/." makes 6, and the odd byte is one more "/".
    // `bytes` must not be less than base and tail together.
    const auto line = [&](qsizetype bytes) {
        const QByteArray base = tmp.filePath(QStringLiteral("mine")).toUtf8();
        const QByteArray tail = "/QUPOBackup=0";
        const qsizetype pad = bytes - base.size() - tail.size();
        return base + QByteArray("/.").repeated(pad / 2) + QByteArray(pad % 2, '/') + tail;
    };
    if (what == QLatin1String("link")) {
        QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("real.ini")), line(100) + '\n'));
        QVERIFY(QFile::link(tmp.filePath(QStringLiteral("real.ini")), ini));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(ini));
    } else {
        // 32 << 20 is 33554432 bytes; the other rows carry their length as a number in `what`.
        const qsizetype bytes = what == QLatin1String("32 MiB") ? 32 << 20 : what.toLongLong();
        QVERIFY(TestPens::WriteFile(ini, line(bytes) + "\nsecond line\n"));
    }
    const BackupFolder::Choice choice = BackupFolder::LoadAtStart(ini, def);
    // cleanPath takes the padding out again, so the padded path can be compared with the plain
    // folder.
    QCOMPARE(QDir::cleanPath(choice.dir), read ? folder : def);
    // Nothing read: auto backup stays on; dir.ini is left as it is.
    QCOMPARE(choice.autoBackup, !read);
    // exists() looks at a link's target, so isSymLink() is asked as well to cover the link itself.
    QVERIFY(QFileInfo(ini).exists() || QFileInfo(ini).isSymLink());
    // ReadSaved applies the same limits as LoadAtStart; the two must not disagree about the
    // folder.
    QCOMPARE(BackupFolder::ReadSaved(ini, def).dir, choice.dir);
}

void TestStartupSettings::writeRoundTrip()
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("dir.ini"));
    BackupFolder::WriteDirIni(ini, QStringLiteral("/a/QUPOBackup"), false);
    QCOMPARE(TestPens::ReadFile(ini), QByteArray("/a/QUPOBackup=0\n"));
    // The second write is one byte pair shorter than the first, so this also shows that the file
    // is replaced whole, with nothing of the old line left.
    BackupFolder::WriteDirIni(ini, QStringLiteral("/a/QUPOBackup"), true);
    QCOMPARE(TestPens::ReadFile(ini), QByteArray("/a/QUPOBackup\n"));
    // A folder that cannot be written is swallowed.
    BackupFolder::WriteDirIni(tmp.filePath(QStringLiteral("missing/dir.ini")), QStringLiteral("/x"),
                              true);
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("missing/dir.ini"))));
}

void TestStartupSettings::workingFolderIsPrivateAndRemoved()
{
    QTemporaryDir tmp;
    WorkingFolder first;
    WorkingFolder second;
    QString error;
    QVERIFY(first.create(tmp.path(), &error));
    QVERIFY(second.create(tmp.path(), &error));
    // Two folders under the same parent must differ, because two runs may share one temporary
    // folder.
    QVERIFY(first.root() != second.root());
    // The slash at the end is part of the contract: names are added to root() directly, as in the
    // loop below.
    QVERIFY(first.root().endsWith(QLatin1Char('/')));
    for (const char *sub : {"tracks", "download", "db"})
        QVERIFY(QFileInfo(first.root() + QLatin1String(sub)).isDir());
    // The result must be empty: neither group nor others may read the folder.
    QCOMPARE(QFileInfo(first.root()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QVERIFY(TestPens::WriteFile(first.debugLog(), "x"));
    const QString root = first.root();
    // The log file written above is in it, so removal has to take the contents too, and it must
    // leave the second folder alone.
    first.remove();
    QVERIFY(!QFileInfo::exists(root));
    QVERIFY(QFileInfo::exists(second.root()));

    WorkingFolder broken;
    // A missing parent is not created; the call fails and says why in `error`.
    QVERIFY(!broken.create(tmp.filePath(QStringLiteral("no/such/parent")), &error));
    QVERIFY(!error.isEmpty());
}

void TestStartupSettings::folderOfAKilledRunIsRemovedAtStart()
{
    QTemporaryDir tmp;
    QProcess ended;
    // The shell prints its own process id and ends. Once waitForFinished has returned, that id
    // belongs to a process that is gone, as after a killed run.
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const qint64 gonePid = ended.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(gonePid > 0);
    // Makes a leftover folder with a file one level down, so removing it has to be recursive. A
    // null `owner`, as opposed to an empty one, means that no owner file is written.
    const auto makeFolder = [&](const QString &name, const QByteArray &owner) {
        const QString folder = tmp.filePath(name);
        QVERIFY(TestPens::WriteFile(folder + QStringLiteral("/freac-tmp/1.mp3"), "staged audio"));
        if (!owner.isNull())
            QVERIFY(TestPens::WriteFile(folder + QLatin1Char('/') + WorkingFolder::OwnerFileName(),
                                        owner));
    };
    makeFolder(QStringLiteral("qupo-gone01"), QByteArray::number(gonePid) + '\n');
    // The test's parent is used as the living owner: it is a running process other than the one
    // that calls create().
    makeFolder(QStringLiteral("qupo-alive1"), QByteArray::number(::getppid()) + '\n');
    makeFolder(QStringLiteral("qupo-nopid1"), QByteArray());
    makeFolder(QStringLiteral("other-gone1"), QByteArray::number(gonePid) + '\n');

    WorkingFolder folder;
    QString error;
    // create() does the cleaning: leftovers in the parent folder are removed as part of making the
    // new one.
    QVERIFY2(folder.create(tmp.path(), &error), qPrintable(error));
    QCOMPARE(TestPens::ReadFile(folder.root() + WorkingFolder::OwnerFileName()).trimmed(),
             QByteArray::number(QCoreApplication::applicationPid()));
    QStringList left = QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The slash at the end is cut first, because QFileInfo::fileName() is empty for a path that
    // ends in one. The run's own folder then leaves the list.
    left.removeOne(QFileInfo(folder.root().chopped(1)).fileName());
    // Only the folder whose owner is gone goes; a living owner's, one without an
    // owner file and a folder not of our naming stay.
    QCOMPARE(left, (QStringList{"other-gone1", "qupo-alive1", "qupo-nopid1"}));
    folder.remove();
}

void TestStartupSettings::tempFolderFollowsEnvironmentOrder()
{
    // The environment belongs to the whole process, so the values are kept and put back at the
    // end. The order must match `names` below, which is walked with the same index.
    const QByteArray saved[] = {qgetenv("TMP"), qgetenv("TMPDIR"), qgetenv("TEMP")};
    qunsetenv("TMP");
    qunsetenv("TMPDIR");
    qunsetenv("TEMP");
    QCOMPARE(AppFolders::SystemTempFolder(), QStringLiteral("/tmp"));
    // The variables are set from the weakest to the strongest, so each new one has to win over
    // those already there: TEMP, then TMPDIR, then TMP. The slash at the end of "/b/" is dropped.
    qputenv("TEMP", "/c");
    QCOMPARE(AppFolders::SystemTempFolder(), QStringLiteral("/c"));
    qputenv("TMPDIR", "/b/");
    QCOMPARE(AppFolders::SystemTempFolder(), QStringLiteral("/b"));
    qputenv("TMP", "/a");
    QCOMPARE(AppFolders::SystemTempFolder(), QStringLiteral("/a"));
    const char *names[] = {"TMP", "TMPDIR", "TEMP"};
    for (int i = 0; i < 3; ++i) {
        // qgetenv gives empty bytes for a variable that was not set, so an empty value is put back
        // by unsetting it.
        if (saved[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

QTEST_GUILESS_MAIN(TestStartupSettings)
#include "TestStartupSettings.moc"
