#include "online/UpdateServer.h"
#include "pen/PenNaming.h"
#include "pen/PenWait.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "tools/CodeLists.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/StopJobQuestion.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>

// Closing the window while a job runs asks whether to stop it. Yes stops the job
// cleanly (nothing new, nothing partial on the pen or in the folders it writes,
// its tools ended) and the window goes once the job has ended; no keeps the
// window and the job, which ends as it would have.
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
    void appUpdateClosesWhenAsked();

public Q_SLOTS:
    // Stands in for the desktop, which would open the folder.
    void openOnDesktop(const QUrl &url) { m_opened << url; }

private:
    // What the test knows of one job: how it starts, what it writes, where the
    // test holds it and what lets it go on.
    struct Job
    {
        QString start;        // the button that starts it
        QStringList written;  // the folders it writes
        QList<Answer> asked;  // the answers to its questions before it is held
        QList<Answer> finish; // the answers to its questions once it goes on
        // True once the job waits where the test holds it; none: as soon as it runs.
        std::function<bool()> held;
        // What held the job lets go: the server answers, the tool goes on, the pen
        // is attached. Done in either case: a stopped job must stay stopped.
        std::function<void()> release;
        std::function<void()> goOn; // the person's part in letting it go on
        QString toolPidFile; // where a stand-in tool writes its process id, or that it gave up
        QString product;     // a file the finished job leaves
        QByteArray productContent; // its content; empty: any but none
    };
    using Preparation = Job (TestGuiCloseDuringJob::*)();
    static const QList<QPair<const char *, Preparation>> &Jobs();

    Job backup();
    Job restore();
    Job textbookInstall();
    Job databaseUpdate();
    Job pagingBuild();
    Job totalPlayList();
    Job magazineCard();
    Job firmwareUpdate();
    Job appUpdate();
    // The update server keeps its answer at `path` until the test lets it go.
    void holdServerAnswer(Job &job, const QString &path);
    // No pen is attached until the test attaches it at the job's pen wait.
    void holdAtPenWait(Job &job);
    void type(const QString &field, const QString &text) const;

    // Every file below each of `folders` with its content.
    static QMap<QString, QByteArray> filesBelow(const QStringList &folders);
    QString settings() const { return m_window.path(QStringLiteral(".qttest/share/QUPO/")); }
    QString dialogText() const;

    UpdateServer m_server;
    WindowFixture m_window;
    QString m_pen;
    QList<QUrl> m_opened;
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
    // The start-up manifest names no update, so that none is offered by itself.
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=1\n");
    m_window.init([this](WindowFixture &window) {
        window.setSetting(Setting::LabPassword, QString::fromLatin1(TestLabPassword));
        window.setSetting(Setting::Ffplay, QStringLiteral("/nonexistent/ffplay")); // no sound
        m_pen = TestPens::MakePen(window.path(QStringLiteral("pen")));
        for (const char *file : {"REC/A/one.wav", "REC/B/two.wav", "root.wav"})
            QVERIFY(TestPens::WriteFile(m_pen + file, file));
        qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
    });
    // A job starts once the manifest has been read: it cannot change the versions later.
    QTRY_COMPARE(m_window.form()->state().Versions.LatestDBVer, QStringLiteral("1"));
}

void TestGuiCloseDuringJob::cleanup()
{
    m_window.cleanup();
    // An answer held for a job that is gone ends too.
    m_server.serve(QStringLiteral("/go"), {});
}

const QList<QPair<const char *, TestGuiCloseDuringJob::Preparation>> &TestGuiCloseDuringJob::Jobs()
{
    static const QList<QPair<const char *, Preparation>> jobs{
        {"backup", &TestGuiCloseDuringJob::backup},
        {"restore", &TestGuiCloseDuringJob::restore},
        {"textbook install", &TestGuiCloseDuringJob::textbookInstall},
        {"database update", &TestGuiCloseDuringJob::databaseUpdate},
        {"paging build", &TestGuiCloseDuringJob::pagingBuild},
        {"total-play list", &TestGuiCloseDuringJob::totalPlayList},
        {"magazine card", &TestGuiCloseDuringJob::magazineCard},
        {"firmware update", &TestGuiCloseDuringJob::firmwareUpdate},
        {"application update", &TestGuiCloseDuringJob::appUpdate},
    };
    return jobs;
}

QMap<QString, QByteArray> TestGuiCloseDuringJob::filesBelow(const QStringList &folders)
{
    QMap<QString, QByteArray> files;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, TestPens::ReadFile(path));
        }
    }
    return files;
}

QString TestGuiCloseDuringJob::dialogText() const
{
    const QWidget *dialog = m_window.find(QStringLiteral("DlgLayout"));
    return dialog->isVisible() ? m_window.find<QLabel>(QStringLiteral("DlgNormalLabel"))->text()
                               : QString();
}

void TestGuiCloseDuringJob::type(const QString &field, const QString &text) const
{
    QTest::keyClicks(m_window.find<QLineEdit>(field), text);
}

void TestGuiCloseDuringJob::holdServerAnswer(Job &job, const QString &path)
{
    m_server.remove(QStringLiteral("/go"));
    m_server.clearRequests();
    m_server.setMode(path, {{QStringLiteral("mode"), QStringLiteral("held")},
                            {QStringLiteral("until"), QStringLiteral("/go")}});
    // Asked for by any method: a download may begin with a HEAD.
    job.held = [this, path] {
        const QStringList requests = m_server.requests();
        return std::any_of(requests.cbegin(), requests.cend(), [&path](const QString &request) {
            return request.endsWith(QLatin1Char(' ') + path);
        });
    };
    job.release = [this] { m_server.serve(QStringLiteral("/go"), {}); };
}

void TestGuiCloseDuringJob::holdAtPenWait(Job &job)
{
    qputenv("QUPO_SIMULATED_PEN", m_window.path(QStringLiteral("no pen")).toLocal8Bit());
    job.held = [this] { return dialogText() == PenMissingText(); };
    job.release = [this] { qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit()); };
    job.goOn = [this] { m_window.click(QStringLiteral("DlgLeftBtn")); };
}

TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::backup()
{
    m_window.form()->goToPage(PageIndex::BackupMode);
    m_window.click(QStringLiteral("BackupModeBtn"));
    Job job;
    job.start = QStringLiteral("DoBackupBtn");
    job.written = {m_window.form()->state().Folders.BackupDir};
    job.finish = {Answer::Centre, Answer::Centre, Answer::Centre};
    return job;
}

TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::restore()
{
    const QString backup = m_window.form()->state().Folders.BackupDir;
    for (const char *file : {"REC/C/three.wav", "four.wav"})
        TestPens::WriteFile(backup + QLatin1Char('/') + QLatin1String(file), file);
    m_window.form()->goToPage(PageIndex::BackupMode);
    m_window.click(QStringLiteral("RestoreModeBtn"));
    Job job;
    job.start = QStringLiteral("DoRestoreBtn");
    job.written = {m_pen};
    job.finish = {Answer::Centre, Answer::Centre, Answer::Centre};
    return job;
}

TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::textbookInstall()
{
    const QString book = m_server.url() + QStringLiteral("/QUPO/books/a.gmp");
    m_server.serve(QStringLiteral("/QUPO/gmp.list"), ("國語-->" + book + "\n").toUtf8());
    m_server.serve(QStringLiteral("/QUPO/books/a.gmp"), QByteArray(64 * 1024, 'a'));
    m_server.setMode(
        QStringLiteral("/QUPO/books/a.gmp"),
        {{QStringLiteral("mode"), QStringLiteral("slow")}, {QStringLiteral("delay"), 0.05}});
    m_window.form()->goToPage(PageIndex::Textbook);
    auto *grid = m_window.find<QTableWidget>(QStringLiteral("TextbookGrid"));
    if (grid->rowCount() == 1)
        grid->item(0, 0)->setCheckState(Qt::Checked);
    Job job;
    job.start = QStringLiteral("DoTextbookBtn");
    job.written = {m_pen};
    job.finish = {Answer::Centre, Answer::Centre, Answer::Centre};
    return job;
}

// The menu's label-database update, over a slow server.
TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::databaseUpdate()
{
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
    Job job;
    job.start = QStringLiteral("MainMenu3Btn");
    job.written = {settings()};
    job.finish = {Answer::Centre, Answer::Centre, Answer::Centre};
    return job;
}

// A book of the user's own label and audio, paired; its encoder waits for the test.
TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::pagingBuild()
{
    Job job;
    job.toolPidFile = m_window.path(QStringLiteral("encoder.pid"));
    const QString go = m_window.path(QStringLiteral("encoder.go"));
    const QString encoder = m_window.path(QStringLiteral("encoder"));
    // After a minute it gives up and says so, so that a job that does not end it
    // leaves nothing running, and fails.
    const QByteArray pidFile = job.toolPidFile.toUtf8();
    TestPens::WriteFile(encoder,
                        "#!/bin/sh\necho $$ > '" + pidFile +
                            "'\nfor i in $(seq 600); do\n  [ -e '" + go.toUtf8() +
                            "' ] && exec ffmpeg \"$@\"\n  sleep 0.1\ndone\necho gave up >> '" +
                            pidFile + "'\nexit 1\n");
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_window.setSetting(Setting::Ffmpeg, encoder);
    job.held = [pidFile = job.toolPidFile] { return TestPens::ReadFile(pidFile).endsWith('\n'); };
    // Only a run that goes on lets the encoder go on: a stopped run must end it itself.
    job.goOn = [go] { TestPens::WriteFile(go, {}); };

    const QString lab = m_window.path(QStringLiteral("mine/Book1.Lab"));
    const QString mp3 = m_window.path(QStringLiteral("mine/Book1.mp3"));
    TestPens::WriteFile(lab, TestPens::LabelFile(0, 3));
    TestPens::WriteTone(mp3, 2);
    m_server.serveLabDatabase(QStringLiteral("3"),
                              {QStringLiteral("0400,自備檔,,@9789860000400,,E,N,,,,,,")});
    m_window.click(QStringLiteral("SmartPagingBtn"));
    type(QStringLiteral("ISBNEdit"), QStringLiteral("9789860000400"));
    m_window.click(QStringLiteral("ISBNFindBtn"));
    m_window.click(QStringLiteral("ISBNCfmYesBtn"));
    auto *grid = m_window.find<QTableView>(QStringLiteral("PagingGrid"));
    FileDialogs::setNextFileNames({lab});
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 4)).center());
    type(QStringLiteral("PagingStartEdit"), QStringLiteral("7"));
    type(QStringLiteral("PagingStk1Edit"), QStringLiteral("50"));
    m_window.click(QStringLiteral("PagingPairBtn"));
    job.start = QStringLiteral("PagingMakeBtn");
    job.written = {m_pen, m_window.form()->state().Folders.BackupDir};
    job.product = m_pen + QStringLiteral("MARK/SB0007.mp3");
    return job;
}

TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::totalPlayList()
{
    m_window.form()->goToPage(PageIndex::PlayEdit);
    type(QStringLiteral("PlayEdit1StartEdit"), QStringLiteral("10"));
    type(QStringLiteral("PlayEdit1EndEdit"), QStringLiteral("12"));
    type(QStringLiteral("PlayEdit1NumEdit"), QStringLiteral("5"));
    Job job;
    holdAtPenWait(job);
    job.start = QStringLiteral("DoPlayEditBtn");
    job.written = {m_pen, m_window.form()->state().Folders.BackupDir};
    job.finish = {Answer::Centre}; // "總播放編輯完成"
    QString error;
    job.product = m_pen + PenNaming::MemoName(5);
    job.productContent = PenNaming::EncodeCodeList({10, 11, 12}, &error);
    return job;
}

TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::magazineCard()
{
    m_window.form()->goToPage(PageIndex::Card);
    type(QStringLiteral("CardStartEdit"), QStringLiteral("100"));
    type(QStringLiteral("CardEndEdit"), QStringLiteral("115"));
    type(QStringLiteral("CardNumEdit"), QStringLiteral("3"));
    Job job;
    holdAtPenWait(job);
    job.start = QStringLiteral("DoCardBtn");
    job.written = {m_pen, m_window.form()->state().Folders.BackupDir};
    job.finish = {Answer::Centre}; // "雜誌卡號編輯完成"
    const CodeListFile list = CodeLists::CardFiles(3, 100, 115).first();
    QString error;
    job.product = m_pen + list.relativeName;
    job.productContent = PenNaming::EncodeCodeList(list.codes, &error);
    return job;
}

// The settings page's firmware download, for a pen of an older version.
TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::firmwareUpdate()
{
    TestPens::WriteFile(m_pen + PenNaming::MemoName(0), TestPens::VersionMemo("100000001"));
    const QByteArray image(256 * 1024, 'f');
    m_server.serve(QStringLiteral("/fw.bin"), image);
    Job job;
    holdServerAnswer(job, QStringLiteral("/fw.bin"));
    // As the start-up manifest would announce it.
    VersionState &versions = m_window.form()->state().Versions;
    versions.LatestFwVer = QStringLiteral("100000007");
    versions.LatestFwUrl = m_server.url() + QStringLiteral("/fw.bin");
    m_window.form()->goToPage(PageIndex::Settings);
    job.start = QStringLiteral("UpgradeFirmwareBtn");
    job.written = {m_pen};
    job.asked = {Answer::Left}; // the pen is fully charged
    job.finish = {Answer::Centre};
    job.product = m_pen + QStringLiteral("FWUPDATE.bin");
    job.productContent = image;
    return job;
}

// The settings page's application download, saved to the download folder.
TestGuiCloseDuringJob::Job TestGuiCloseDuringJob::appUpdate()
{
    const QByteArray package(256 * 1024, 'p');
    m_server.serve(QStringLiteral("/qupo.pkg"), package);
    Job job;
    holdServerAnswer(job, QStringLiteral("/qupo.pkg"));
    VersionState &versions = m_window.form()->state().Versions;
    versions.LatestAppVer = QStringLiteral("99.9.9");
    versions.LatestAppUrl = m_server.url() + QStringLiteral("/qupo.pkg");
    m_window.form()->goToPage(PageIndex::Settings);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    job.start = QStringLiteral("UpgradeAppBtn");
    job.written = {downloads};
    job.asked = {Answer::Left};   // download it
    job.finish = {Answer::Right}; // not now: the window stays
    job.product = downloads + QStringLiteral("/qupo.pkg");
    job.productContent = package;
    return job;
}

void TestGuiCloseDuringJob::closeDuringJob_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("stop");
    for (int job = 0; job < Jobs().size(); ++job) {
        QTest::addRow("%s, stopped", Jobs().at(job).first) << job << true;
        QTest::addRow("%s, kept", Jobs().at(job).first) << job << false;
    }
}

void TestGuiCloseDuringJob::closeDuringJob()
{
    QFETCH(int, job);
    QFETCH(bool, stop);
    TMainForm *form = m_window.form();
    const Job run = (this->*Jobs().at(job).second)();
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(m_window.find(run.start)->isEnabled());
    const QMap<QString, QByteArray> before = filesBelow(run.written);
    const QString work = form->workingFolder().root();

    // The person closes the window once the job runs and waits where the test holds it.
    StopJobQuestion::setNextAnswer(stop);
    bool closed = false;
    bool shownWhileRunning = false;
    QString stopping;
    auto *done = m_window.find<QPushButton>(QStringLiteral("ProgressDoneBtn"));
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (closed) {
            // The finished overlay of a job that went on.
            if (done->isVisible())
                done->click();
            return;
        }
        if (!form->jobs().isBusy() || (run.held && !run.held()))
            return;
        closed = true;
        form->close();
        shownWhileRunning = form->isVisible();
        stopping = dialogText();
        for (Answer answer : stop ? QList<Answer>() : run.finish)
            MessageDialog::setNextAnswer(answer);
        if (run.release)
            run.release();
        if (!stop && run.goOn)
            run.goOn();
    });
    closer.start(10);
    for (Answer answer : run.asked)
        MessageDialog::setNextAnswer(answer);
    m_window.click(run.start);
    QVERIFY(closed);
    QVERIFY(shownWhileRunning);
    QVERIFY(!form->jobs().isBusy());
    const QString stoppingText = QStringLiteral("正在停止目前的工作，請稍候...");

    if (!stop) {
        // The window stays, also once what the job's end queued has run, and the
        // job finished: the files it writes are there.
        QVERIFY(stopping != stoppingText);
        bool settled = false;
        QTimer::singleShot(0, this, [&settled] { settled = true; });
        QTRY_VERIFY(settled);
        QVERIFY(form->isVisible());
        QVERIFY(filesBelow(run.written) != before);
        if (!run.product.isEmpty()) {
            const QByteArray product = TestPens::ReadFile(run.product);
            QVERIFY2(!product.isEmpty(), qPrintable(run.product));
            if (!run.productContent.isEmpty())
                QVERIFY(product == run.productContent);
        }
        return;
    }
    // Asked, stopped: the window says so and goes once the job has ended; nothing
    // was written, not even under a temporary name; its tools were ended and waited
    // for; the working folder goes with it.
    QCOMPARE(stopping, stoppingText);
    QTRY_VERIFY(form->isHidden());
    QCOMPARE(filesBelow(run.written).keys(), before.keys());
    QVERIFY(filesBelow(run.written) == before);
    if (!run.toolPidFile.isEmpty()) {
        // Its process id alone: it did not give up waiting, it was ended.
        const QByteArray record = TestPens::ReadFile(run.toolPidFile);
        const pid_t tool = pid_t(record.trimmed().toLongLong());
        QVERIFY2(tool > 0, record.constData());
        QVERIFY(::kill(tool, 0) != 0 && errno == ESRCH);
    }
    m_window.destroyWindow();
    QVERIFY(!QFileInfo::exists(work));
}

// Its own "close the program and open the folder" ends the application update
// first: the window closes at once, with nothing left to ask about.
void TestGuiCloseDuringJob::appUpdateClosesWhenAsked()
{
    const Job run = appUpdate();
    run.release();
    m_opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openOnDesktop");
    const auto restore =
        qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    StopJobQuestion::setNextAnswer(false);      // asked, it would keep the window
    MessageDialog::setNextAnswer(Answer::Left); // download
    MessageDialog::setNextAnswer(Answer::Left); // close and open the folder
    m_window.click(run.start);
    QTRY_VERIFY(m_window.form()->isHidden());
    QVERIFY(TestPens::ReadFile(run.product) == run.productContent);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(run.product).path() + '/')});
}

QTEST_MAIN(TestGuiCloseDuringJob)
#include "TestGuiCloseDuringJob.moc"
