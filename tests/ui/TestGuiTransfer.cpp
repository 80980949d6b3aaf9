#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/AutogenPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The audio-file page driven through a whole transfer, as a user would, with
// the dialogs answered by the test.
class TestGuiTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void audioFilesReachThePen();

private:
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    void click(const QString &name) { m_window.click(name); }
    QString makeWav(const QString &name);

    WindowFixture m_window;
    QString m_pen;
    TMainForm *m_form = nullptr;
};

QString TestGuiTransfer::makeWav(const QString &name)
{
    const QString path = m_window.path(name);
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                       QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                       QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1"),
                       path});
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

void TestGuiTransfer::audioFilesReachThePen()
{
    const QStringList files{makeWav(QStringLiteral("第一首.wav")),
                            makeWav(QStringLiteral("second.wav"))};
    auto *tabs = find<QStackedWidget>(QStringLiteral("MainTabControl"));
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("MP3Btn"));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabItem4"));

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
    QCOMPARE(model->index(1, 5).data().toString(), QStringLiteral("A"));

    find<QCheckBox>(QStringLiteral("CreateMemo2CheckBox"))->setChecked(true);
    QTest::keyClicks(find(QStringLiteral("CreateMemo2Edit")), QStringLiteral("12"));

    // Close the finished overlay once it shows.
    auto *done = find<QPushButton>(QStringLiteral("ProgressDoneBtn"));
    auto *closer = new QTimer(this);
    connect(closer, &QTimer::timeout, this, [done] {
        if (done->isVisible())
            done->click();
    });
    closer->start(50);
    click(QStringLiteral("MP3ConvBtn"));
    closer->stop();

    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabItem2"));
    QVERIFY(tabs->isEnabled());
    for (const char *name : {"REC/A/A001/00007.mp3", "REC/A/A001/00008.mp3"})
        QVERIFY2(TestPens::ReadFile(m_pen + QLatin1String(name)).startsWith("ID3") ||
                     TestPens::ReadFile(m_pen + QLatin1String(name)).size() > 1000,
                 name);
    const QByteArray memo = TestPens::ReadFile(m_pen + QStringLiteral("MEMO/00012.memo"));
    QCOMPARE(memo.size(), 512);
    QCOMPARE(memo.left(6), QByteArray::fromHex("0700080018F6"));
    const QString backup = m_form->state().BackupDir;
    QVERIFY(QFile::exists(backup + QStringLiteral("/REC/A/A001/00007.mp3")));
    const QStringList log =
        QString::fromUtf8(TestPens::ReadFile(backup + QStringLiteral("/QupoTransLog.csv")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(log.size(), 2);
    QVERIFY(log.at(0).endsWith(QStringLiteral(",第一首.wav,單色貼紙,A,7,")));
    QVERIFY(log.at(1).endsWith(QStringLiteral(",second.wav,單色貼紙,A,8,")));
}

QTEST_MAIN(TestGuiTransfer)
#include "TestGuiTransfer.moc"
