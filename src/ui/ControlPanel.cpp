/*
 * Builds the top bar and switches its look from page to page. showPage() fetches the look of a
 * page and applies its colour, icon, title and button schemes to widgets that were created once in
 * the constructor; the getters read the state back from those widgets. BarButton paints itself
 * from its scheme, highlight and focus, and the panel passes the buttons' signals on as
 * homeClicked() and menuHovered().
 */
#include "ui/ControlPanel.h"

#include "ui/PageTable.h"
#include "ui/PictureButtonAccessible.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The keys become the object names of the icons, and showPage() compares them with the icon name
// in the page's look. A key changed here alone would leave its page without an icon.
const QMap<QString, QString> &IconArt()
{
    static const QMap<QString, QString> art{
        {QStringLiteral("IconSmartTransferImg"), QStringLiteral(":/art/icon_transfer.svg")},
        {QStringLiteral("IconCDTransferImg"), QStringLiteral(":/art/icon_cd.svg")},
        {QStringLiteral("IconMP3TransferImg"), QStringLiteral(":/art/icon_music.svg")},
        {QStringLiteral("IconSmartPagingImg"), QStringLiteral(":/art/icon_book.svg")},
        {QStringLiteral("IconBackupMainImg"), QStringLiteral(":/art/icon_backup_main.svg")},
        {QStringLiteral("IconBackupImg"), QStringLiteral(":/art/icon_backup.svg")},
        {QStringLiteral("IconRestoreImg"), QStringLiteral(":/art/icon_restore.svg")},
        {QStringLiteral("IconToolImg"), QStringLiteral(":/art/icon_tool.svg")},
        {QStringLiteral("IconPlayEditImg"), QStringLiteral(":/art/icon_playedit.svg")},
        {QStringLiteral("IconCardImg"), QStringLiteral(":/art/icon_card.svg")},
        {QStringLiteral("IconTextbookImg"), QStringLiteral(":/art/icon_textbook.svg")},
    };
    return art;
}

// An SVG symbol drawn in one colour.
QImage Tinted(const QString &resource, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(resource).render(&painter);
    // SourceIn keeps the alpha of what is already drawn and takes the colour from the fill: the
    // symbol turns into one colour, soft edges included, and the ground stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

} // namespace

BarButton::BarButton(const QString &objectName, const QString &icon, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setObjectName(objectName);
    PictureButtonAccessible::installFactory();
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The button is reached with Tab, but a mouse click on it does not take the keyboard focus
    // away from the page.
    setFocusPolicy(Qt::TabFocus);
}

void BarButton::setScheme(int scheme)
{
    m_scheme = scheme;
    // The highlight goes with the old scheme. It comes back at the next enter event, even if the
    // pointer has stayed on the button meanwhile.
    m_highlighted = false;
    update();
}

void BarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = SchemeColour(m_scheme);
    // On the light home bar the symbol is drawn in the scheme's grey.
    const bool lightBar = m_scheme == 1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_highlighted ? QColor(Qt::white)
                                   : QColor(255, 255, 255, lightBar ? 150 : 60));
    painter.drawEllipse(rect().adjusted(2, 2, -2, -2));
    const QColor symbol = m_highlighted || lightBar ? colour : QColor(Qt::white);
    // A fifth of the width is left free on each side: a 64 pixel button has an inset of 12, which
    // leaves 40 by 40 for the symbol.
    const int inset = width() / 5;
    const QRect area = rect().adjusted(inset, inset, -inset, -inset);
    // The symbol is drawn anew only when its colour or size changes.
    const QSize pixels = area.size() * devicePixelRatioF();
    if (m_symbol.size() != pixels || m_symbolColour != symbol) {
        m_symbol = Tinted(m_icon, pixels, symbol);
        m_symbolColour = symbol;
    }
    // The image is in device pixels and is fitted into the logical area to stay sharp: at a pixel
    // ratio of 2, an 80 by 80 image fills the 40 by 40 area.
    painter.drawImage(area, m_symbol);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::FocusRing, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
}

void BarButton::enterEvent(QEnterEvent *)
{
    m_highlighted = true;
    update();
    Q_EMIT entered();
}

void BarButton::leaveEvent(QEvent *)
{
    m_highlighted = false;
    update();
}

// Taking the press makes this button the one that receives the release, also
// inside a scaled view, where an ignored press leaves the release with no receiver.
void BarButton::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void BarButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The button that took the press also gets the release when the pointer has moved off it, so
    // the position decides whether it was a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void BarButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    // QWidget leaves other keys unaccepted, so they go on to the parent.
    QWidget::keyPressEvent(event);
}

void BarButton::focusInEvent(QFocusEvent *event)
{
    // The ring in paintEvent() depends on hasFocus(), so a change of focus has to repaint the
    // button.
    update();
    QWidget::focusInEvent(event);
}

void BarButton::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

ControlPanel::ControlPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ControlPanel"));
    setGeometry(0, 0, 1024, 100);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("Rectangle1"));
    m_bar->setGeometry(rect());
    // A child widget does not fill its background by default; without this the palette colour set
    // in showPage() would not be seen.
    m_bar->setAutoFillBackground(true);

    m_home = new BarButton(QStringLiteral("HomeBtn"), QStringLiteral(":/art/icon_home.svg"), this);
    m_home->setGeometry(24, 18, 64, 64);
    // The icons lie on top of each other in one place and stay hidden until showPage() picks one
    // by its object name.
    for (auto it = IconArt().cbegin(); it != IconArt().cend(); ++it) {
        auto *icon = new SvgPicture(it.value(), this, it.key());
        icon->setGeometry(112, 22, 56, 56);
        icon->hide();
        m_icons << icon;
    }
    m_title = Theme::MakeLabel(QStringLiteral("FunctionLabel"), {}, this, 32, Qt::white, true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setGeometry(184, 20, 600, 60);
    m_menu =
        new BarButton(QStringLiteral("MainMenuBtn"), QStringLiteral(":/art/icon_menu.svg"), this);
    m_menu->setGeometry(936, 18, 64, 64);
    // Comes after the buttons and the title label are made, because it sets texts on them.
    retranslate();

    connect(m_home, &BarButton::clicked, this, &ControlPanel::homeClicked);
    connect(m_menu, &BarButton::entered, this, &ControlPanel::menuHovered);
    // The keyboard gives no enter event, so a click, which Space and Enter also emit, asks for the
    // menu with the same signal as the pointer.
    connect(m_menu, &BarButton::clicked, this, &ControlPanel::menuHovered);
}

void ControlPanel::showPage(PageIndex page)
{
    const PageLook &look = LookOfPage(page);
    // A look without a valid bar colour keeps the colour of the page shown before.
    if (look.bar.isValid()) {
        QPalette palette = m_bar->palette();
        palette.setColor(QPalette::Window, look.bar);
        m_bar->setPalette(palette);
    }
    m_menu->setScheme(look.menuLook);
    // The look number is both the scheme and the switch: 0 hides the button, a number above 0
    // shows it in that scheme.
    m_menu->setVisible(look.menuLook > 0);
    m_home->setScheme(look.homeHighlight);
    m_home->setVisible(look.homeHighlight > 0);
    for (SvgPicture *icon : std::as_const(m_icons))
        icon->setVisible(icon->objectName() == look.icon);
    // Kept so that retranslate() can fetch the title again in a new language.
    m_page = page;
    m_title->setText(TitleOfPage(page));
    // A page without a title hides the label, and title() then returns an empty string whatever
    // text the label holds.
    m_title->setVisible(look.title != nullptr);
}

void ControlPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ControlPanel::retranslate()
{
    // Screen readers say the names: the symbols have no words of their own.
    m_home->setToolTip(tr("回首頁"));
    m_home->setAccessibleName(m_home->toolTip());
    m_menu->setToolTip(tr("選單"));
    m_menu->setAccessibleName(m_menu->toolTip());
    m_title->setText(TitleOfPage(m_page));
}

QColor ControlPanel::barColour() const
{
    return m_bar->palette().color(QPalette::Window);
}

int ControlPanel::menuLook() const
{
    // isHidden() tells whether the button itself was hidden, not whether it is on the screen, so
    // the answer also holds while the window is not shown.
    return m_menu->isHidden() ? 0 : m_menu->scheme();
}

int ControlPanel::homeHighlight() const
{
    return m_home->isHidden() ? 0 : m_home->scheme();
}

QString ControlPanel::title() const
{
    return m_title->isHidden() ? QString() : m_title->text();
}

QWidget *ControlPanel::menuButton() const
{
    return m_menu;
}

QString ControlPanel::iconShown() const
{
    for (const SvgPicture *icon : m_icons) {
        if (!icon->isHidden())
            return icon->objectName();
    }
    return {};
}
