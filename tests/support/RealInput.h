#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

class QWidget;
struct _XDisplay;

// A hand and a keyboard on the real display: pointer moves, button presses and
// key strokes go in through the X server's test extension (XTEST), so they reach
// the window the way a person's do, through the window system and, on a small
// screen, the scaled view. Each step waits until the application received it.
class RealInput : public QObject
{
    Q_OBJECT
public:
    RealInput();
    ~RealInput() override;

    // False where there is no X display with the test extension.
    bool isAvailable() const { return m_display != nullptr; }

    // Moves the pointer in small steps onto `widget`, at `at` (a fraction of its
    // size; default its centre), wherever the widget is drawn on the screen.
    void glideTo(const QWidget *widget, QPointF at = QPointF(0.5, 0.5));
    // The same onto the point `local` of the widget's own coordinates.
    void glideToPoint(const QWidget *widget, QPoint local);
    void press();
    void release();
    // Glides onto `widget`, then presses and releases the left button.
    void click(const QWidget *widget);
    // Presses and releases the key of X key symbol `keysym` (XK_Tab, XK_Return, ...).
    void key(unsigned long keysym, bool shift = false);
    // Types `text` of plain ASCII letters and digits.
    void type(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveStep(QPoint native);
    // Flushes the requests and waits until the application saw `count` more events
    // of `type` (for moves: saw the pointer at `expected`).
    void waitFor(int type, int before);

    _XDisplay *m_display = nullptr;
    QPoint m_native;    // where the pointer is, in screen pixels
    QPointF m_lastMove; // the last position a window received a move at
    QList<int> m_seen;  // counts by event type
};
