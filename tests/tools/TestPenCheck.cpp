/*
 * Checks the rules of the pen check on made-up data: which audio names belong to a code, when an
 * MP3 is faulty, what a repair may copy or delete, and where a cancelled check stops. The first
 * three are tested through plain functions fed with codes, bytes or sets of paths, without a pen.
 * The last one runs PenCheckJob on a temporary folder with a scripted cancel. Names made from a
 * code are also parsed back, so that the two directions of the naming rule cannot drift apart.
 */
#include "support/ScriptedInteraction.h"
#include "tools/PenCheck.h"
#include "tools/PenCheckJob.h"
#include "tools/PenInspection.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace PenCheck;

namespace {

// `count` frames of one header, each `length` bytes, bodies of zeros.
QByteArray Frames(const QByteArray &header, int length, int count)
{
    // `length` includes the header. The zero bodies hold no sync pattern, so a header is found
    // only at multiples of `length`.
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += header + QByteArray(length - header.size(), '\0');
    return data;
}

} // namespace

// The rules of the pen check that the command line and the page share.
class TestPenCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void audioNamesForCode_data();
    void audioNamesForCode();
    void mp3HeaderFault_data();
    void mp3HeaderFault();
    void repairCopiesOnlyWhatThePenLacks();
    void cancelEndsTheCheckBetweenFiles();
};

void TestPenCheck::audioNamesForCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("single colour, every layer")
        << 150
        << QStringList{"REC/A/A002/00150", "REC/B/B002/00150", "REC/C/C002/00150",
                       "REC/D/D002/00150"};
    QTest::newRow("first four-colour") << 20001 << QStringList{"REC/A/A070/4LA00001"};
    // The offset 20011 - 20001 is 10: 10 % 4 = 2 picks layer C, and 10 / 4 + 1 = 3 is the number
    // in the name. For the music player the number is the code less 500, so 60001 becomes 59501.
    QTest::newRow("four-colour layer C") << 20011 << QStringList{"REC/C/C070/4LC00003"};
    QTest::newRow("last four-colour") << 60000 << QStringList{"REC/D/D149/4LD10000"};
    QTest::newRow("first music player") << 60001 << QStringList{"MUSIC/001/59501"};
    QTest::newRow("last music player") << 60400 << QStringList{"MUSIC/040/59900"};
    QTest::newRow("zero") << 0 << QStringList{};
    QTest::newRow("past the stickers") << 60401 << QStringList{};
    QTest::newRow("end of list") << 63000 << QStringList{};
}

void TestPenCheck::audioNamesForCode()
{
    QFETCH(int, code);
    QFETCH(QStringList, names);
    QCOMPARE(AudioNamesForCode(code), names);
    // A code is a sticker code exactly when it has names; 0, 60401 and 63000 have none.
    QCOMPARE(IsStickerCode(code), !names.isEmpty());
    // Each name is one the pen plays under that very code.
    for (const QString &name : names)
        QCOMPARE(PenInspection::ParseAudioName(name + ".mp3")->code, code);
}

void TestPenCheck::mp3HeaderFault_data()
{
    const QByteArray mpeg1("\xff\xfb\xb0\x00", 4);  // MPEG-1 Layer III, 192 kbit/s, 44.1 kHz
    const QByteArray mpeg2("\xff\xf3\x80\x00", 4);  // MPEG-2 Layer III, 64 kbit/s, 22.05 kHz
    const QByteArray layer2("\xff\xfd\xa0\x00", 4); // MPEG-1 Layer II, 192 kbit/s
    QTest::addColumn<QByteArray>("audio");
    QTest::addColumn<int>("fault"); // -1 none
    QTest::addColumn<QString>("detail");
    // Without padding a frame takes 144 * bit rate / sample rate bytes: 144 * 192000 / 44100 gives
    // 626. MPEG-2 Layer III uses 72 instead, and 72 * 64000 / 22050 gives 208. With another length
    // the next header would not lie where the first one points.
    QTest::newRow("MPEG-1 Layer III") << Frames(mpeg1, 626, 3) << -1 << QString();
    QTest::newRow("behind junk") << QByteArray(100, 'x') + Frames(mpeg1, 626, 3) << -1 << QString();
    QTest::newRow("MPEG-2") << Frames(mpeg2, 208, 3) << int(Fault::NotMpeg1Layer3)
                            << "MPEG-2 Layer 3";
    QTest::newRow("Layer II") << Frames(layer2, 626, 3) << int(Fault::NotMpeg1Layer3)
                              << "MPEG-1 Layer 2";
    // A lone header is chance: the next frame must follow where its length says.
    QTest::newRow("lone header") << mpeg1 + QByteArray(2000, 'x') << int(Fault::Undecodable)
                                 << "no-frame";
    QTest::newRow("text") << QByteArray("hello, this is not audio") << int(Fault::Undecodable)
                          << "no-frame";
    QTest::newRow("empty") << QByteArray() << int(Fault::Undecodable) << "no-frame";
}

void TestPenCheck::mp3HeaderFault()
{
    QFETCH(QByteArray, audio);
    QFETCH(int, fault);
    QFETCH(QString, detail);
    QString found;
    const std::optional<Fault> result = Mp3HeaderFault(audio, &found);
    // -1 stands for an empty optional, and the detail must stay empty with it.
    QCOMPARE(result ? int(*result) : -1, fault);
    QCOMPARE(found, detail);
}

void TestPenCheck::repairCopiesOnlyWhatThePenLacks()
{
    // For CodeWithoutAudio the third value is the code. Two lists miss code 7, yet its files may
    // be planned only once; 61000 lies above 60400, the last code with names, and yields nothing.
    const QList<Finding> findings{
        {Fault::LabelWithoutAudio, "MARK/SB0001.lab", {}},
        {Fault::AudioWithoutLabel, "MARK/SB0002.mp3", {}},
        {Fault::CodeWithoutAudio, "MEMO/00001.memo", "7"},
        {Fault::CodeWithoutAudio, "MEMO/00002.memo", "7"},
        {Fault::CodeWithoutAudio, "MEMO/00001.memo", "61000"},
        {Fault::NotMpeg1Layer3, "REC/A/A001/00003.mp3", {}},
        {Fault::NoNamingRule, "REC/A/A001/song.mp3", {}},
        {Fault::StaleTemporary, "MARK/~SB0002.lab.99-abc.part", {}},
    };
    const QSet<QString> backup{"MARK/SB0001.mp3",      "MARK/SB0002.lab",
                               "REC/A/A001/00007.mp3", "REC/B/B001/00007.wav",
                               "REC/C/C001/00007.mp3", "REC/A/A001/00003.mp3",
                               "REC/A/A001/song.mp3"};
    // The pen got layer C's file meanwhile; it is not replaced.
    const QSet<QString> pen{"REC/C/C001/00007.mp3", "REC/A/A001/00003.mp3", "REC/A/A001/song.mp3"};
    const RepairPlan plan = PlanRepair(
        findings, [&](const QString &path) { return backup.contains(path); },
        [&](const QString &path) { return pen.contains(path); });
    // For code 7, layers A and B come from the backup, C is already on the pen and D is not in the
    // backup. 00003.mp3 and song.mp3 are in both places: a file the pen already has is not
    // replaced, even when it is the one at fault.
    QCOMPARE(plan.copies, (QStringList{"MARK/SB0001.mp3", "MARK/SB0002.lab", "REC/A/A001/00007.mp3",
                                       "REC/B/B001/00007.wav"}));
    QCOMPARE(plan.removals, QStringList{"MARK/~SB0002.lab.99-abc.part"});
}

void TestPenCheck::cancelEndsTheCheckBetweenFiles()
{
    QTemporaryDir pen;
    QVERIFY(pen.isValid());
    const QByteArray mpeg1Layer3At192 = QByteArray::fromHex("fffbb000");
    for (const char *name :
         {"REC/A/A002/00150.mp3", "REC/A/A002/00151.mp3", "REC/A/A002/00152.mp3"}) {
        QVERIFY(QDir().mkpath(QFileInfo(pen.filePath(name)).path()));
        QFile file(pen.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file closes at the end of each turn, so its bytes are written out before the check
        // reads them.
        file.write(Frames(mpeg1Layer3At192, 626, 40));
    }
    ScriptedInteraction interaction;
    interaction.cancelOnProgress = 2;
    PenCheckJob job(interaction);
    const PenCheckJob::Result result = job.check(pen.path() + QLatin1Char('/'));
    QVERIFY(result.cancelled);
    // The second file's turn saw the cancel: the third was never reached.
    QCOMPARE(interaction.progress.size(), 2);
    QCOMPARE(interaction.progress.last().current, 2);
}

QTEST_GUILESS_MAIN(TestPenCheck)
#include "TestPenCheck.moc"
