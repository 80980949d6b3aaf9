#pragma once

#include <QWidget>

class PictureButton;

// The sequential-numbering question (AutogenLayout): "以下是否依序編號".
class AutogenPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AutogenPanel(QWidget *parent);

    // Test seam: the next questions are answered at once, oldest first.
    static void setNextAnswer(bool yes);
    static void clearNextAnswers();

    void ask();

Q_SIGNALS:
    void answered(bool yes);

private:
    void answer(bool yes);

    PictureButton *m_yes;
    PictureButton *m_no;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
