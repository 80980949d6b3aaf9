#include "online/UpdateServer.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/StopJobQuestion.h"

#include <QDirIterator>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Closing the window while a job runs asks whether to stop it. Yes stops the job
// cleanly (nothing new, nothing partial on the pen or in the folders it writes)
// and the window goes once the job has ended; no keeps the window and the job.
class TestGuiCloseDuringJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void closeDuringJob_data();
    void closeDuringJob();

private:
    // Every file below `folder` with its content.
    static QMap<QString, QByteArray> filesBelow(const QString &folder);
    // Sets up `job` and shows its page; returns the start button and the folder it writes.
    QString prepare(const QString &job, QString *written);
    QString settings() const { return m_window.path(QStringLiteral(".qttest/share/QUPO/")); }

    UpdateServer m_server;
    WindowFixture m_window;
    QString m_pen;
};

void TestGuiCloseDuringJob::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
}

void TestGuiCloseDuringJob::cleanupTestCase()
{
    m_server.stop();
}

void TestGuiCloseDuringJob::init()
{
    m_server.clearModes();
    m_window.init([this](WindowFixture &window) {
        window.setSetting(Setting::LabPassword, QString::fromLatin1(TestLabPassword));
        window.setSetting(Setting::Ffplay, QStringLiteral("/nonexistent/ffplay")); // no sound
        m_pen = TestPens::MakePen(window.path(QStringLiteral("pen")));
        for (const char *file : {"REC/A/one.wav", "REC/B/two.wav", "root.wav"})
            QVERIFY(TestPens::WriteFile(m_pen + file, file));
        qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
    });
}

void TestGuiCloseDuringJob::cleanup()
{
    m_window.cleanup();
}

QMap<QString, QByteArray> TestGuiCloseDuringJob::filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(folder.size()), TestPens::ReadFile(path));
    }
    return files;
}

QString TestGuiCloseDuringJob::prepare(const QString &job, QString *written)
{
    TMainForm &form = *m_window.form();
    if (job == QLatin1String("backup")) {
        *written = form.state().Folders.BackupDir;
        form.goToPage(PageIndex::BackupMode);
        m_window.click(QStringLiteral("BackupModeBtn"));
        return QStringLiteral("DoBackupBtn");
    }
    if (job == QLatin1String("restore")) {
        *written = m_pen;
        const QString backup = form.state().Folders.BackupDir;
        for (const char *file : {"REC/C/three.wav", "four.wav"})
            TestPens::WriteFile(backup + QLatin1Char('/') + QLatin1String(file), file);
        form.goToPage(PageIndex::BackupMode);
        m_window.click(QStringLiteral("RestoreModeBtn"));
        return QStringLiteral("DoRestoreBtn");
    }
    if (job == QLatin1String("textbook install")) {
        *written = m_pen;
        const QString book = m_server.url() + QStringLiteral("/QUPO/books/a.gmp");
        m_server.serve(QStringLiteral("/QUPO/gmp.list"), ("國語-->" + book + "\n").toUtf8());
        m_server.serve(QStringLiteral("/QUPO/books/a.gmp"), QByteArray(64 * 1024, 'a'));
        m_server.setMode(
            QStringLiteral("/QUPO/books/a.gmp"),
            {{QStringLiteral("mode"), QStringLiteral("slow")}, {QStringLiteral("delay"), 0.05}});
        form.goToPage(PageIndex::Textbook);
        auto *grid = m_window.find<QTableWidget>(QStringLiteral("TextbookGrid"));
        if (grid->rowCount() == 1)
            grid->item(0, 0)->setCheckState(Qt::Checked);
        return QStringLiteral("DoTextbookBtn");
    }
    // The menu's label-database update, over a slow server.
    *written = settings();
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=2\n");
    QByteArray archive;
    const QString path = m_window.path(QStringLiteral("lab.bin"));
    if (MakeLabArchive(path, QString::fromLatin1(TestLabPassword),
                       {{QStringLiteral("pages.db"), QByteArray("new line\n")}}))
        archive = TestPens::ReadFile(path);
    m_server.serve(QStringLiteral("/QUPO/lab.bin"), archive);
    m_server.setMode(
        QStringLiteral("/QUPO/lab.bin"),
        {{QStringLiteral("mode"), QStringLiteral("slow")}, {QStringLiteral("delay"), 0.05}});
    m_window.click(QStringLiteral("MainMenuBtn"));
    return QStringLiteral("MainMenu3Btn");
}

void TestGuiCloseDuringJob::closeDuringJob_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("stop");
    for (const char *job : {"backup", "restore", "textbook install", "database update"}) {
        QTest::addRow("%s, stopped", job) << QString::fromLatin1(job) << true;
        QTest::addRow("%s, kept", job) << QString::fromLatin1(job) << false;
    }
}

void TestGuiCloseDuringJob::closeDuringJob()
{
    QFETCH(QString, job);
    QFETCH(bool, stop);
    TMainForm *form = m_window.form();
    QString written;
    const QString start = prepare(job, &written);
    QVERIFY(!QTest::currentTestFailed());
    const QMap<QString, QByteArray> before = filesBelow(written);
    const QString work = form->workingFolder().root();

    // The person closes the window as soon as the job runs.
    StopJobQuestion::setNextAnswer(stop);
    bool closed = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (!closed && form->jobs().isBusy()) {
            closed = true;
            form->close();
        }
    });
    closer.start(0);
    // The end message of a job that goes on.
    for (int i = 0; i < 3 && !stop; ++i)
        MessageDialog::setNextAnswer(Answer::Centre);
    m_window.click(start);
    QVERIFY(closed);
    QVERIFY(!form->jobs().isBusy());

    if (!stop) {
        // The window stays and the job finished: the files it writes are there.
        QVERIFY(form->isVisible());
        QVERIFY(filesBelow(written) != before);
        return;
    }
    // Asked, stopped: the window goes once the job has ended; nothing was
    // written, not even under a temporary name; the working folder goes with it.
    QTRY_VERIFY(form->isHidden());
    QCOMPARE(filesBelow(written).keys(), before.keys());
    QVERIFY(filesBelow(written) == before);
    m_window.destroyWindow();
    QVERIFY(!QFileInfo::exists(work));
}

QTEST_MAIN(TestGuiCloseDuringJob)
#include "TestGuiCloseDuringJob.moc"
