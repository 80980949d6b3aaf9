/*
 * Sets up one journey at a time in a fixed order: folders and settings, the files the local server
 * hands out, the simulated pen, the window, and last the XTEST input that drives it. Settings and
 * environment come before the window because the window is built on them. cleanup() undoes this
 * from the input inwards, while the server keeps running between journeys. The check methods read
 * the pen's folder directly.
 */
#include "support/JourneyFixture.h"

#include "online/PagingBooks.h"
#include "support/FaultyPen.h"
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "ui/MainForm.h"
#include "ui/ScaledWindow.h"
#include "ui/UiScale.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>

void JourneyFixture::startServer()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
}

void JourneyFixture::init()
{
    // Must come first: it makes the temporary home that path() uses and unsets QUPO_SIMULATED_PEN,
    // which is set again below.
    m_window.prepare();
    m_window.setSetting(Setting::LabPassword, QString::fromLatin1(TestLabPassword));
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
    // The host is made inside the callback because showWindow() shortens the device timer just
    // before it calls this.
    m_window.showWindow([this] { m_host = UiScale::ShowFitted(m_window.form()); });
    QVERIFY(QTest::qWaitForWindowExposed(host()));
    host()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host()));
    m_input = std::make_unique<RealInput>();
    QVERIFY2(m_input->isAvailable(), "no X display with the XTEST extension");
}

void JourneyFixture::cleanup()
{
    // The input goes first so that its event filter is gone before the windows are torn down; the
    // host goes before the form.
    m_input.reset();
    m_host.reset();
    m_window.cleanup();
}

QWidget *JourneyFixture::host() const
{
    return ScaledWindow::HostOf(m_window.form());
}

PageIndex JourneyFixture::currentPage() const
{
    return ShownPage(m_window.form());
}

// The widget must exist already, if hidden, since find() ends the run otherwise. `done` must
// outlive the watch, as it is written after `act` returns.
void JourneyFixture::whenShown(const QString &name, const std::function<void()> &act, bool *done)
{
    QWidget *widget = find(name);
    // As a child of the widget, the timer dies with it and cannot fire on a destroyed one.
    auto *watcher = new QTimer(widget);
    QObject::connect(watcher, &QTimer::timeout, widget, [watcher, widget, act, done] {
        if (!widget->isVisible())
            return;
        watcher->deleteLater();
        // Stopped before act(), which may run an event loop of its own where another tick would
        // call it again.
        watcher->stop();
        act();
        *done = true;
    });
    watcher->start(50);
}

QString JourneyFixture::makeWav(const QString &name) const
{
    const QString path = m_window.path(name);
    TestPens::WriteTone(path, 1);
    return path;
}

QStringList JourneyFixture::transferFiles() const
{
    return {makeWav(QStringLiteral("first.wav")), makeWav(QStringLiteral("second.wav"))};
}

void JourneyFixture::checkTransferred() const
{
    for (const char *name : {"REC/A/A001/00007.mp3", "REC/A/A001/00008.mp3"})
        QVERIFY2(TestPens::ReadFile(m_pen + QLatin1String(name)).size() > 1000, name);
}

JourneyFixture::PagingBook JourneyFixture::preparePagingBook()
{
    const PagingBook book{QStringLiteral("9789860000400"),
                          m_window.path(QStringLiteral("mine/Book1.Lab")),
                          m_window.path(QStringLiteral("mine/Book1.mp3"))};
    // QVERIFY returns without a value, so it needs a void function around it. The book is returned
    // even when a step failed.
    [&] {
        QVERIFY(PagingBooks::Serve(m_server, QStringLiteral("6")));
        QVERIFY(TestPens::WriteFile(book.labelFile, TestPens::LabelFile(0, 3)));
        QVERIFY(FaultyPen::MakeAudio(book.audioFile));
    }();
    return book;
}

void JourneyFixture::checkPaged() const
{
    // ReadFile() gives an empty array for a missing file, so the size check covers that case too.
    QVERIFY(TestPens::ReadFile(m_pen + QStringLiteral("MARK/SB0007.mp3")).size() > 1000);
    QVERIFY(QFileInfo::exists(m_pen + QStringLiteral("MARK/SB0007.lab")));
}
