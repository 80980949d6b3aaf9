#pragma once

#include <QGraphicsView>
#include <QPointer>

class QGraphicsProxyWidget;

// A window that draws another window's content smaller, for screens below the
// design size: Qt's own scale factor does not go below 1, so the content is
// drawn through a scaled view instead (text and SVG art stay vector-sharp).
// Closing either one closes both; the content is handed back, not deleted.
class ScaledWindow : public QGraphicsView
{
    Q_OBJECT
public:
    ScaledWindow(QWidget *content, double scale);
    ~ScaledWindow() override;

    // The window that shows `widget`: its scaled host, or its own window.
    static QWidget *HostOf(QWidget *widget);
    // Where `widget` appears on the screen, scaled host or not.
    static QRect ScreenRect(const QWidget *widget);
    // The control of `widget`'s window that has the keyboard, scaled host or not
    // (inside a view, the application's focus widget is the view); null for none.
    static QWidget *FocusIn(const QWidget *widget);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_content;
    QGraphicsProxyWidget *m_proxy;
    QPointer<QWidget> m_keyboard; // the control inside that last took the keyboard
};
