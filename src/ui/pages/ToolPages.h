#pragma once

#include "ui/pages/Page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The total-play page (TabItem12): three columns of start, end and total-play
// number, one per sticker kind.
class PlayEditPage : public Page
{
    Q_OBJECT
public:
    explicit PlayEditPage(QWidget *parent);
    // Entry reset of the three groups of fields.
    void reset();

Q_SIGNALS:
    void backClicked();
    void writeClicked();

private:
    QList<QLineEdit *> m_fields;
    QList<QLabel *> m_labels;
};

// The magazine-card page (TabItem13).
class CardPage : public Page
{
    Q_OBJECT
public:
    explicit CardPage(QWidget *parent);
    // Entry reset: fields empty, end field disabled, labels hidden.
    void reset();

Q_SIGNALS:
    void backClicked();
    void writeClicked();

private:
    QLineEdit *m_start;
    QLineEdit *m_end;
    QLineEdit *m_number;
    QList<QLabel *> m_labels;
};

// The textbook-audio page (TabItem14).
class TextbookPage : public Page
{
    Q_OBJECT
public:
    explicit TextbookPage(QWidget *parent);
    QTableWidget *grid() const { return m_grid; }

Q_SIGNALS:
    void backClicked();
    void installClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_layout;
    QTableWidget *m_grid;
};
