#pragma once

#include "ui/PageTable.h"

#include <QImage>
#include <QWidget>

class QLabel;
class SvgPicture;
class BarButton;

// The top bar: its colour, the page icon and title, the home button and the menu button.
class ControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ControlPanel(QWidget *parent);

    // Applies the look of `page`.
    void showPage(PageIndex page);

    QColor barColour() const;
    int menuLook() const;      // 0: no menu button
    int homeHighlight() const; // 0: home button hidden
    QString title() const;     // empty when no title is shown
    QString iconShown() const; // objectName of the icon shown, empty for none
    QWidget *menuButton() const;

Q_SIGNALS:
    void menuHovered();
    void homeClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    PageIndex m_page = PageIndex::Home;
    QWidget *m_bar;
    QLabel *m_title;
    QList<SvgPicture *> m_icons;
    BarButton *m_menu;
    BarButton *m_home;
};

// A round button of the top bar: a white symbol on the bar, and, under the pointer,
// a white disc with the symbol in the page's colour.
class BarButton : public QWidget
{
    Q_OBJECT
public:
    BarButton(const QString &objectName, const QString &icon, QWidget *parent);

    void setScheme(int scheme);
    int scheme() const { return m_scheme; }
    bool highlighted() const { return m_highlighted; }

Q_SIGNALS:
    void entered();
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_icon;
    QImage m_symbol;
    QColor m_symbolColour;
    int m_scheme = 0;
    bool m_highlighted = false;
};
