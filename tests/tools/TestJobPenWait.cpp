#include "app/AppState.h"
#include "online/FirmwareUpdate.h"
#include "online/HttpClient.h"
#include "online/UpdateServer.h"
#include "pen/PenWait.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"
#include "tools/ListWriteJob.h"
#include "tools/TextbookInstall.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Every job that writes to a pen waits for one through the shared pen wait: with
// no pen at first it asks until one is found and writes to the pens found at that
// ask; cancelled at the question, it writes nothing.
class TestJobPenWait : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void jobsWaitForThePen_data();
    void jobsWaitForThePen();

private:
    // Runs the job named `job` with the pen discovery `findPens`; true when it
    // ended having done all it was asked.
    bool run(const QString &job, const std::function<QStringList()> &findPens);

    UpdateServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    AppState m_state;
    ScriptedInteraction m_ui;
    QStringList m_pens;
};

void TestJobPenWait::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/books/a.gmp"), QByteArray("a.gmp").repeated(50)));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/fw/FW.bin"), QByteArray(300 * 1024, 'F')));
}

void TestJobPenWait::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("download"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("work"))));
    m_pens = {TestPens::MakePen(m_dir->filePath(QStringLiteral("pen1"))),
              TestPens::MakePen(m_dir->filePath(QStringLiteral("pen2")))};
    // Both pens older than the announced firmware.
    for (const QString &pen : std::as_const(m_pens))
        QVERIFY(TestPens::WriteFile(pen + "MEMO/00000.memo", TestPens::VersionMemo("100000000")));
    m_state = AppState();
    m_state.Folders.BackupDir = m_dir->filePath(QStringLiteral("backup"));
    m_state.Versions.LatestFwVer = QStringLiteral("123456789");
    m_state.Versions.LatestFwUrl = m_server.url() + QStringLiteral("/QUPO/fw/FW.bin");
    m_ui.dialogs.clear();
    m_ui.answers.clear();
    m_ui.dialogVisible = false;
}

bool TestJobPenWait::run(const QString &job, const std::function<QStringList()> &findPens)
{
    if (job == QLatin1String("total-play list") || job == QLatin1String("magazine card")) {
        ListWriteJob write(m_state.Folders, m_ui, m_dir->filePath(QStringLiteral("work")));
        write.findPens = findPens;
        return write.run(job == QLatin1String("magazine card")
                             ? ListWriteJob::Card(1, 101, 103)
                             : ListWriteJob::TotalPlay(9, 3, {}, 59501, 59503)) ==
               ListWriteJob::Outcome::Completed;
    }
    HttpClient http(m_dir->filePath(QStringLiteral("download/")), &m_ui);
    if (job == QLatin1String("textbooks")) {
        TextbookInstall install(m_ui, http);
        install.findPens = findPens;
        install.backupFolder = m_state.Folders.BackupDir;
        return install.run({{0, "t-->" + m_server.url() + "/QUPO/books/a.gmp"}}) ==
               TextbookInstall::Outcome::Completed;
    }
    FirmwareUpdate firmware(m_state.Versions, m_ui, http);
    firmware.findPens = findPens;
    return firmware.run() == FirmwareUpdate::Outcome::Updated;
}

void TestJobPenWait::jobsWaitForThePen_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QList<Answer>>("before"); // the job's own questions before the wait
    QTest::addColumn<QString>("file");         // what the job writes on every pen
    QTest::addColumn<bool>("cancel");          // at the first pen question
    const struct
    {
        const char *job;
        QList<Answer> before;
        const char *file;
    } jobs[] = {{"total-play list", {}, "MEMO/00009.memo"},
                {"magazine card", {}, "MAGC/00001.magc"},
                {"textbooks", {}, "BOOK/a.gmp"},
                {"firmware", {Answer::Left}, "FWUPDATE.bin"}};
    for (const auto &job : jobs) {
        for (const bool cancel : {false, true}) {
            QTest::addRow("%s, %s", job.job, cancel ? "cancelled" : "pen at the second ask")
                << QString::fromLatin1(job.job) << job.before << QString::fromLatin1(job.file)
                << cancel;
        }
    }
}

void TestJobPenWait::jobsWaitForThePen()
{
    QFETCH(QString, job);
    QFETCH(QList<Answer>, before);
    QFETCH(QString, file);
    QFETCH(bool, cancel);
    // No pen at the first two looks; both pens from the third on.
    int looks = 0;
    const auto findPens = [&] { return ++looks > 2 ? m_pens : QStringList(); };
    m_ui.answers = before;
    m_ui.answers << (cancel ? QList<Answer>{Answer::Right}
                            : QList<Answer>{Answer::Left, Answer::Left});
    m_ui.defaultAnswer = Answer::Left;

    QCOMPARE(run(job, findPens), !cancel);
    QCOMPARE(m_ui.messages().count(PenMissingText()), cancel ? 1 : 2);
    QCOMPARE(looks, cancel ? 1 : 3);
    for (const QString &pen : std::as_const(m_pens))
        QVERIFY2(QFileInfo::exists(pen + file) != cancel, qPrintable(pen + file));
}

QTEST_GUILESS_MAIN(TestJobPenWait)
#include "TestJobPenWait.moc"
