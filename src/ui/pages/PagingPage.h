#pragma once

#include "ui/pages/GainControls.h"
#include "ui/pages/Page.h"

class QLineEdit;

// The smart-paging page (TabItem5): the barcode entry of a book and, once a book
// is chosen, the paging area.
class PagingPage : public Page
{
    Q_OBJECT
public:
    explicit PagingPage(QWidget *parent);

    // Entry reset: the barcode area shown and empty, the paging area hidden.
    void enter();
    QLineEdit *isbnEdit() const { return m_isbnEdit; }
    const GainControls &gain() const { return m_gain; }

Q_SIGNALS:
    void backClicked();
    void findClicked(const QString &isbn);
    void browseClicked();

private:
    QWidget *m_isbnLayout;
    QWidget *m_pagingLayout;
    QLineEdit *m_isbnEdit;
    GainControls m_gain;
    QList<QWidget *> m_pagingButtons;
};
