/*
 * Sends pointer, button and key events to the X server, then waits until they come back to the
 * application. An event filter on qApp counts by type what reaches a window; an action notes the
 * count, sends its request, and waitFor() runs the event loop until the count has grown. X works
 * in screen pixels and Qt in logical ones, so positions are converted by the primary screen's
 * pixel ratio. A wait that times out fails the current test and returns from its own function
 * only, so callers check currentTestFailed() before going on.
 */
#include "support/RealInput.h"

#include "ui/ScaledWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's event names would hide Qt's.
#undef KeyPress
#undef KeyRelease

#include <cmath>

namespace {
// A glide: steps of at most this many screen pixels.
constexpr int StepPixels = 12;
constexpr int EventTimeoutMs = 5000;
} // namespace

RealInput::RealInput()
{
    Display *display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
    m_display = display;
    // Callers must check isAvailable() first: the other methods pass m_display to Xlib without a
    // test of their own.
    if (!m_display)
        return;
    qApp->installEventFilter(this);
    // Each journey starts with the pointer in the screen's corner, off the window.
    m_native = QPoint(0, 0);
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event goes out at
    // once.
    XTestFakeMotionEvent(m_display, -1, 0, 0, CurrentTime);
    XSync(m_display, False);
}

RealInput::~RealInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool RealInput::eventFilter(QObject *watched, QEvent *event)
{
    // Counted once, where the window system hands the event to a window.
    if (watched->isWindowType()) {
        const int type = event->type();
        // Grows to the highest type met, with zeros in the gaps: a first event of type 5 makes six
        // entries. Types beyond the end have no entry yet, hence the size checks before each read.
        if (type >= m_seen.size())
            m_seen.resize(type + 1);
        ++m_seen[type];
        if (type == QEvent::MouseMove)
            m_lastMove = static_cast<QMouseEvent *>(event)->globalPosition();
    }
    return QObject::eventFilter(watched, event);
}

// `before` is the count taken before the request was sent. XSync() makes the server handle the
// request, and the QTRY macro runs the event loop in which the filter can count.
void RealInput::waitFor(int type, int before)
{
    XSync(m_display, False);
    const auto seen = [this, type, before] {
        return type < m_seen.size() && m_seen.at(type) > before;
    };
    QTRY_VERIFY_WITH_TIMEOUT(seen(), EventTimeoutMs);
}

void RealInput::moveStep(QPoint native)
{
    // A pointer that stays put causes no motion event, so a wait for one would time out.
    if (native == m_native)
        return;
    m_native = native;
    const double ratio = qApp->primaryScreen()->devicePixelRatio();
    const QPointF logical = QPointF(native) / ratio;
    const int before = QEvent::MouseMove < m_seen.size() ? m_seen.at(QEvent::MouseMove) : 0;
    XTestFakeMotionEvent(m_display, -1, native.x(), native.y(), CurrentTime);
    // Moves over no window of ours reach nobody; the others are waited for.
    bool overOurs = false;
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->geometry().contains(logical.toPoint()))
            overOurs = true;
    }
    if (!overOurs) {
        XSync(m_display, False);
        return;
    }
    waitFor(QEvent::MouseMove, before);
    // An earlier move could satisfy the count alone, so the position is compared too. The margin
    // allows for rounding between screen and logical pixels.
    QTRY_VERIFY_WITH_TIMEOUT((m_lastMove - logical).manhattanLength() < 2.5, EventTimeoutMs);
}

void RealInput::glideTo(const QWidget *widget, QPointF at)
{
    QVERIFY(widget);
    glideToPoint(widget, QPoint(int(widget->width() * at.x()), int(widget->height() * at.y())));
}

void RealInput::glideToPoint(const QWidget *widget, QPoint local)
{
    QVERIFY(widget);
    QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
    // Where the widget is drawn, scaled view or not.
    const QRect onScreen = ScaledWindow::ScreenRect(widget);
    // A widget 200 wide drawn 100 wide gives 0.5, so local x 40 lies 20 from its drawn left edge.
    // The lower bound of 1 avoids dividing by a zero width.
    const double scale = double(onScreen.width()) / std::max(1, widget->width());
    const double ratio = qApp->primaryScreen()->devicePixelRatio();
    const QPointF logical = QPointF(onScreen.topLeft()) + QPointF(local) * scale;
    const QPoint target = (logical * ratio).toPoint();
    const QPoint from = m_native;
    // From (0,0) to (30,10) the distance is 40, and 40 / 12 rounds up to 4 steps. At least one
    // step is made.
    const int steps =
        std::max(1, int(std::ceil(double((target - from).manhattanLength()) / StepPixels)));
    for (int i = 1; i <= steps; ++i) {
        // Each step is reckoned from the start, which moveStep() does not change, so rounding does
        // not add up and the last step lands on the target.
        moveStep(from + (target - from) * double(i) / steps);
        if (QTest::currentTestFailed())
            return;
    }
}

// Presses wherever the pointer stands, so glide there first. A press that reaches none of our
// windows fails after the timeout.
void RealInput::press()
{
    const int before =
        QEvent::MouseButtonPress < m_seen.size() ? m_seen.at(QEvent::MouseButtonPress) : 0;
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    waitFor(QEvent::MouseButtonPress, before);
}

void RealInput::release()
{
    const int before =
        QEvent::MouseButtonRelease < m_seen.size() ? m_seen.at(QEvent::MouseButtonRelease) : 0;
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    waitFor(QEvent::MouseButtonRelease, before);
}

void RealInput::click(const QWidget *widget)
{
    glideTo(widget);
    if (QTest::currentTestFailed())
        return;
    press();
    release();
}

void RealInput::key(unsigned long keysym, bool shift)
{
    const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    QVERIFY(code != 0);
    const int before = QEvent::KeyRelease < m_seen.size() ? m_seen.at(QEvent::KeyRelease) : 0;
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
    // With shift two releases arrive, the key's and then shift's. From a count of 4 this waits for
    // 6, so no late release is left to satisfy the next wait.
    waitFor(QEvent::KeyRelease, before + (shift ? 1 : 0));
}

void RealInput::type(const QString &text)
{
    for (const QChar c : text) {
        const bool upper = c.isUpper();
        // A capital is sent as its lower-case key with shift held: "A" becomes the key symbol "a"
        // plus shift.
        key(XStringToKeysym(QString(c.toLower()).toLatin1().constData()), upper);
    }
}
