// The real window on a real X display (Xvfb) of a given size: the window, its
// bottom row, an open dialog, the file chooser and the log window all lie inside
// the screen's available area. With QUPO_SCREENSHOT_DIR set, each state is also
// saved there as a picture of the whole screen.
#include "app/DialogKind.h"
#include "app/QtTranslations.h"
#include "support/WindowFixture.h"
#include "ui/FileDialogs.h"
#include "ui/LogForm.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/ScaledWindow.h"
#include "ui/Theme.h"
#include "ui/UiScale.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QtMath>

// Checks the scale chosen for a table of screen sizes, then shows the real window and compares
// rectangles on the screen with its available area. A test that needs a window calls showFitted()
// itself, which fills m_form, m_host and m_logForm; window(), available() and shot() go through
// m_form and so work only after it. Parts inside the window are measured with
// ScaledWindow::ScreenRect, top-level windows by their frames. Qt Test runs init() and cleanup()
// around each test and data row, so no window is carried over.
class TestScreenFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fitScale_data();
    void fitScale();
    void windowIsScaledToTheScreen();
    void bottomRowIsReachable();
    void messageDialogInsideScreen();
    void fileChooserInsideScreen();
    void logWindowInsideScreen();

private:
    QWidget *window() const { return ScaledWindow::HostOf(m_form); }
    QRect available() const { return window()->screen()->availableGeometry(); }
    // The window's frame; where the display draws no title bar, one is added
    // above the window, pushing it down as a window manager would.
    static QRect frameWithTitleBar(const QWidget *top)
    {
        // Equal tops mean no title bar was drawn: a frame top of 10 over a content top of 38 is
        // taken as it is, while 10 over 10 gets FrameReserve added at the bottom edge.
        const QRect frame = top->frameGeometry();
        return frame.top() < top->geometry().top() ? frame
                                                   : frame.adjusted(0, 0, 0, UiScale::FrameReserve);
    }
    void shot(const QString &name) const;
    // The window fitted to the screen as the program shows it, its splash gone.
    void showFitted();

    WindowFixture m_window;
    TMainForm *m_form = nullptr;
    // Holds what UiScale::ShowFitted returns; null until showFitted() has run.
    std::unique_ptr<QWidget> m_host;
    TLogForm *m_logForm = nullptr;
};

void TestScreenFit::init()
{
    m_window.prepare();
}

// A failed check in here returns only from this helper, so the calling test is marked failed but
// still runs on.
void TestScreenFit::showFitted()
{
    m_window.buildWindow();
    m_form = m_window.form();
    // Created without a parent; cleanup() deletes it.
    m_logForm = new TLogForm;
    m_form->setLogForm(m_logForm);
    m_window.showWindow([this] { m_host = UiScale::ShowFitted(m_form); });
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestScreenFit::cleanup()
{
    // The fitScale rows never build a window, so m_host and m_logForm may be null here, which
    // reset() and delete accept.
    m_host.reset();
    m_window.cleanup();
    m_form = nullptr;
    delete m_logForm;
    // Cleared because cleanup() runs again after the next test, where a stale pointer would be
    // deleted twice.
    m_logForm = nullptr;
}

void TestScreenFit::shot(const QString &name) const
{
    const QString folder = qEnvironmentVariable("QUPO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Keeps events running for a moment so that pending painting reaches the display before the
    // grab.
    QTest::qWait(200);
    // Screen geometry is in device-independent units; times the ratio it gives the pixels used in
    // the file name, as in screen-1366x768-home.png.
    const QSize screen = window()->screen()->geometry().size() * window()->devicePixelRatioF();
    const QString file = QStringLiteral("%1/screen-%2x%3-%4.png")
                             .arg(folder)
                             .arg(qRound(double(screen.width())))
                             .arg(qRound(double(screen.height())))
                             .arg(name);
    QVERIFY2(window()->screen()->grabWindow(0).save(file), qPrintable(file));
}

// Every expected scale is a multiple of 0.125. Height alone can decide it: 1920 wide gives 1.25 at
// 1080 high but 1.125 at 1040.
void TestScreenFit::fitScale_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    QTest::newRow("1366x768 laptop") << QSize(1366, 768) << 0.875;
    QTest::newRow("1366x768 with a top bar") << QSize(1366, 740) << 0.875;
    QTest::newRow("1280x800") << QSize(1280, 800) << 0.875;
    QTest::newRow("1024x600 netbook") << QSize(1024, 600) << 0.625;
    QTest::newRow("narrow 800x1000") << QSize(800, 1000) << 0.75;
    QTest::newRow("tiny") << QSize(640, 400) << 0.5;
    QTest::newRow("1440x900 stays") << QSize(1440, 875) << 1.0;
    QTest::newRow("1920x1080 grows") << QSize(1920, 1080) << 1.25;
    QTest::newRow("1920x1080 with a panel") << QSize(1920, 1040) << 1.125;
    QTest::newRow("2560x1440") << QSize(2560, 1400) << 1.625;
    QTest::newRow("unknown screen") << QSize() << 1.0;
}

void TestScreenFit::fitScale()
{
    QFETCH(QSize, available);
    QFETCH(double, scale);
    const double chosen = UiScale::FitScale(available);
    QCOMPARE(chosen, scale);
    // The size check skips the unknown screen, whose empty size still yields 1.0, and a scale of
    // 0.5, as in the 640x400 row, where the window need not fit.
    if (!available.isEmpty() && chosen > 0.5) {
        QVERIFY(UiScale::DesignSize.width() * chosen <= available.width());
        QVERIFY(UiScale::DesignSize.height() * chosen + UiScale::FrameReserve <=
                available.height());
    }
}

void TestScreenFit::windowIsScaledToTheScreen()
{
    showFitted();
    // The scale chosen for this screen's area in pixels: the window's size on the
    // screen is the design size times that scale, in device pixels.
    const double pixelRatio = window()->devicePixelRatioF();
    // FitScale is given pixels here, so the available area is converted from device-independent
    // units first.
    const double scale = UiScale::FitScale(available().size() * pixelRatio);
    const QSize onScreen = window()->size() * pixelRatio;
    // A fraction of a pixel counts as a whole one: a product of 1225.5 would expect 1226.
    QCOMPARE(onScreen.width(), qCeil(UiScale::DesignSize.width() * scale));
    QCOMPARE(onScreen.height(), qCeil(UiScale::DesignSize.height() * scale));
    // Positions keep their design values.
    QCOMPARE(m_form->size(), UiScale::DesignSize);
    const QRect frame = frameWithTitleBar(window());
    QVERIFY2(available().contains(frame),
             qPrintable(QStringLiteral("window %1,%2 %3x%4 outside the screen")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
    shot(QStringLiteral("home"));
}

void TestScreenFit::bottomRowIsReachable()
{
    showFitted();
    // The controls must be on the current page, or isVisible() below is false for them.
    m_form->goToPage(PageIndex::AudioFiles);
    for (const char *name :
         {"MP3BackBtn", "MP3GainCheckBox", "MP3GainNumberBox", "CreateMemo2Edit", "MP3ConvBtn"}) {
        const auto *control = m_form->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(control && control->isVisible(), name);
        // A widget's own geometry is relative to its parent, so it has to be mapped to the screen
        // before this comparison.
        QVERIFY2(available().contains(ScaledWindow::ScreenRect(control)), name);
    }
    shot(QStringLiteral("audio-files"));
}

void TestScreenFit::messageDialogInsideScreen()
{
    showFitted();
    auto *dialog = m_form->findChild<MessageDialog *>(QStringLiteral("DlgLayout"));
    dialog->ShowDlg(DlgKind::OkCancel, QStringLiteral("點讀筆中有相同編號的檔案。確定要覆蓋？"));
    QVERIFY(dialog->isVisible());
    for (const char *name : {"DlgLayout", "DlgLeftBtn", "DlgRightBtn"}) {
        const auto *part = m_form->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(available().contains(ScaledWindow::ScreenRect(part)), name);
    }
    shot(QStringLiteral("dialog"));
    QTest::mouseClick(m_form->findChild<QWidget *>(QStringLiteral("DlgRightBtn")), Qt::LeftButton);
    QVERIFY(dialog->isHidden());
}

void TestScreenFit::fileChooserInsideScreen()
{
    showFitted();
    QRect chooser;
    const QWidget *chooserParent = nullptr;
    bool seen = false;
    // Queued before OpenFiles, which returns only once the chooser is closed: the timer fires
    // inside that wait, measures the chooser and rejects it. Capturing locals by reference works
    // because they outlive the wait.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = QTest::qWaitForWindowExposed(dialog);
        chooser = frameWithTitleBar(dialog);
        chooserParent = dialog->parentWidget();
        shot(QStringLiteral("file-chooser"));
        dialog->reject();
    });
    const QStringList picked =
        FileDialogs::OpenFiles(m_form, QStringLiteral("選擇音檔"), QStringLiteral("*.mp3"));
    // Checked out here because a failed check inside the lambda would leave only the lambda. If no
    // chooser was the active modal widget, seen is still false.
    QVERIFY(seen);
    QVERIFY(picked.isEmpty());
    QVERIFY2(available().contains(chooser), "file chooser outside the screen");
    // The form is passed in, yet the chooser must belong to the top-level host window.
    QVERIFY(chooserParent == window());
}

void TestScreenFit::logWindowInsideScreen()
{
    showFitted();
    m_form->goToPage(PageIndex::History);
    QTest::mouseClick(m_form->findChild<QWidget *>(QStringLiteral("SmartPageLog")), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(m_logForm));
    QVERIFY(available().contains(frameWithTitleBar(m_logForm)));
    // Centred on the window as it shows, and inside it.
    const QRect main = window()->frameGeometry();
    const QPoint offCentre = m_logForm->frameGeometry().center() - main.center();
    // The horizontal and vertical offsets are added up: 2 and -2 make 4 and pass, 3 and -2 make 5
    // and fail.
    QVERIFY2(offCentre.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    QVERIFY(main.contains(m_logForm->frameGeometry()));
    // Every column's header and a date with its seconds show whole, without a
    // horizontal scroll bar.
    auto *grid = m_logForm->findChild<QTableView *>(QStringLiteral("LogGrid"));
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    const QFontMetrics header = grid->horizontalHeader()->fontMetrics();
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        // Strictly wider than the text: a title 60 pixels long needs a column of at least 61.
        QVERIFY2(grid->columnWidth(column) > header.horizontalAdvance(title), qPrintable(title));
    }
    QVERIFY(grid->columnWidth(0) >
            grid->fontMetrics().horizontalAdvance(QStringLiteral("2026/12/15 13:39:07")));
    shot(QStringLiteral("log-window"));
    m_logForm->hide();
}

int main(int argc, char *argv[])
{
    // The application object must exist before any widget; declared ahead of the test object, it
    // is also destroyed after it.
    const auto app = UiScale::MakeApplication(argc, argv);
    LoadQtTranslations();
    Theme::Apply();
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestScreenFit.moc"
