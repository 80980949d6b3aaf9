#pragma once

#include <QWidget>

// The drop-down menu of the top bar. Its five entries share one handler that
// acts on the entry's `Tag`.
class MainMenuPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MainMenuPanel(QWidget *parent);

    // Opens the menu above the content of `page`.
    void openOn(QWidget *page);

Q_SIGNALS:
    // The entry with this tag was clicked; the menu has closed.
    void entryChosen(int tag);

protected:
    void changeEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void MainMenu1BtnClick();
    void retranslate();
};
