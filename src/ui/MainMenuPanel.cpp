#include "ui/MainMenuPanel.h"

#include "ui/Retranslate.h"
#include "ui/ScaledWindow.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

MainMenuPanel::MainMenuPanel(QWidget *parent, QWidget *menuButton)
    : QWidget(parent)
    , m_menuButton(menuButton)
{
    setObjectName(QStringLiteral("MainMenuPanel"));
    // A press on the panel between its entries is not a press elsewhere.
    setAttribute(Qt::WA_NoMousePropagation);
    resize(290, 300); // five entries 52 apart below the header
    auto *header = Theme::MakeLabel(QStringLiteral("MainMenu1Label"), {}, this, 16,
                                    QColor(0x8a, 0x96, 0xa0), true);
    header->setGeometry(0, 4, 290, 36);
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("MainMenu%1Btn").arg(i + 1));
        button->setFont(Theme::Font(18, true));
        button->setCursor(Qt::PointingHandCursor);
        button->setGeometry(10, 40 + 52 * i, 270, 46);
        // Enter chooses the entry that has the keyboard, as Space does.
        button->setAutoDefault(true);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-radius: 12px; color: #333d47; "
                           "background: transparent; }"
                           "QPushButton:hover { background: #eaf7fd; color: #1b8fc9; }"
                           "QPushButton:focus { border: 3px solid #ffa800; }"));
        connect(button, &QPushButton::clicked, this, [this, entry = MenuEntry(i)] {
            hide();
            Q_EMIT entryChosen(entry);
        });
    }
    retranslate();
    hide();
}

void MainMenuPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MainMenuPanel::retranslate()
{
    // The short captions hold five ideographic spaces and two plain ones, so that
    // they are as wide as the rest.
    SetChildText(this, QStringLiteral("MainMenu1Label"), tr("關　　　　　  於"));
    const QStringList captions{
        tr("設　　　　　  定"),  tr("歷 史 資 料 查 詢"), tr("線 上 更 新 資 料 庫"),
        tr("中 英 語 系 切 換"), tr("結 　束　程　 式"),
    };
    for (int i = 0; i < captions.size(); ++i)
        SetChildText(this, QStringLiteral("MainMenu%1Btn").arg(i + 1), captions.at(i));
}

void MainMenuPanel::openOn(QWidget *page)
{
    setParent(page);
    move(page->width() - width() - 12, 0);
    show();
    raise();
    // Opened from the keyboard: the keyboard goes on into the menu.
    if (m_menuButton->hasFocus())
        findChild<QPushButton *>(QStringLiteral("MainMenu1Btn"))->setFocus(Qt::TabFocusReason);
}

void MainMenuPanel::closeUnlessPointerOver()
{
    // Enter events reach the page before the menu on it: decide once both arrived.
    QTimer::singleShot(0, this, [this] {
        if (!underMouse())
            hide();
    });
}

void MainMenuPanel::leaveEvent(QEvent *)
{
    // Left for the page (a control or its bare background), not for the menu
    // button or the top bar around it.
    QTimer::singleShot(0, this, [this] {
        if (!underMouse() && parentWidget() && parentWidget()->underMouse())
            hide();
    });
}

bool MainMenuPanel::isMenuPart(const QWidget *widget) const
{
    return widget == m_menuButton || widget == this || isAncestorOf(widget);
}

void MainMenuPanel::showEvent(QShowEvent *event)
{
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void MainMenuPanel::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool MainMenuPanel::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QWidget::eventFilter(watched, event);
    // Escape goes to the window that has the keyboard: a scaled view's host
    // when no control inside has it.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        (widget->window() == window() || widget->window() == ScaledWindow::HostOf(this))) {
        const bool hadKeyboard = isAncestorOf(ScaledWindow::FocusIn(this));
        hide();
        if (hadKeyboard)
            m_menuButton->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Only presses on this window's widgets count: a scaled view passes each
    // press on to the widget drawn under it.
    if (event->type() == QEvent::MouseButtonPress && widget->window() == window() &&
        !isMenuPart(widget))
        hide();
    return QWidget::eventFilter(watched, event);
}

void MainMenuPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xe3, 0xee, 0xf4), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, -20, -1, -1), 18, 18);
}
