#pragma once

#include "ui/BlockingCard.h"

#include <QList>

class QTableWidget;

// "請勾選欲製作之書籍": one ticked row per book of the set. A click on the check
// column's header ticks every row, or unticks them when the first is ticked.
class SelBookDialog : public BlockingCard
{
    Q_OBJECT
public:
    SelBookDialog(QWidget *blocked, QWidget *parent);

    void open(const QStringList &titles);
    QList<bool> ticks() const;

Q_SIGNALS:
    void confirmClicked();

private:
    void toggleAllTicks(int column);

    QTableWidget *m_grid;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
