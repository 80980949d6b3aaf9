// Journeys through the real top-level window on a real X display (Xvfb), driven
// by the window system's own input: the pointer glides onto a control, presses,
// releases and hovers, as a hand does, at the scale the screen gives the window
// (0.875 on 1366 x 768, 1 on 1440 x 900, 1.25 on 1920 x 1080).
#include "app/QtTranslations.h"
#include "online/UpdateServer.h"
#include "support/RealInput.h"
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/PageTable.h"
#include "ui/ScaledWindow.h"
#include "ui/Theme.h"
#include "ui/UiScale.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <X11/keysym.h>

class TestPointerJourneys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void homeFromEveryPage_data();
    void homeFromEveryPage();
    void controlsAnswerRealPress_data();
    void controlsAnswerRealPress();
    void menuEntryReachedByGlide_data();
    void menuEntryReachedByGlide();
    void menuStaysWhileOverButtonOrPanel();
    void transferByPointer();

private:
    QWidget *host() const { return ScaledWindow::HostOf(m_window.form()); }
    PageIndex currentPage() const { return ShownPage(m_window.form()); }
    QWidget *find(const QString &name) const { return m_window.find(name); }
    // A point on the page's bare background, below the top bar.
    void glideToBackground();
    // The menu's effect of entry `entry` (MainMenu1Btn ... MainMenu5Btn).
    void checkMenuEntryDone(const QString &entry, UiLanguage before);

    // Clicks `name` with the pointer once it shows, also from inside a wait of
    // the window; `clicked` tells when.
    void clickWhenShown(const QString &name, bool *clicked);
    // A one-second tone made by ffmpeg.
    QString makeWav(const QString &name) const;

    WindowFixture m_window;
    UpdateServer m_server;
    QString m_pen;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<RealInput> m_input;
};

void TestPointerJourneys::init()
{
    m_window.prepare();
    m_window.setSetting(Setting::LabPassword, QString::fromLatin1(TestLabPassword));
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    m_server.clearModes();
    // The label database the paging page and the menu's update fetch.
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=5\n");
    const QString archive = m_window.path(QStringLiteral("lab.bin"));
    QVERIFY(MakeLabArchive(archive, QString::fromLatin1(TestLabPassword),
                           {{QStringLiteral("pages.db"), QByteArray("line one\n")}}));
    m_server.serve(QStringLiteral("/QUPO/lab.bin"), TestPens::ReadFile(archive));
    m_pen = TestPens::MakePen(m_window.path(QStringLiteral("pen")));
    qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
    m_window.setSetting(Setting::Ffplay, QStringLiteral("/nonexistent/ffplay")); // no sound
    m_window.buildWindow();
    m_window.showWindow([this] { m_host = UiScale::ShowFitted(m_window.form()); });
    QVERIFY(QTest::qWaitForWindowExposed(host()));
    host()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host()));
    m_input = std::make_unique<RealInput>();
    QVERIFY2(m_input->isAvailable(), "no X display with the XTEST extension");
}

void TestPointerJourneys::cleanup()
{
    m_input.reset();
    m_host.reset();
    m_window.cleanup();
    m_server.stop();
}

void TestPointerJourneys::glideToBackground()
{
    // The bare strip left of the back buttons, low on the page.
    m_input->glideTo(m_window.form(), QPointF(0.02, 0.6));
}

void TestPointerJourneys::homeFromEveryPage_data()
{
    QTest::addColumn<PageIndex>("page");
    for (const PageIndex page : AllPages()) {
        if (page != PageIndex::Home)
            QTest::newRow(qPrintable(LookOfPage(page).objectName)) << page;
    }
}

void TestPointerJourneys::homeFromEveryPage()
{
    QFETCH(PageIndex, page);
    m_window.form()->goToPage(page);
    QCOMPARE(currentPage(), page);
    m_input->click(find(QStringLiteral("HomeBtn")));
    QCOMPARE(currentPage(), PageIndex::Home);
}

void TestPointerJourneys::controlsAnswerRealPress_data()
{
    QTest::addColumn<PageIndex>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<PageIndex>("nextPage");
    QTest::newRow("mode button") << PageIndex::Home << QStringLiteral("SmartToolBtn")
                                 << PageIndex::Tools;
    QTest::newRow("back button") << PageIndex::AudioFiles << QStringLiteral("MP3BackBtn")
                                 << PageIndex::Source;
    QTest::newRow("source button")
        << PageIndex::Source << QStringLiteral("BackupBtn") << PageIndex::BackupMode;
    QTest::newRow("ISBN field") << PageIndex::Paging << QStringLiteral("ISBNEdit")
                                << PageIndex::Paging;
}

void TestPointerJourneys::controlsAnswerRealPress()
{
    QFETCH(PageIndex, page);
    QFETCH(QString, control);
    QFETCH(PageIndex, nextPage);
    m_window.form()->goToPage(page);
    m_input->click(find(control));
    QCOMPARE(currentPage(), nextPage);
    // A field takes the keyboard at a press and then the typed keys.
    if (auto *field = qobject_cast<QLineEdit *>(find(control))) {
        QTRY_VERIFY(field->hasFocus());
        m_input->type(QStringLiteral("9789"));
        QCOMPARE(field->text(), QStringLiteral("9789"));
    }
}

void TestPointerJourneys::menuEntryReachedByGlide_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("settings") << QStringLiteral("MainMenu1Btn");
    QTest::newRow("history") << QStringLiteral("MainMenu2Btn");
    QTest::newRow("database update") << QStringLiteral("MainMenu3Btn");
    QTest::newRow("language switch") << QStringLiteral("MainMenu4Btn");
    QTest::newRow("quit") << QStringLiteral("MainMenu5Btn");
}

void TestPointerJourneys::menuEntryReachedByGlide()
{
    QFETCH(QString, entry);
    QVERIFY(m_window.form()->state().Paging.PagesDB.isEmpty());
    const UiLanguage language = CurrentUiLanguage();
    // From a page with a coloured bar: hover opens the menu, the pointer glides
    // down from the button into the panel and onto the entry.
    m_window.form()->goToPage(PageIndex::Source);
    QWidget *menu = find(QStringLiteral("MainMenuPanel"));
    QVERIFY(menu->isHidden());
    m_input->glideTo(find(QStringLiteral("MainMenuBtn")));
    QVERIFY(menu->isVisible());
    m_input->glideTo(find(entry), QPointF(0.9, 0.5));
    QVERIFY2(menu->isVisible(), "the menu closed on the way to its entry");
    m_input->press();
    m_input->release();
    QVERIFY(menu->isHidden());
    checkMenuEntryDone(entry, language);
}

void TestPointerJourneys::checkMenuEntryDone(const QString &entry, UiLanguage language)
{
    if (entry == QLatin1String("MainMenu1Btn"))
        QCOMPARE(currentPage(), PageIndex::Settings);
    else if (entry == QLatin1String("MainMenu2Btn"))
        QCOMPARE(currentPage(), PageIndex::History);
    else if (entry == QLatin1String("MainMenu3Btn"))
        QTRY_COMPARE(m_window.form()->state().Paging.PagesDB,
                     QStringList{QStringLiteral("line one")});
    else if (entry == QLatin1String("MainMenu4Btn"))
        QVERIFY(CurrentUiLanguage() != language);
    else
        QVERIFY(!host()->isVisible());
}

void TestPointerJourneys::menuStaysWhileOverButtonOrPanel()
{
    QWidget *menu = find(QStringLiteral("MainMenuPanel"));
    QWidget *button = find(QStringLiteral("MainMenuBtn"));
    m_input->glideTo(button);
    QVERIFY(menu->isVisible());
    // Into the panel, back onto the button, into the panel again: it stays.
    m_input->glideTo(find(QStringLiteral("MainMenu3Btn")));
    m_input->glideTo(button);
    m_input->glideTo(find(QStringLiteral("MainMenu1Label")));
    QVERIFY(menu->isVisible());
    // Out of the panel onto the page: it closes.
    glideToBackground();
    QTRY_VERIFY(menu->isHidden());
    // Escape closes it; so does a press elsewhere in the window.
    m_input->glideTo(button);
    QVERIFY(menu->isVisible());
    m_input->key(XK_Escape);
    QVERIFY(menu->isHidden());
    // Off the button onto the bar and back: open again, and it stays on the bar.
    QWidget *bar = find(QStringLiteral("ControlPanel"));
    m_input->glideTo(bar, QPointF(0.5, 0.5));
    QVERIFY(menu->isHidden());
    m_input->glideTo(button);
    QVERIFY(menu->isVisible());
    m_input->glideTo(bar, QPointF(0.5, 0.5));
    QVERIFY(menu->isVisible());
    m_input->press();
    m_input->release();
    QVERIFY(menu->isHidden());
    QCOMPARE(currentPage(), PageIndex::Home);
}

void TestPointerJourneys::clickWhenShown(const QString &name, bool *clicked)
{
    QWidget *button = find(name);
    auto *watcher = new QTimer(this);
    connect(watcher, &QTimer::timeout, this, [this, watcher, button, clicked] {
        if (!button->isVisible())
            return;
        watcher->deleteLater();
        watcher->stop();
        m_input->click(button);
        *clicked = true;
    });
    watcher->start(50);
}

QString TestPointerJourneys::makeWav(const QString &name) const
{
    const QString path = m_window.path(name);
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                       QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                       QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1"),
                       path});
    return path;
}

// From the home page to files on the pen, every control reached by the pointer;
// only the number is typed, and the system's file chooser answered by the test.
void TestPointerJourneys::transferByPointer()
{
    const QStringList files{makeWav(QStringLiteral("first.wav")),
                            makeWav(QStringLiteral("second.wav"))};
    m_input->click(find(QStringLiteral("SmartTransferBtn")));
    QCOMPARE(currentPage(), PageIndex::Source);
    m_input->click(find(QStringLiteral("MP3Btn")));
    QCOMPARE(currentPage(), PageIndex::AudioFiles);
    FileDialogs::setNextFileNames(files);
    m_input->click(find(QStringLiteral("MP3SelBtn")));
    auto *grid = m_window.find<QTableView>(QStringLiteral("MP3Grid"));
    QAbstractItemModel *model = grid->model();
    QTRY_COMPARE(model->rowCount(), 2);

    // The sticker field opens its menu like the button beside it.
    m_input->click(find(QStringLiteral("StkLabel")));
    m_input->click(find(QStringLiteral("StkMenu1Btn")));
    m_input->click(find(QStringLiteral("MP3LayerBtn")));
    m_input->click(find(QStringLiteral("LayerMenuImg01")));
    QCOMPARE(m_window.find<QLabel>(QStringLiteral("LayerLabel"))->text(), QStringLiteral("A"));

    // The first number typed into its cell; the rest numbered on the panel's yes.
    m_input->glideToPoint(grid->viewport(), grid->visualRect(model->index(0, 6)).center());
    m_input->press();
    m_input->release();
    m_input->type(QStringLiteral("7"));
    // The panel's question waits inside the key's handling: answered from there.
    bool answered = false;
    clickWhenShown(QStringLiteral("AutogenYes"), &answered);
    m_input->key(XK_Return);
    QTRY_VERIFY(answered);
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("8"));

    // The finished overlay is closed by the pointer too, while the job waits for it.
    bool closedOverlay = false;
    clickWhenShown(QStringLiteral("ProgressDoneBtn"), &closedOverlay);
    m_input->click(find(QStringLiteral("MP3ConvBtn")));
    QTRY_VERIFY_WITH_TIMEOUT(closedOverlay, 60000);
    QTRY_COMPARE(currentPage(), PageIndex::Source);
    for (const char *name : {"REC/A/A001/00007.mp3", "REC/A/A001/00008.mp3"})
        QVERIFY2(TestPens::ReadFile(m_pen + QLatin1String(name)).size() > 1000, name);
}

int main(int argc, char *argv[])
{
    const auto app = UiScale::MakeApplication(argc, argv);
    LoadQtTranslations();
    Theme::Apply();
    TestPointerJourneys test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPointerJourneys.moc"
