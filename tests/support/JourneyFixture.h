#pragma once

#include "online/UpdateServer.h"
#include "support/RealInput.h"
#include "support/WindowFixture.h"
#include "ui/pages/Page.h"

#include <QStringList>

#include <functional>
#include <memory>

// The real top-level window on an X display, fitted to the screen as the program
// shows it, for journeys driven by the X server's pointer and keys: a local
// update server with a label database, an empty pen, and no sound.
class JourneyFixture
{
public:
    // Call from the test's initTestCase() and cleanupTestCase(): one server for
    // every journey, its files set anew by each init().
    void startServer();
    void stopServer() { m_server.stop(); }
    // Call from the test's init() and cleanup().
    void init();
    void cleanup();

    WindowFixture &window() { return m_window; }
    const WindowFixture &window() const { return m_window; }
    RealInput &input() { return *m_input; }
    UpdateServer &server() { return m_server; }
    const QString &pen() const { return m_pen; }
    // The window the user sees: the scaled host, or the form itself.
    QWidget *host() const;
    PageIndex currentPage() const;
    QWidget *find(const QString &name) const { return m_window.find(name); }

    // Once `name` shows, calls `act`, also from inside a wait of the window (a
    // question asked inside a key's handling); `done` tells when.
    void whenShown(const QString &name, const std::function<void()> &act, bool *done);

    // The transfer journeys' audio: two one-second tones made by ffmpeg.
    QStringList transferFiles() const;
    // Both, numbered 7 and 8 on layer A, are on the pen.
    void checkTransferred() const;

    // The smart-paging journeys' book: served in the label database, of a type
    // that brings its own files, its label file and the audio of the same name
    // in the user's folder. A failure to set it up shows in
    // QTest::currentTestFailed().
    struct PagingBook
    {
        QString isbn;
        QString labelFile;
        QString audioFile;
    };
    PagingBook preparePagingBook();
    // The book made into pages numbered from 7: its audio and labels on the pen.
    void checkPaged() const;

private:
    QString makeWav(const QString &name) const;

    WindowFixture m_window;
    UpdateServer m_server;
    QString m_pen;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<RealInput> m_input;
};
