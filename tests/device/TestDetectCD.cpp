/*
 * Checks how DetectCD chooses between a disc in the drive and discs mounted as file systems. It
 * returns 1 for an audio disc and stores the drive path in CDDir, 2 for a data disc and stores its
 * mount folder, and 0 for neither, leaving CDDir as it was. The drive is a disc image or a path
 * that cannot be opened as one, and sources() pairs it with a mount table written for that call.
 * The audio image is built once in initTestCase and shared by the tests that need just a playable
 * disc.
 */
#include "app/AppState.h"
#include "device/CdDrive.h"
#include "device/PenDetection.h"
#include "support/CdImage.h"
#include "support/TestPens.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Lets a whole CdImageSpec travel through a test-data column, which stores its values as variants.
Q_DECLARE_METATYPE(CdImageSpec)

// DetectCD with generated disc images as the drive and mount-table files.
class TestDetectCD : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void audioImage();
    void audioDiscLayouts_data();
    void audioDiscLayouts();
    void dataMounts_data();
    void dataMounts();
    void noDisc_data();
    void noDisc();
    void driveSetting();

private:
    DeviceSources sources(const QString &drive, const QStringList &table);

    QTemporaryDir m_tmp;
    QString m_audio;
    // Counts the tables written so far, so that each call of sources() gets its own file:
    // mountinfo1, mountinfo2 and so on.
    int m_tables = 0;
};

void TestDetectCD::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_audio = MakeAudioCdImage(m_tmp.filePath(QStringLiteral("audio")), {2, 1}, {"One", "Two"});
    QVERIFY(!m_audio.isEmpty());
}

// The table is always in mountinfo form. An empty list writes an empty table, which means nothing
// is mounted. The USB fields keep their defaults, since only disc detection is run with these
// sources.
DeviceSources TestDetectCD::sources(const QString &drive, const QStringList &table)
{
    DeviceSources sources;
    sources.cdDrive = drive;
    sources.mountTable = m_tmp.filePath(QStringLiteral("mountinfo%1").arg(++m_tables));
    sources.format = MountTableFormat::MountInfo;
    TestPens::WriteFile(sources.mountTable, table.join(QLatin1Char('\n')).toUtf8());
    return sources;
}

void TestDetectCD::audioImage()
{
    AppState state;
    // An audio CD in the drive wins over a data disc mounted elsewhere.
    const DeviceSources withData =
        sources(m_audio, {"60 29 7:0 / /media/u/DATA ro - iso9660 /dev/loop0 ro"});
    QCOMPARE(DetectCD(state.Devices, withData), 1);
    QCOMPARE(state.Devices.CDDir, m_audio);
    QVERIFY(HasAudioDisc(OpenCdDrive(m_audio).get()));
}

void TestDetectCD::audioDiscLayouts_data()
{
    QTest::addColumn<CdImageSpec>("spec");
    QTest::addColumn<QList<int>>("numbers");
    // The audio part is the same in each layout, two tracks of 2 and 1 seconds, so the rows differ
    // only in numbering, in where the data track lies and in the image format.
    const auto spec = [](int firstTrack, bool dataFirst, bool dataLast, bool toc) {
        CdImageSpec s;
        s.seconds = {2, 1};
        s.firstTrack = firstTrack;
        s.dataTrackFirst = dataFirst;
        s.dataSession = dataLast;
        s.toc = toc;
        return s;
    };
    QTest::newRow("plain audio CD") << spec(1, false, false, false) << QList<int>{1, 2};
    QTest::newRow("first track 4") << spec(4, false, false, false) << QList<int>{4, 5};
    // Mixed mode: the audio part counts, the data track is not listed.
    QTest::newRow("data track first") << spec(1, true, false, false) << QList<int>{2, 3};
    // With the data at the end the audio tracks keep numbers 1 and 2; in the row above, the
    // leading data track takes number 1 and moves them to 2 and 3.
    QTest::newRow("enhanced CD, data last") << spec(1, false, true, false) << QList<int>{1, 2};
    // The image's data file is found beside it, whatever the working folder.
    QTest::newRow("cdrdao image") << spec(1, false, false, true) << QList<int>{1, 2};
}

void TestDetectCD::audioDiscLayouts()
{
    QFETCH(CdImageSpec, spec);
    QFETCH(QList<int>, numbers);
    // The row's name becomes the folder name, so each layout has its own files and no row can read
    // another's.
    const QString image =
        MakeCdImage(m_tmp.filePath(QStringLiteral("layout/") + QTest::currentDataTag()), spec);
    QVERIFY(!image.isEmpty());
    // A precondition of the test: if the working folder were the image's own, a data file looked
    // up relative to the working folder would be found by luck.
    QVERIFY(QDir::currentPath() != QFileInfo(image).path());
    AppState state;
    QCOMPARE(DetectCD(state.Devices, sources(image, {})), 1);
    QCOMPARE(state.Devices.CDDir, image);
    QList<CdTrack> tracks;
    QVERIFY(ReadCdToc(image, &tracks));
    QList<int> listed;
    QList<int> seconds;
    for (const CdTrack &track : std::as_const(tracks)) {
        listed << track.number;
        seconds << track.seconds;
    }
    QCOMPARE(listed, numbers);
    // The lengths must come out the same for each layout. A data track counted into a neighbour,
    // or listed itself, would show here even if the numbers happened to match.
    QCOMPARE(seconds, (QList<int>{2, 1}));
}

void TestDetectCD::dataMounts_data()
{
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("dir");
    // The folder is /media/u/CD ROM: mountinfo writes the space as \040, and CDDir must hold the
    // decoded name.
    const QString iso = "60 29 11:0 / /media/u/CD\\040ROM ro - iso9660 /dev/sr0 ro";
    const QString iso2 = "61 29 7:0 / /media/u/IMAGE ro - iso9660 /dev/loop0 ro";
    const QString udf = "62 29 11:1 / /media/u/DVD ro shared:3 - udf /dev/sr1 ro";
    QTest::newRow("ISO 9660") << QStringList{iso} << 2 << "/media/u/CD ROM";
    // Among ISO 9660 mounts the later line wins, here loop0 over sr0.
    QTest::newRow("last ISO 9660") << QStringList{iso, iso2} << 2 << "/media/u/IMAGE";
    // UDF beats ISO 9660 wherever it stands in the table: between two ISO lines here, and before
    // one in the next row.
    QTest::newRow("UDF after ISO 9660") << QStringList{iso, udf, iso2} << 2 << "/media/u/DVD";
    QTest::newRow("UDF first") << QStringList{udf, iso} << 2 << "/media/u/DVD";
    // With no disc the result is 0 and CDDir keeps the value set before the call.
    QTest::newRow("no disc") << QStringList{"21 27 0:20 / /proc rw - proc proc rw"} << 0
                             << "unchanged";
}

void TestDetectCD::dataMounts()
{
    QFETCH(QStringList, table);
    AppState state;
    state.Devices.CDDir = QStringLiteral("unchanged");
    // The drive path names nothing, so no audio disc can be found and the mount table alone
    // decides.
    QTEST(DetectCD(state.Devices, sources(m_tmp.filePath(QStringLiteral("no-drive")), table)),
          "result");
    QTEST(state.Devices.CDDir, "dir");
}

void TestDetectCD::noDisc_data()
{
    QTest::addColumn<QString>("drive");
    const QString folder = m_tmp.filePath(QStringLiteral("bad"));
    TestPens::WriteFile(folder + QStringLiteral("/garbage.cue"), "this is not a cue sheet\n");
    TestPens::WriteFile(folder + QStringLiteral("/nobin.cue"),
                        "FILE \"missing.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    // A data CD: its only track holds data, so it is no audio CD and nothing is mounted.
    TestPens::WriteFile(folder + QStringLiteral("/data.bin"), QByteArray(2352 * 300, '\0'));
    // MODE1/2352 stands for raw sectors of 2352 bytes, so data.bin holds exactly 300 of them, 4
    // seconds at 75 a second. Sheet and data fit together, which leaves the track's type as the
    // reason for the result 0.
    TestPens::WriteFile(folder + QStringLiteral("/data.cue"),
                        "FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    QTest::newRow("missing device") << m_tmp.filePath(QStringLiteral("sr9"));
    QTest::newRow("empty setting") << QString();
    QTest::newRow("garbage image") << folder + QStringLiteral("/garbage.cue");
    // The sheet itself is well formed and names an audio track; only the file it points to is
    // absent.
    QTest::newRow("image without its data") << folder + QStringLiteral("/nobin.cue");
    QTest::newRow("data track only") << folder + QStringLiteral("/data.cue");
    QTest::newRow("a folder") << folder;
}

void TestDetectCD::noDisc()
{
    QFETCH(QString, drive);
    AppState state;
    QCOMPARE(DetectCD(state.Devices, sources(drive, {})), 0);
    QVERIFY(state.Devices.CDDir.isEmpty());
}

void TestDetectCD::driveSetting()
{
    // Set while the process is already running, so both the path function and the default sources
    // must pick the value up at run time.
    qputenv("QUPO_CD_DRIVE", m_audio.toUtf8());
    QCOMPARE(CdDrivePath(), m_audio);
    QCOMPARE(DefaultDeviceSources().cdDrive, m_audio);
    qunsetenv("QUPO_CD_DRIVE");
}

QTEST_GUILESS_MAIN(TestDetectCD)
#include "TestDetectCD.moc"
