#pragma once

#include <QPointer>
#include <QWidget>

// A dialog card drawn over a page. While it shows, `blocked` (the page area under
// it) is disabled; hiding the card by any path enables it again.
class BlockingCard : public QWidget
{
    Q_OBJECT
public:
    BlockingCard(const QString &objectName, const QSize &size, const QString &title,
                 QWidget *blocked, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QWidget> m_blocked;
    bool m_disabledIt = false;
};
