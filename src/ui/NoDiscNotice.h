#pragma once

#include <QWidget>

// The no-disc notice of the source page (NoCDDlgLayout); its OK stops the CD polling.
class NoDiscNotice : public QWidget
{
    Q_OBJECT
public:
    explicit NoDiscNotice(QWidget *parent);

    void showNotice();

Q_SIGNALS:
    void okClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
