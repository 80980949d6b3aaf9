/*
 * Sets the application's font and style sheet and builds the labels, bars, buttons and dialog
 * cards that go with them. The sheet's button rules match a property named "class", so the words
 * used in Apply() and in MakeTextButton() must stay the same. A dialog card is built from the
 * bottom up: first its place and shadow, then the body, the title band and the title, each lying
 * over the ones before.
 */
#include "ui/Theme.h"

#include "ui/CardShadow.h"
#include "ui/SvgPicture.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function of its own and does not
// work inside one.
static void InitArtResource()
{
    Q_INIT_RESOURCE(ui);
}

namespace Theme {

QFont Font(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Noto Sans CJK TC"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void LoadArt()
{
    // A local static is initialised once, so later calls do nothing; the comma expression only
    // supplies a value to initialise it with.
    static const bool loaded = (InitArtResource(), true);
    Q_UNUSED(loaded);
}

void Apply()
{
    // The sheet below names a picture from the art, which must be registered by the time a check
    // box is drawn.
    LoadArt();
    QApplication::setFont(Font(16));
    // The progress bar's radius of 9 px is half its height of 18 px, which makes its ends half
    // circles; a change to one needs a change to the other.
    qApp->setStyleSheet(QStringLiteral(R"(
        QPushButton.qupo {
            color: white; border: none; border-radius: 21px; padding: 6px 20px;
            background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #29b6e8, stop:1 #1b8fc9);
        }
        QPushButton.qupo:hover { background: #3fc3f0; }
        QPushButton.qupo:pressed { background: #17729f; }
        QPushButton.qupo:disabled { background: #b9c3cc; }
        QPushButton.quiet {
            color: #333d47; border: none; border-radius: 21px; padding: 6px 20px;
            background: #e6ebef;
        }
        QPushButton.quiet:hover { background: #d7dee4; }
        QPushButton.quiet:pressed { background: #c5ced6; }
        QProgressBar {
            border: none; border-radius: 9px; background: #e3eef4; height: 18px;
            text-align: center; color: #333d47;
        }
        QCheckBox::indicator, QAbstractItemView::indicator {
            width: 18px; height: 18px; border: 2px solid #7d93a3; border-radius: 5px;
            background: white;
        }
        QCheckBox::indicator:checked, QAbstractItemView::indicator:checked {
            border-color: #1b8fc9; background: #1b8fc9; image: url(:/art/check_mark.svg);
        }
        QCheckBox::indicator:disabled, QAbstractItemView::indicator:disabled {
            border-color: #c5ced6; background: #f1f3f5;
        }
        QCheckBox::indicator:checked:disabled, QAbstractItemView::indicator:checked:disabled {
            border-color: #b9c3cc; background: #b9c3cc;
        }
        QProgressBar::chunk {
            border-radius: 9px;
            background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ffc83d, stop:1 #ff8a5c);
        }
    )"));
}

QLabel *MakeLabel(const QString &objectName, const QString &text, QWidget *parent, int pixelSize,
                  const QColor &color, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(Font(pixelSize, bold));
    // QLabel draws plain text in the WindowText colour. Only that role is changed, in a copy of
    // the label's palette, so the other colours stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QProgressBar *MakeProgressBar(const QString &objectName, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

QPushButton *MakeTextButton(const QString &objectName, const QString &caption, QWidget *parent,
                            bool quiet)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // Set before the button is first shown: Qt does not restyle a widget by itself when such a
    // property changes later.
    button->setProperty("class", quiet ? QStringLiteral("quiet") : QStringLiteral("qupo"));
    button->setFont(Font(18, true));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void PlaceCentred(QWidget *card, const QSize &size)
{
    // The card must have a parent that already has its size, as the place is worked out once and
    // does not follow a later resize. A 400 × 300 card in a 1024 × 770 parent goes to (312, 235).
    const QWidget *parent = card->parentWidget();
    card->setGeometry((parent->width() - size.width()) / 2, (parent->height() - size.height()) / 2,
                      size.width(), size.height());
    CardShadow::Attach(card);
}

void MakeDialogCard(QWidget *card, const QSize &size, const QString &title, const QString &titleImg,
                    const QString &titleLabel, bool body)
{
    PlaceCentred(card, size);
    constexpr int band = 64;
    if (body) {
        auto *white = new SvgPicture(QStringLiteral(":/art/dlg_empty.svg"), card);
        // The body takes what the band leaves: a card 364 high has 300 for it, from y = 64 down.
        white->setGeometry(0, band, size.width(), size.height() - band);
        white->setStretched(true);
    }
    auto *picture = new SvgPicture(QStringLiteral(":/art/dlg_title.svg"), card, titleImg);
    picture->setGeometry(0, 0, size.width(), band);
    picture->setStretched(true);
    // Created after the band picture, so it is stacked above it. The 80 px kept free on both sides
    // hold the title in the middle: on a card 600 wide it spans 80 to 520.
    QLabel *label = MakeLabel(titleLabel, title, card, 24, Qt::white, true);
    label->setGeometry(80, 0, size.width() - 160, band);
}

} // namespace Theme
