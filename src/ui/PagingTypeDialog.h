#pragma once

#include "ui/BlockingCard.h"

class QPushButton;

// "選 擇 製 作 方 式": make this book, some books or the whole set.
class PagingTypeDialog : public BlockingCard
{
    Q_OBJECT
public:
    PagingTypeDialog(QWidget *blocked, QWidget *parent);

    // "製作本書" is offered unless the set itself was chosen.
    void open(bool thisBookEnabled);

Q_SIGNALS:
    void thisBookClicked();
    void someBooksClicked();
    void allBooksClicked();

private:
    QPushButton *m_thisBook;
};
