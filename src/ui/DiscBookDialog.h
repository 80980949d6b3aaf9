#pragma once

#include "ui/BlockingCard.h"

#include "catalogue/DiscSearch.h"

#include <QList>

class PictureButton;
class QTableWidget;

// The books whose disc is in the drive, best match first: title, set and disc
// number. Yes (or a double click on a row) chooses the selected book.
class DiscBookDialog : public BlockingCard
{
    Q_OBJECT
public:
    DiscBookDialog(QWidget *blocked, QWidget *parent);

    void open(const QList<DiscBook> &books);

Q_SIGNALS:
    void chosen(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void choose();
    void retranslate();

    QTableWidget *m_grid;
    PictureButton *m_yes;
    PictureButton *m_no;
};
