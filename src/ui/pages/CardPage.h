#pragma once

#include "ui/pages/Page.h"
#include "ui/pages/ToolFields.h"

class PictureButton;

// The magazine-card page: a range of single-colour numbers and a
// card number, checked as the user types; the write button writes the card's
// list and slot files onto every pen.
class CardPage : public Page
{
    Q_OBJECT
public:
    CardPage(const ToolContext &context, QWidget *parent);
    // Entry reset: fields empty, end field disabled, labels hidden.
    void enter() override;

Q_SIGNALS:
    void backClicked();
    // The write ended with the card written or an existing card kept.
    void showToolsPage();

private:
    void checkCardStart();
    void checkCardEnd();
    void checkCardNumber();
    void writeCard();

    ToolContext m_context;
    QLineEdit *m_start;
    QLineEdit *m_end;
    QLineEdit *m_number;
    QLabel *m_startLabel;
    QLabel *m_endLabel;
    QLabel *m_numberLabel;
    PictureButton *m_write;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
