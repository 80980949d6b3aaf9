#pragma once

#include "ui/pages/Page.h"

// The history page: opens the transfer log or the paging log.
class HistoryPage : public Page
{
    Q_OBJECT
public:
    explicit HistoryPage(QWidget *parent);

    void enter() override;

Q_SIGNALS:
    void transferLogClicked();
    void pagingLogClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
