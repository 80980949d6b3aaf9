#pragma once

#include <QWidget>

// The entries of the top bar's menu, from the top.
enum class MenuEntry
{
    Settings,
    History,
    UpdateDatabase,
    SwitchLanguage,
    Quit,
};

// The drop-down menu of the top bar. Open, it stays while the pointer is over it or over
// its menu button; it closes when the pointer leaves both onto the page, on a
// press anywhere else in the window, and on Escape.
class MainMenuPanel : public QWidget
{
    Q_OBJECT
public:
    MainMenuPanel(QWidget *parent, QWidget *menuButton);

    // Opens the menu above the content of `page`.
    void openOn(QWidget *page);
    // The pointer came onto the page: the menu closes unless that was onto the
    // menu itself (the page is told before the menu).
    void closeUnlessPointerOver();

Q_SIGNALS:
    // The entry was clicked; the menu has closed.
    void entryChosen(MenuEntry entry);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    bool isMenuPart(const QWidget *widget) const;

    QWidget *m_menuButton;
};
