/*
 * Drives pen detection from the USB check through the mount table to what the window should show.
 * DetectPen asks the USB probe first, then reads the table, keeps the folders that hold
 * BOOK/OPEN.GMP in QupoPath and, when asked to show the result, reads each pen's firmware version
 * and decides on labels and buttons. Each test gets a fresh temporary folder holding its pens, its
 * mount table and its debug log. Many tests compare the log as well, because it shows which table
 * lines were looked at and why a folder was turned down.
 */
#include "app/AppState.h"
#include "app/DebugLog.h"
#include "device/PenDetection.h"
#include "support/TestPens.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Pen discovery against folders made here, a mount-table file and a replaced USB probe.
class TestDetectPen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no pen, table
    // or log line carries over. The log path has to be set after the folder is made, since the log
    // lies inside it.
    void init();
    void cleanup();
    void usbProbe_data();
    void usbProbe();
    void realLibrary();
    void realMountTable();
    void noPenOnUsb();
    void twoPensInMountOrder();
    void folderWithSpace();
    void vanishedFolder();
    void unreadableMountTable();
    void hostileMountTable_data();
    void hostileMountTable();
    void firmwareFileThatIsNoFile();
    void macListing();
    void quietCheckHidesButtons();
    void display_data();
    void display();
    void simulatedPen();

private:
    // A mountinfo line of a FAT volume at `folder`, escaped the way the kernel does.
    static QString MountInfoLine(int id, const QString &folder, const QString &source);
    void writeTable(const QStringList &lines);
    DeviceSources sources(bool penOnUsb) const;
    // The log's messages without their time stamps.
    QStringList logMessages() const;
    // Makes a pen folder and returns its path without a trailing slash, while QupoPath entries end
    // in one; hence the u'/' added in the comparisons. With no firmware given the file is not
    // written, and the pen's version reads as 000000000.
    QString pen(const QString &name, const QByteArray &firmware = {});

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_table;
    QString m_log;
};

void TestDetectPen::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_table = m_tmp->filePath(QStringLiteral("mountinfo"));
    m_log = m_tmp->filePath(QStringLiteral("debug.log"));
    SetDebugLogPath(m_log);
}

void TestDetectPen::cleanup()
{
    // The log is pointed away before its folder is deleted, so that nothing is logged into a
    // folder that is gone.
    SetDebugLogPath({});
    m_tmp.reset();
}

QString TestDetectPen::MountInfoLine(int id, const QString &folder, const QString &source)
{
    QString escaped = folder;
    escaped.replace(QLatin1Char(' '), QLatin1String("\\040"));
    // The id also serves as minor device number and peer group: 90 gives "90 29 8:90 / ...
    // shared:90 - vfat". Folder and source are filled in by one call, so a percent sign in the
    // folder's name cannot be taken for the place of the source.
    return QStringLiteral(
               "%1 29 8:%1 / %2 rw,nosuid,nodev,relatime shared:%1 - vfat %3 rw,uid=1000")
        .arg(id)
        .arg(escaped, source);
}

void TestDetectPen::writeTable(const QStringList &lines)
{
    // An empty list gives an empty file, not one blank line, so a test can tell "nothing mounted"
    // from a line that does not parse.
    const QString text = lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + u'\n';
    QVERIFY(TestPens::WriteFile(m_table, text.toUtf8()));
}

DeviceSources TestDetectPen::sources(bool penOnUsb) const
{
    DeviceSources sources;
    // Gives the same answer for any vendor and product, so these tests do not depend on the pairs,
    // which usbProbe() checks.
    sources.usbProbe = [penOnUsb](quint16, quint16) { return penOnUsb; };
    sources.mountTable = m_table;
    sources.format = MountTableFormat::MountInfo;
    return sources;
}

QStringList TestDetectPen::logMessages() const
{
    QStringList messages;
    const QString text = QString::fromUtf8(TestPens::ReadFile(m_log));
    // The pattern is as long as the stamp it stands for, 20 characters with the final blank, and
    // only its length is used. A change to the log's time format must be followed here, or the
    // messages come out cut wrongly.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        messages.append(line.mid(QStringLiteral("yyyy/mm/dd hh:nn:ss ").size()));
    return messages;
}

QString TestDetectPen::pen(const QString &name, const QByteArray &firmware)
{
    const QString root = m_tmp->filePath(name);
    TestPens::MakePen(root);
    if (!firmware.isEmpty())
        TestPens::WriteFile(root + QStringLiteral("/MEMO/00000.memo"), firmware);
    return root;
}

void TestDetectPen::usbProbe_data()
{
    QTest::addColumn<bool>("libraryLoaded");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QList<int>>("tried");
    QTest::addColumn<QStringList>("log");
    // The products are tried in a fixed order, 0xFF01 and then 0x3201, and the search stops at the
    // first hit. That is why "tried" has one entry here and two in the next row.
    QTest::newRow("first pair") << true << QList<int>{0xFF01, 0x3201} << true << QList<int>{0xFF01}
                                << QStringList{};
    QTest::newRow("second pair") << true << QList<int>{0x3201} << true << QList<int>{0xFF01, 0x3201}
                                 << QStringList{};
    QTest::newRow("neither") << true << QList<int>{0x1234} << false << QList<int>{0xFF01, 0x3201}
                             << QStringList{"None of the vid/pid pairs found."};
    // Without a library nothing may be asked, so "tried" stays empty although the device is listed
    // as present, and the log names the library and not the missing pairs.
    QTest::newRow("library missing")
        << false << QList<int>{0xFF01} << false << QList<int>{} << QStringList{"libUsbHandle = 0"};
}

void TestDetectPen::usbProbe()
{
    QFETCH(bool, libraryLoaded);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, tried);
    QList<int> asked;
    UsbProbe probe;
    // Otherwise the probe stays an empty function, which is how PenOnUsb is told that the library
    // is not loaded.
    if (libraryLoaded) {
        probe = [&](quint16 vendor, quint16 product) {
            asked.append(product);
            // Product ids count only together with vendor 0x0C45; a call with another vendor would
            // make the rows that expect a hit fail.
            return vendor == 0x0C45 && present.contains(product);
        };
    }
    QTEST(PenOnUsb(probe), "found");
    QCOMPARE(asked, tried);
    QTEST(logMessages(), "log");
}

void TestDetectPen::realLibrary()
{
    // Machines without a USB bus (containers) fail to initialise libusb; both ways
    // the probe must match the library's state and answer without a pen attached.
    const bool started = StartUsbLibrary();
    // The probe is an empty function exactly when the library did not start, so callers can test
    // it like a pointer.
    QCOMPARE(bool(LibUsbProbe()), started);
    if (started)
        QVERIFY(!LibUsbProbe()(0xFFFF, 0xFFFE));
    EndUsbLibrary();
    // After the library has ended the probe must be empty again, and PenOnUsb without an argument,
    // which takes the real probe, answers false and logs the zero handle. The single log entry
    // also shows that starting, probing and ending write nothing.
    QVERIFY(!LibUsbProbe());
    QVERIFY(!PenOnUsb());
    QCOMPARE(logMessages(), QStringList{"libUsbHandle = 0"});
    qInfo() << "libusb usable here:" << started;
}

void TestDetectPen::realMountTable()
{
#ifdef Q_OS_LINUX
    // Without this variable the default sources lead to the system's own table, so the parser
    // meets real lines and not just the tidy ones made here.
    qunsetenv("QUPO_MOUNT_TABLE");
    const std::optional<QStringList> lines = ReadMountTable(DefaultDeviceSources());
    QVERIFY(lines);
    QVERIFY(!lines->isEmpty());
    for (const QString &line : *lines)
        QVERIFY2(ParseMountInfoLine(line), qPrintable(line));
#else
    QSKIP("mountinfo is Linux only");
#endif
}

void TestDetectPen::noPenOnUsb()
{
    const QString root = pen(QStringLiteral("QUPO"));
    // The pen is mounted and has its marker, so only the probe's answer can keep it from being
    // found.
    writeTable({MountInfoLine(90, root, QStringLiteral("/dev/sdb1"))});
    AppState state;
    // A path left from an earlier check must be cleared even though this one stops at the USB
    // step.
    state.Devices.QupoPath = QStringList{QStringLiteral("/stale/")};
    const PenDetection found =
        DetectPen(state.Devices, true, state.Versions.LatestFwVer, sources(false));
    QCOMPARE(found.Count, 0);
    QVERIFY(state.Devices.QupoPath.isEmpty());
    // The mount table is not read at all.
    QCOMPARE(logMessages(), (QStringList{"None of the vid/pid pairs found.", "No QupoPath found"}));
    QCOMPARE(found.Display.FirmwareLabel, QString("QUPO未接上。請接上後重新檢查"));
    // With no pen the button becomes a "check again" button: Tag 0 goes with this caption, Tag 1
    // with the download. Its visibility is left as it was.
    QCOMPARE(found.Display.UpgradeFirmwareBtnCaption, QString("重新檢查"));
    QCOMPARE(found.Display.UpgradeFirmwareBtnTag, 0);
    QCOMPARE(found.Display.UpgradeFirmwareBtn, Visibility::Unchanged);
    QCOMPARE(found.Display.ChargeWarningLabel, Visibility::Hidden);
}

void TestDetectPen::twoPensInMountOrder()
{
    // The bytes are the numbers 1 to 9, each 16 bits with the low byte first, which read as
    // 123456789. The names b-pen and z-pen run against the mount order, so a result sorted by name
    // would fail.
    const QString second =
        pen(QStringLiteral("b-pen"), QByteArray::fromHex("0100020003000400050006000700080009"
                                                         "00"));
    const QString first = pen(QStringLiteral("z-pen"));
    const QString plain = m_tmp->filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(plain));
    const QStringList table{
        QStringLiteral("21 27 0:20 / /proc rw,relatime - proc proc rw"),
        MountInfoLine(91, first, QStringLiteral("/dev/sdc1")),
        MountInfoLine(92, plain, QStringLiteral("/dev/sdd1")),
        // Not from a device: never looked at, even with the marker.
        MountInfoLine(93, pen(QStringLiteral("fuse")), QStringLiteral("gvfsd-fuse")),
        MountInfoLine(94, second, QStringLiteral("/dev/sdb1")),
    };
    writeTable(table);
    AppState state;
    state.Versions.LatestFwVer = QStringLiteral("123456789");
    const PenDetection found =
        DetectPen(state.Devices, true, state.Versions.LatestFwVer, sources(true));
    QCOMPARE(found.Count, 2);
    // The order of the table is kept, and FirmwareVersions runs parallel to it: z-pen without a
    // firmware file first, then b-pen.
    QCOMPARE(state.Devices.QupoPath, (QStringList{first + u'/', second + u'/'}));
    QCOMPARE(found.FirmwareVersions, (QStringList{"000000000", "123456789"}));
    QCOMPARE(found.Display.FirmwareLabel, QString("000000000\r\n123456789"));
    // The first pen's missing firmware file differs from the latest version.
    QCOMPARE(found.Display.UpgradeFirmwareBtn, Visibility::Shown);
    QCOMPARE(found.Display.UpgradeFirmwareBtnTag, 1);
    // Each table line is logged as it is reached. Only the plain stick, which comes from a device
    // but lacks the marker, adds a line saying why it was passed over.
    QCOMPARE(logMessages(), (QStringList{table.at(0), table.at(1), table.at(2),
                                         "GMP File: " + plain + "/BOOK/OPEN.GMP not found",
                                         table.at(3), table.at(4)}));
}

void TestDetectPen::folderWithSpace()
{
    const QString root = pen(QStringLiteral("QUPO 1"));
    writeTable({MountInfoLine(95, root, QStringLiteral("/dev/sdb1"))});
    AppState state;
    QCOMPARE(DetectPen(state.Devices, false, state.Versions.LatestFwVer, sources(true)).Count, 1);
    // The table holds the space as \040; the stored path must have a real one, or later file
    // access would miss the folder.
    QCOMPARE(state.Devices.QupoPath, QStringList{root + u'/'});
}

void TestDetectPen::vanishedFolder()
{
    const QString gone = m_tmp->filePath(QStringLiteral("gone"));
    const QString root = pen(QStringLiteral("QUPO"));
    writeTable({MountInfoLine(96, gone, QStringLiteral("/dev/sdb1")),
                MountInfoLine(97, root, QStringLiteral("/dev/sdc1"))});
    AppState state;
    QCOMPARE(DetectPen(state.Devices, false, state.Versions.LatestFwVer, sources(true)).Count, 1);
    QCOMPARE(state.Devices.QupoPath, QStringList{root + u'/'});
    // Entry 0 is the table line for the lost folder; the two after it are the reasons. The scan
    // then goes on, so the pen on the next line is still found.
    const QStringList log = logMessages();
    QCOMPARE(log.mid(1, 2), (QStringList{"QUPO Path: " + gone + " not found.",
                                         "GMP File: " + gone + "/BOOK/OPEN.GMP not found"}));
}

void TestDetectPen::unreadableMountTable()
{
    pen(QStringLiteral("QUPO"));
    AppState state;
    DeviceSources missing = sources(true);
    missing.mountTable = m_tmp->filePath(QStringLiteral("no-such-table"));
    const PenDetection found = DetectPen(state.Devices, true, state.Versions.LatestFwVer, missing);
    QCOMPARE(found.Count, 0);
    // A table that cannot be read counts as one without pens: no error reaches the caller, and the
    // log has only the closing message.
    QCOMPARE(logMessages(), QStringList{"No QupoPath found"});
}

void TestDetectPen::hostileMountTable_data()
{
    QTest::addColumn<QString>("table"); // "fifo" is made here
    QTest::newRow("fifo that nobody writes") << QStringLiteral("fifo");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    QTest::newRow("folder") << QStringLiteral("/");
}

void TestDetectPen::hostileMountTable()
{
    // Neither waits for a writer that never comes nor reads without end.
    QFETCH(QString, table);
    if (table == QLatin1String("fifo")) {
        table = m_tmp->filePath(QStringLiteral("fifo"));
        // Opening a fifo for reading normally blocks until someone opens it for writing, and here
        // nobody does. A reader that opened it the plain way would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(table).constData(), 0600), 0);
    }
    pen(QStringLiteral("QUPO"));
    DeviceSources hostile = sources(true);
    hostile.mountTable = table;
    // The result is empty, not a list without lines, so a refused table can be told from an empty
    // one; DetectPen turns both into a count of 0.
    QVERIFY(!ReadMountTable(hostile));
    AppState state;
    QCOMPARE(DetectPen(state.Devices, true, state.Versions.LatestFwVer, hostile).Count, 0);
    QVERIFY(state.Devices.QupoPath.isEmpty());
}

void TestDetectPen::firmwareFileThatIsNoFile()
{
    const QString root = pen(QStringLiteral("QUPO"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/MEMO")));
    const QString memo = root + QStringLiteral("/MEMO/00000.memo");
    // Stands where the firmware file should be. The marker alone makes a folder a pen, so it still
    // counts, and its version falls back to nine zeros as if the file were missing.
    QCOMPARE(::mkfifo(QFile::encodeName(memo).constData(), 0600), 0);
    writeTable({MountInfoLine(98, root, QStringLiteral("/dev/sdb1"))});
    AppState state;
    const PenDetection found =
        DetectPen(state.Devices, true, state.Versions.LatestFwVer, sources(true));
    QCOMPARE(found.Count, 1);
    QCOMPARE(found.FirmwareVersions, QStringList{QStringLiteral("000000000")});
}

void TestDetectPen::macListing()
{
    const QString named = pen(QStringLiteral("QUPO"));
    const QString unnamed = pen(QStringLiteral("NONAME"));
    const QString spaced = pen(QStringLiteral("NO NAME 1"));
    const QStringList table{
        "/dev/disk1s1 on " + m_tmp->path() + " (apfs, local, journaled)",
        "msdos://disk2s1 on " + named + " (msdos, local, nodev, nosuid, noowners)",
        "msdos://disk3s1 on " + unnamed + " (msdos, local, nodev, nosuid, noowners)",
        "/dev/disk4s1 on " + spaced + " (msdos, local, nodev, nosuid, noowners)",
    };
    writeTable(table);
    DeviceSources listing = sources(true);
    listing.format = MountTableFormat::Listing;
    AppState state;
    QCOMPARE(DetectPen(state.Devices, false, state.Versions.LatestFwVer, listing).Count, 2);
    QCOMPARE(state.Devices.QupoPath, (QStringList{named + u'/', spaced + u'/'}));
    // The msdos line without "/QUPO" is skipped before its folder is looked at.
    QCOMPARE(logMessages(),
             (QStringList{table.at(0), "GMP File: " + m_tmp->path() + "/BOOK/OPEN.GMP not found",
                          table.at(1), table.at(2), table.at(3)}));
}

void TestDetectPen::quietCheckHidesButtons()
{
    const QString root = pen(QStringLiteral("QUPO"));
    writeTable({MountInfoLine(98, root, QStringLiteral("/dev/sdb1"))});
    AppState state;
    state.Versions.LatestFwVer = QStringLiteral("100000001");

    // With false as second argument the pen is counted but its version is not read. The optional
    // display fields stay empty, so the label and caption keep their text, while the buttons and
    // the warning are hidden.
    const PenDetection quiet =
        DetectPen(state.Devices, false, state.Versions.LatestFwVer, sources(true));
    QCOMPARE(quiet.Count, 1);
    QVERIFY(quiet.FirmwareVersions.isEmpty());
    QVERIFY(!quiet.Display.FirmwareLabel);
    QVERIFY(!quiet.Display.UpgradeFirmwareBtnCaption);
    QVERIFY(!quiet.Display.UpgradeFirmwareBtnTag);
    QCOMPARE(quiet.Display.UpgradeFirmwareBtn, Visibility::Hidden);
    QCOMPARE(quiet.Display.ChargeWarningLabel, Visibility::Hidden);
    QCOMPARE(quiet.Display.UpgradeAppBtn, Visibility::Hidden);

    // The same pen with the second argument true: its version 000000000 differs from 100000001, so
    // the update is offered. The app button is now left as it is, where the quiet check hid it.
    const PenDetection shown =
        DetectPen(state.Devices, true, state.Versions.LatestFwVer, sources(true));
    QCOMPARE(shown.Display.UpgradeFirmwareBtn, Visibility::Shown);
    QCOMPARE(shown.Display.ChargeWarningLabel, Visibility::Shown);
    QCOMPARE(shown.Display.UpgradeFirmwareBtnCaption, QString("下載更新..."));
    QCOMPARE(shown.Display.UpgradeAppBtn, Visibility::Unchanged);
}

void TestDetectPen::display_data()
{
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("offered");
    QTest::newRow("equal") << QStringList{"123456789"} << "123456789" << false;
    // Versions are compared as numbers, so leading zeros do not matter: 000000001 equals 1.
    QTest::newRow("equal as numbers") << QStringList{"000000001"} << "1" << false;
    QTest::newRow("different") << QStringList{"123456789"} << "123456790" << true;
    // One differing pen is enough for an offer, even when the first is up to date.
    QTest::newRow("second pen differs")
        << QStringList{"123456789", "123456788"} << "123456789" << true;
    QTest::newRow("missing firmware file") << QStringList{"000000000"} << "100000000" << true;
    // If the latest version is not a number there is nothing to compare with, and no update is
    // offered; the empty string in the last row ends the same way.
    QTest::newRow("version not a number") << QStringList{"1234567810"} << "abc" << false;
    // An unreadable pen version neither offers an update nor ends the comparison: "12a" is skipped
    // and the next version decides, equal here and different in the row below.
    QTest::newRow("pen version not a number passed over")
        << QStringList{"12a", "123456789"} << "123456789" << false;
    QTest::newRow("pen version passed over, next differs")
        << QStringList{"12a", "5"} << "123456789" << true;
    QTest::newRow("no latest version") << QStringList{"123456789"} << "" << false;
}

void TestDetectPen::display()
{
    QFETCH(QStringList, versions);
    QFETCH(QString, latest);
    QFETCH(bool, offered);
    const PenDisplay display = DecidePenDisplay(true, versions, latest);
    QCOMPARE(display.FirmwareLabel, versions.join(QStringLiteral("\r\n")));
    QCOMPARE(display.UpgradeFirmwareBtn, offered ? Visibility::Shown : Visibility::Hidden);
    // The charge warning goes with the update button, so the two are shown or hidden together.
    QCOMPARE(display.ChargeWarningLabel, display.UpgradeFirmwareBtn);
    QCOMPARE(display.UpgradeAppBtn, Visibility::Unchanged);
    if (offered) {
        QCOMPARE(display.UpgradeFirmwareBtnCaption, QString("下載更新..."));
        QCOMPARE(display.UpgradeFirmwareBtnTag, 1);
    } else {
        // The caption and Tag of an earlier decision stay.
        QVERIFY(!display.UpgradeFirmwareBtnCaption);
        QVERIFY(!display.UpgradeFirmwareBtnTag);
    }
}

void TestDetectPen::simulatedPen()
{
    const QString mounted = pen(QStringLiteral("QUPO"));
    const QString simulated = pen(QStringLiteral("demo pen"));
    writeTable({MountInfoLine(99, mounted, QStringLiteral("/dev/sdb1"))});
    DeviceSources withSimulation = sources(false);
    withSimulation.usbProbe = {}; // no USB library either
    // The trailing slash gives the path the same form as the QupoPath entries it is compared with.
    withSimulation.simulatedPen = simulated + u'/';
    AppState state;
    // A simulated pen lets the check go on without a USB hit, so the mounted pen is found too. The
    // simulated one is added after those from the table.
    QCOMPARE(DetectPen(state.Devices, false, state.Versions.LatestFwVer, withSimulation).Count, 2);
    QCOMPARE(state.Devices.QupoPath, (QStringList{mounted + u'/', simulated + u'/'}));

    // Listed in the mount table as well, it is still one pen, in mount-table order.
    writeTable({MountInfoLine(98, simulated, QStringLiteral("/dev/sdz1")),
                MountInfoLine(99, mounted, QStringLiteral("/dev/sdb1"))});
    // The count stays 2 because the simulated path is already in the list and is not added again;
    // its place now comes from its table line.
    QCOMPARE(DetectPen(state.Devices, false, state.Versions.LatestFwVer, withSimulation).Count, 2);
    QCOMPARE(state.Devices.QupoPath, (QStringList{simulated + u'/', mounted + u'/'}));

    // Without the marker it is no pen, like a real volume.
    QVERIFY(QFile::remove(simulated + QStringLiteral("/BOOK/OPEN.GMP")));
    // With the table empty, the simulated folder is the only candidate left, so the count of 0
    // comes from its missing marker.
    writeTable({});
    QCOMPARE(DetectPen(state.Devices, false, state.Versions.LatestFwVer, withSimulation).Count, 0);
    QVERIFY(logMessages().contains("GMP File: " + simulated + "/BOOK/OPEN.GMP not found"));
}

// No window is needed, because the display decisions are compared as plain PenDisplay values. The
// moc include after this line is needed because a class with Q_OBJECT is declared in a source
// file.
QTEST_GUILESS_MAIN(TestDetectPen)
#include "TestDetectPen.moc"
