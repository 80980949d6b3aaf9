/*
 * Runs whole transfers from files or a disc image to a pen folder, and checks what arrives there,
 * in the backup and in the log. The click on a convert button comes back only after the job is
 * over, so timers started beforehand play the user: they close the overlay, answer questions or
 * close the window while the click is still running. Most tests fill the grid through
 * enterAudioFiles() and number its rows by setting the first one. One test instead starts the real
 * program as a process and ends it by signal.
 */
#include "support/CdImage.h"
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/AutogenPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/StopJobQuestion.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <csignal>

// The audio-file page driven through a whole transfer, as a user would, with
// the dialogs answered by the test.
class TestGuiTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void audioFilesReachThePen();
    void cdPageRipsTheTracksOfADiscStartingAtFour();
    void addedRowsAreNumberedForTheTransfer();
    void deviceTimerLeavesTheJobItsPens();
    void totalPlayNumberZeroIsRefused();
    void gainBoxRefusesWhatIsNotANumber_data();
    void gainBoxRefusesWhatIsNotANumber();
    void windowProcessEndsCleanlyOnSignal_data();
    void windowProcessEndsCleanlyOnSignal();
    void closingStopsTheTransferCleanly(); // closes the window: last

private:
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    void click(const QString &name) { m_window.click(name); }
    // Writes a short tone into the fixture's folder and returns its path, ready to be queued for
    // the file picker.
    QString makeWav(const QString &name);
    QAbstractItemModel *enterAudioFiles(const QStringList &files);
    QStringList convertAndCloseTheOverlay(const QString &button = QStringLiteral("MP3ConvBtn"));

    WindowFixture m_window;
    QString m_pen;
    TMainForm *m_form = nullptr;
};

QString TestGuiTransfer::makeWav(const QString &name)
{
    const QString path = m_window.path(name);
    TestPens::WriteTone(path, 1);
    return path;
}

void TestGuiTransfer::init()
{
    m_window.init([this](WindowFixture &window) {
        m_pen = TestPens::MakePen(window.path(QStringLiteral("pen")));
        qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
        // No finish sound in a test run.
        window.setSetting(Setting::Ffplay, QStringLiteral("/nonexistent/ffplay"));
    });
    m_form = m_window.form();
}

void TestGuiTransfer::cleanup()
{
    m_window.cleanup();
}

// Takes the longest way: sticker kind, layer, automatic numbering, a play list, then pen, backup
// and log.
void TestGuiTransfer::audioFilesReachThePen()
{
    const QStringList files{makeWav(QStringLiteral("第一首.wav")),
                            makeWav(QStringLiteral("second.wav"))};
    auto *tabs = find<QStackedWidget>(QStringLiteral("MainTabControl"));
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("MP3Btn"));
    QCOMPARE(ShownPage(m_form), PageIndex::AudioFiles);

    FileDialogs::setNextFileNames(files);
    click(QStringLiteral("MP3SelBtn"));
    auto *grid = find<QTableView>(QStringLiteral("MP3Grid"));
    QAbstractItemModel *model = grid->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("第一首.wav"));

    // The number column stays read-only until a sticker and a layer are chosen.
    QVERIFY(!(model->flags(model->index(0, 6)) & Qt::ItemIsEditable));

    click(QStringLiteral("MP3StkBtn"));
    QVERIFY(!find(QStringLiteral("StkMenuLayout"))->isHidden());
    click(QStringLiteral("StkMenu1Btn"));
    QCOMPARE(find<QLabel>(QStringLiteral("StkLabel"))->text(), QStringLiteral("單色貼紙"));
    click(QStringLiteral("MP3LayerBtn"));
    QVERIFY(!find(QStringLiteral("LayerMenuLayout"))->isHidden());
    // A layer item acts on release after the pointer has highlighted it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(find(QStringLiteral("LayerMenuImg01")), &enter);
    click(QStringLiteral("LayerMenuImg01"));
    QCOMPARE(find<QLabel>(QStringLiteral("LayerLabel"))->text(), QStringLiteral("A"));

    // The first row's number continues down the grid when the user says yes.
    AutogenPanel::setNextAnswer(true);
    model->setData(model->index(0, 6), QStringLiteral("7"));
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("8"));
    // The layer is carried down together with the number.
    QCOMPARE(model->index(1, 5).data().toString(), QStringLiteral("A"));

    // The number typed next names the play list on the pen: 12 becomes MEMO/00012.memo.
    find<QCheckBox>(QStringLiteral("CreateMemo2CheckBox"))->setChecked(true);
    QTest::keyClicks(find(QStringLiteral("CreateMemo2Edit")), QStringLiteral("12"));

    // Close the finished overlay once it shows.
    auto *done = find<QPushButton>(QStringLiteral("ProgressDoneBtn"));
    // The convert click does not return until the overlay has been dismissed, so Done is pressed
    // from a timer that fires inside that wait. Without it the test would hang.
    auto *closer = new QTimer(this);
    connect(closer, &QTimer::timeout, this, [done] {
        if (done->isVisible())
            done->click();
    });
    closer->start(50);
    click(QStringLiteral("MP3ConvBtn"));
    closer->stop();

    QCOMPARE(ShownPage(m_form), PageIndex::Source);
    QVERIFY(tabs->isEnabled());
    // Layer A and the numbers 7 and 8 give the folder REC/A/A001 and five-digit names.
    for (const char *name : {"REC/A/A001/00007.mp3", "REC/A/A001/00008.mp3"})
        QVERIFY2(TestPens::ReadFile(m_pen + QLatin1String(name)).startsWith("ID3") ||
                     TestPens::ReadFile(m_pen + QLatin1String(name)).size() > 1000,
                 name);
    const QByteArray memo = TestPens::ReadFile(m_pen + QStringLiteral("MEMO/00012.memo"));
    QCOMPARE(memo.size(), 512);
    // 0700 and 0800 are 7 and 8 as 16-bit numbers with the low byte first, the two files just
    // sent. The file keeps its full 512 bytes however short the list is.
    QCOMPARE(memo.left(6), QByteArray::fromHex("0700080018F6"));
    const QString backup = m_form->state().Folders.BackupDir;
    // The backup repeats the folder layout of the pen.
    QVERIFY(QFile::exists(backup + QStringLiteral("/REC/A/A001/00007.mp3")));
    // Empty parts are dropped so that the line break at the end of the log does not count as a
    // third entry.
    const QStringList log =
        QString::fromUtf8(TestPens::ReadFile(backup + QStringLiteral("/QupoTransLog.csv")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(log.size(), 2);
    QVERIFY(log.at(0).endsWith(QStringLiteral(",第一首.wav,單色貼紙,A,7,")));
    QVERIFY(log.at(1).endsWith(QStringLiteral(",second.wav,單色貼紙,A,8,")));
}

// Goes through the page's own buttons and hands back the model behind the grid. The view keeps the
// model, so the caller must not delete it.
QAbstractItemModel *TestGuiTransfer::enterAudioFiles(const QStringList &files)
{
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("MP3Btn"));
    FileDialogs::setNextFileNames(files);
    click(QStringLiteral("MP3SelBtn"));
    return find<QTableView>(QStringLiteral("MP3Grid"))->model();
}

// Converts; closes the finished overlay, and any message (returning its texts).
QStringList TestGuiTransfer::convertAndCloseTheOverlay(const QString &button)
{
    auto *done = find<QPushButton>(QStringLiteral("ProgressDoneBtn"));
    auto *dialog = find<MessageDialog>(QStringLiteral("DlgLayout"));
    QStringList shown;
    // A local timer: its callback refers to variables of this function, and both end together
    // after the click has returned.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (done->isVisible())
            done->click();
        if (dialog->isVisible()) {
            // Takes only labels that are showing and have text, so unused parts of the dialog do
            // not get into the result. A caller expecting no message compares with an empty list.
            for (const QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->isVisible() && !label->text().isEmpty())
                    shown << label->text();
            }
            // Closes the message without choosing a button, after its texts have been collected;
            // otherwise the job would go on waiting for an answer.
            dialog->HideDlg();
        }
    });
    closer.start(50);
    click(button);
    return shown;
}

// A disc need not begin with track 1, so a track's own number and its row in the grid have to be
// kept apart.
void TestGuiTransfer::cdPageRipsTheTracksOfADiscStartingAtFour()
{
    CdImageSpec disc;
    // Two tracks of one and two seconds, numbered from 4, so they are tracks 4 and 5.
    disc.seconds = {1, 2};
    disc.firstTrack = 4;
    // The image must be set as the drive before the CD button is pressed, because that button
    // reads the disc.
    m_window.setSetting(Setting::CdDrive, MakeCdImage(m_window.path(QStringLiteral("disc")), disc));
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("CDBtn"));
    QAbstractItemModel *model = find<QTableView>(QStringLiteral("CDGrid"))->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("CD音軌 4"));
    click(QStringLiteral("CDStkBtn"));
    click(QStringLiteral("StkMenu1Btn"));
    click(QStringLiteral("CDLayerBtn"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(find(QStringLiteral("LayerMenuImg01")), &enter);
    click(QStringLiteral("LayerMenuImg01"));
    AutogenPanel::setNextAnswer(true);
    model->setData(model->index(0, 6), QStringLiteral("7"));
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("8"));
    QCOMPARE(convertAndCloseTheOverlay(QStringLiteral("CDConvBtn")), QStringList());
    // Track 4 lasts one second and goes to 7, track 5 two seconds and goes to 8.
    const qint64 seven = QFileInfo(m_pen + QStringLiteral("REC/A/A001/00007.mp3")).size();
    const qint64 eight = QFileInfo(m_pen + QStringLiteral("REC/A/A001/00008.mp3")).size();
    // Twice the length should give about twice the size, and 1.5 leaves room for what does not
    // grow with length. If the tracks were swapped, the second file would be the smaller and the
    // check would fail.
    QVERIFY2(seven > 10000 && eight > 1.5 * seven,
             qPrintable(QStringLiteral("%1 %2").arg(seven).arg(eight)));
}

// Chooses the music-player kind, which is numbered here without choosing a layer.
void TestGuiTransfer::addedRowsAreNumberedForTheTransfer()
{
    QAbstractItemModel *model =
        enterAudioFiles({makeWav(QStringLiteral("m1.wav")), makeWav(QStringLiteral("m2.wav"))});
    click(QStringLiteral("MP3StkBtn"));
    click(QStringLiteral("StkMenu3Btn"));
    QCOMPARE(find<QLabel>(QStringLiteral("StkLabel"))->text(), QStringLiteral("隨身聽"));
    AutogenPanel::setNextAnswer(true);
    model->setData(model->index(0, 6), QStringLiteral("59501"));
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("59502"));
    // A third file added with the music-player kind: the grid is rebuilt and its
    // numbers come with the renumbering the convert button runs.
    FileDialogs::setNextFileNames({makeWav(QStringLiteral("m3.wav"))});
    click(QStringLiteral("MP3SelBtn"));
    QCOMPARE(model->rowCount(), 3);

    QCOMPARE(convertAndCloseTheOverlay(), QStringList());
    for (const char *name : {"MUSIC/001/59501.mp3", "MUSIC/001/59502.mp3", "MUSIC/001/59503.mp3"})
        QVERIFY2(QFileInfo::exists(m_pen + QLatin1String(name)), name);
    // The third row had no number of its own typed; it follows 59502 once the conversion has run.
    QCOMPARE(model->index(2, 6).data().toString(), QStringLiteral("59503"));
}

// The order of events matters: no pen at first, then the job's pen, then a second one while a
// question is open. The job must keep to the pens it started with even though the device timer
// updates the shared list.
void TestGuiTransfer::deviceTimerLeavesTheJobItsPens()
{
    // The device timer polls while no pen is attached: here since the CD
    // button found no disc.
    QFile::remove(m_pen + QStringLiteral("BOOK/OPEN.GMP"));
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("CDBtn"));
    auto *deviceTimer = m_form->findChild<QTimer *>(QStringLiteral("DetectDeviceTimer"));
    QVERIFY(deviceTimer && deviceTimer->isActive());
    QAbstractItemModel *model = enterAudioFiles({makeWav(QStringLiteral("t1.wav"))});
    click(QStringLiteral("MP3StkBtn"));
    click(QStringLiteral("StkMenu3Btn"));
    model->setData(model->index(0, 6), QStringLiteral("59501"));
    // A file with the same number makes the job stop and ask, and that pause is when the second
    // pen can arrive.
    QVERIFY(TestPens::WriteFile(m_pen + QStringLiteral("MUSIC/001/59501.mp3"), "older"));
    // The folder is ready now but stays unknown to the program until the mount table lists it.
    const QString later = TestPens::MakePen(m_window.path(QStringLiteral("later-pen")));

    auto *dialog = find<MessageDialog>(QStringLiteral("DlgLayout"));
    auto *question = find<QLabel>(QStringLiteral("DlgNormalLabel"));
    auto *done = find<QPushButton>(QStringLiteral("ProgressDoneBtn"));
    bool laterPlugged = false;
    QTimer user;
    // Each tick looks at what is on the screen and takes one step, so the order follows the
    // dialogs and not fixed delays.
    connect(&user, &QTimer::timeout, this, [&] {
        if (done->isVisible())
            done->click();
        if (!dialog->isVisible())
            return;
        if (question->text() == QStringLiteral("QUPO未接上！請接上QUPO後繼續")) {
            // Plugged in, and Continue pressed before the timer's next tick.
            TestPens::MakePen(m_pen);
            find<QPushButton>(QStringLiteral("DlgLeftBtn"))->click();
        } else if (question->text().startsWith(QStringLiteral("點讀筆中有相同編號的檔案"))) {
            // Meanwhile another pen comes, and the timer ticks over both.
            if (!laterPlugged) {
                laterPlugged = true;
                const QString line = QStringLiteral("70 29 8:17 / %1 rw - vfat /dev/sdb1 rw\n")
                                         .arg(QDir(later).absolutePath());
                TestPens::WriteFile(m_window.path(QStringLiteral("mountinfo")), line.toUtf8());
            } else if (!deviceTimer->isActive()) {
                find<QPushButton>(QStringLiteral("DlgLeftBtn"))->click();
            }
        }
    });
    user.start(20);
    click(QStringLiteral("MP3ConvBtn"));
    user.stop();

    QVERIFY(laterPlugged);
    QCOMPARE(m_form->state().Devices.QupoPath.size(), 2); // the timer saw both pens
    // The old content was the five bytes of "older", so more than 1000 bytes means it was
    // replaced.
    QVERIFY(TestPens::ReadFile(m_pen + QStringLiteral("MUSIC/001/59501.mp3")).size() > 1000);
    // The job asked about the pens it had; the later one is none of its business.
    QVERIFY(!QFileInfo::exists(later + QStringLiteral("MUSIC")));
}

void TestGuiTransfer::totalPlayNumberZeroIsRefused()
{
    // MEMO/00000.memo holds the pen's firmware version: number 0 never reaches it.
    QAbstractItemModel *model =
        enterAudioFiles({makeWav(QStringLiteral("z1.wav")), makeWav(QStringLiteral("z2.wav"))});
    click(QStringLiteral("MP3StkBtn"));
    click(QStringLiteral("StkMenu3Btn"));
    AutogenPanel::setNextAnswer(true);
    model->setData(model->index(0, 6), QStringLiteral("59501"));
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("59502"));
    // The list is asked for although no number will remain in its field, and the transfer must
    // still go through.
    find<QCheckBox>(QStringLiteral("CreateMemo2CheckBox"))->setChecked(true);
    // The field takes no 0: the number is cleared as it is typed.
    auto *memo = find<QLineEdit>(QStringLiteral("CreateMemo2Edit"));
    QTest::keyClicks(memo, QStringLiteral("0"));
    QCOMPARE(memo->text(), QString());
    QCOMPARE(convertAndCloseTheOverlay(), QStringList());
    // The rows went to the pen without a list; the firmware file was never touched.
    QCOMPARE(TestPens::FilesBelow(m_pen),
             (QStringList{"BOOK/OPEN.GMP", "MUSIC/001/59501.mp3", "MUSIC/001/59502.mp3"}));
}

// The words nan and inf are readable as floating-point values, so a box that merely converts its
// text could let them through.
void TestGuiTransfer::gainBoxRefusesWhatIsNotANumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("nan") << "nan" << false;
    QTest::newRow("NaN") << "NaN" << false;
    QTest::newRow("inf") << "inf" << false;
    QTest::newRow("-inf") << "-inf" << false;
    QTest::newRow("in range") << "12.5" << true;
}

// Checks each of the three gain boxes twice, first through its validator and then with real
// keystrokes.
void TestGuiTransfer::gainBoxRefusesWhatIsNotANumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    for (const char *name : {"CDGainNumberBox", "MP3GainNumberBox", "PagingGainNumberBox"}) {
        auto *box = find<QDoubleSpinBox>(QLatin1String(name));
        QVERIFY2(box, name);
        // A fresh copy for each box, because validate() takes its text by reference and may change
        // it.
        QString text = typed;
        int position = int(text.size());
        QCOMPARE(box->validate(text, position) == QValidator::Acceptable, accepted);
        // Typed as a user would: the box keeps a finite value in range (the job
        // refuses any other gain text as well).
        box->setEnabled(true);
        // A known value to fall back on: after a refused text the box must still read 10.
        box->setValue(10);
        box->selectAll();
        QTest::keyClicks(box, typed);
        // Turns whatever text is left into a value at once, as leaving the field would, so that
        // value() does not lag behind the keystrokes.
        box->interpretText();
        QVERIFY2(std::isfinite(box->value()), name);
        QVERIFY(box->value() >= -30 && box->value() <= 30);
        // 12.5 has an exact binary form, so the accepted row can be compared without rounding
        // trouble.
        QCOMPARE(box->value(), accepted ? typed.toDouble() : 10.0);
    }
}

void TestGuiTransfer::windowProcessEndsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Asked to end, the program closes its window and removes its working folder.
void TestGuiTransfer::windowProcessEndsCleanlyOnSignal()
{
    QFETCH(int, signalNumber);
    // The row's name is part of the path, so each signal gets an empty folder of its own.
    const QString work = m_window.path(QStringLiteral("sig/%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(work));
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Temporary folders follow TMPDIR, which brings the child's working folder to a place where it
    // can be counted.
    env.insert(QStringLiteral("TMPDIR"), work);
    // Lets the child show its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(env);
    window.start(qEnvironmentVariable("QUPO_BIN_DIR") + QStringLiteral("/qupo"), {});
    QVERIFY(window.waitForStarted());
    // True once there is exactly one working folder and it has its owner file, the sign that the
    // child has got far enough to have something to clean up.
    const auto owned = [&] {
        const QStringList folders = QDir(work).entryList({QStringLiteral("qupo-*")}, QDir::Dirs);
        return folders.size() == 1 &&
               QFileInfo::exists(work + QLatin1Char('/') + folders.first() + QLatin1Char('/') +
                                 WorkingFolder::OwnerFileName());
    };
    // The signal must not be sent earlier: with no folder made yet, the final check for leftovers
    // would pass without proving anything.
    QTRY_VERIFY_WITH_TIMEOUT(owned(), 60000);
    QCOMPARE(::kill(pid_t(window.processId()), signalNumber), 0);
    QVERIFY(window.waitForFinished(60000));
    // A process killed by the signal's default action would be reported as a crash exit, so this
    // shows that the signal was handled.
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
    QCOMPARE(QDir(work).entryList({QStringLiteral("qupo-*")}, QDir::AllEntries), QStringList());
}

// Closes the window in the middle of a job and checks that the external tool, the pen and the
// working folder are all left in order.
void TestGuiTransfer::closingStopsTheTransferCleanly()
{
    // A loudness tool that tells its process id and then takes its time.
    const QString slow = m_window.path(QStringLiteral("slowgain"));
    const QString pidFile = m_window.path(QStringLiteral("gain.pid"));
    // The shell writes its own process id, and exec then puts sleep in its place under the same
    // id. The number in the file is therefore that of the process the job has to end.
    QVERIFY(TestPens::WriteFile(slow, "#!/bin/sh\necho $$ > \"" + pidFile.toUtf8() +
                                          "\"\nexec sleep 60\n"));
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Applies to the whole process, so it is removed again after the conversion.
    qputenv("QUPO_MP3GAIN", slow.toLocal8Bit());

    QAbstractItemModel *model =
        enterAudioFiles({makeWav(QStringLiteral("c1.wav")), makeWav(QStringLiteral("c2.wav"))});
    click(QStringLiteral("MP3StkBtn"));
    click(QStringLiteral("StkMenu3Btn"));
    AutogenPanel::setNextAnswer(true);
    model->setData(model->index(0, 6), QStringLiteral("59801"));
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("59802"));

    // The window is closed while the tool runs.
    pid_t gain = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        const QByteArray pid = TestPens::ReadFile(pidFile);
        // The line break is written last; until it is there the number may be missing or cut
        // short.
        if (!pid.endsWith('\n'))
            return;
        // Stopped first, because the id file stays there and later ticks would try to close the
        // window again.
        closer.stop();
        gain = pid_t(pid.trimmed().toLongLong());
        // Closing during a job asks whether to stop it, so the answer is queued before close().
        StopJobQuestion::setNextAnswer(true);
        m_form->close();
    });
    closer.start(50);
    // Copied while the form exists; the path is needed once more after the window has been
    // destroyed.
    const QString work = m_form->workingFolder().root();
    QVERIFY(QFileInfo::exists(work));
    click(QStringLiteral("MP3ConvBtn"));
    qunsetenv("QUPO_MP3GAIN");

    // Still 0 if the tool never ran, and then the checks on its process would mean nothing.
    QVERIFY(gain > 0);
    QTRY_VERIFY(m_form->isHidden()); // once the stopped job has ended
    QVERIFY(!m_form->jobs().isBusy());
    // The tool was killed and waited for; nothing reached the pen.
    QVERIFY(::kill(gain, 0) != 0 && errno == ESRCH);
    QVERIFY(!QFileInfo::exists(m_pen + QStringLiteral("MUSIC/080")));
    // The working folder goes with the window, so the form is destroyed here, before cleanup(),
    // and its pointer is cleared so that it cannot be used afterwards.
    m_window.destroyWindow();
    m_form = nullptr;
    QVERIFY(!QFileInfo::exists(work));
}

QTEST_MAIN(TestGuiTransfer)
#include "TestGuiTransfer.moc"
