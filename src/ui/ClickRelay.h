#pragma once

#include <QObject>

class QWidget;

// Makes a plain widget (a label, a picture) clickable: a left-button press and
// release inside it emits `clicked`. Owned by the widget.
class ClickRelay : public QObject
{
    Q_OBJECT
public:
    static ClickRelay *watch(QWidget *widget);

Q_SIGNALS:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClickRelay(QWidget *widget);

    bool m_pressed = false;
};
