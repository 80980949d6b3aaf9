#include "support/TestPens.h"
#include "transfer/StagingPipeline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The staging pipeline with stand-in tools that record when they run.
class TestStagingPipeline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void encodesWithinTheBoundInParallel();
};

namespace {

QString Script(const QString &path, const QByteArray &body)
{
    TestPens::WriteFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

void TestStagingPipeline::encodesWithinTheBoundInParallel()
{
    QTemporaryDir tmp;
    const QString log = tmp.filePath("runs.log");
    // The encoder copies its input (after -i) to its output (the last argument).
    const QString encoder = Script(
        tmp.filePath("enc"), "in=; prev=; for a; do [ \"$prev\" = -i ] && in=$a; prev=$a; "
                             "out=$a; done\necho + >> '" +
                                 log.toUtf8() + "'\nsleep 0.3\ncp \"$in\" \"$out\"\necho - >> '" +
                                 log.toUtf8() + "'\n");
    const QString gain = Script(tmp.filePath("gain"), "exit 0\n");
    qputenv("QUPO_FFMPEG", encoder.toLocal8Bit());
    qputenv("QUPO_MP3GAIN", gain.toLocal8Bit());

    QList<StagingPipeline::Item> items;
    for (int row = 0; row < 6; ++row) {
        const QString source = tmp.filePath(QStringLiteral("s%1.wav").arg(row));
        QVERIFY(TestPens::WriteFile(source, QByteArray("pcm ") + QByteArray::number(row)));
        StagingPipeline::Item item;
        item.row = row * 2;
        item.file = source;
        items.append(item);
    }
    const QString staging = tmp.filePath("stage/");
    QVERIFY(QDir().mkpath(staging));
    StagingPipeline pipeline({staging, QString(), QStringLiteral("10.0"), 2}, items);
    pipeline.start();
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(pipeline.waitFor(i), StagingPipeline::State::Ready);
        const QString mp3 = staging + QString::number(2 * i + 1) + QStringLiteral(".mp3");
        QCOMPARE(pipeline.stagedMp3(i), mp3);
        QCOMPARE(TestPens::ReadFile(mp3), QByteArray("pcm ") + QByteArray::number(i));
    }
    pipeline.shutdown();
    qunsetenv("QUPO_FFMPEG");
    qunsetenv("QUPO_MP3GAIN");

    int running = 0;
    int most = 0;
    const QByteArray runs = TestPens::ReadFile(log);
    for (char c : runs) {
        running += c == '+' ? 1 : c == '-' ? -1 : 0;
        most = qMax(most, running);
    }
    QCOMPARE(runs.count('+'), 6);
    QCOMPARE(most, 2);
}

QTEST_GUILESS_MAIN(TestStagingPipeline)
#include "TestStagingPipeline.moc"
