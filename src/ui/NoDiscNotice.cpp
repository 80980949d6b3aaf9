/*
 * Shows a centred picture with words and an OK button, and reports the button through `okClicked`.
 * The constructor builds the children once and leaves the notice hidden; `showNotice` brings it up
 * and OK takes it down. Texts are set by `retranslate`, which finds the children by object name
 * and runs again when the language changes.
 */
#include "ui/NoDiscNotice.h"

#include "ui/DialogKeys.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>

NoDiscNotice::NoDiscNotice(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoCDDlgLayout"));
    Theme::PlaceCentred(this, QSize(420, 250));
    auto *picture =
        new SvgPicture(QStringLiteral(":/art/nocd.svg"), this, QStringLiteral("NoCDDlgImg"));
    picture->setGeometry(rect());
    // The notice's words belong to its picture.
    auto *words =
        Theme::MakeLabel(QStringLiteral("NoCDDlgText"), {}, picture, 22, Theme::Ink, true);
    // Relative to the picture, which fills the notice, so both share the same coordinates.
    words->setGeometry(170, 56, 230, 110);
    auto *ok = new PictureButton(QStringLiteral("NoCDOKBtn"), PictureButton::ThreePictures,
                                 QStringLiteral(":/art/pill_blue.svg"), this);
    ok->setGeometry(140, 180, 140, 46);
    connect(ok, &PictureButton::clicked, this, [this] {
        // Hidden first, so that slots of `okClicked` find the notice already gone.
        hide();
        Q_EMIT okClicked();
    });
    DialogKeys::attach(
        this, [ok] { return ok; }, [ok] { return ok; });
    retranslate();
    hide();
}

void NoDiscNotice::showNotice()
{
    // The parent may have changed size since the last showing.
    Theme::PlaceCentred(this, size());
    if (auto *ok = findChild<PictureButton *>(QStringLiteral("NoCDOKBtn")))
        ok->resetLook();
    show();
    raise();
}

void NoDiscNotice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void NoDiscNotice::retranslate()
{
    SetChildText(this, QStringLiteral("NoCDDlgText"), tr("沒有偵測到音樂光碟\n請放入光碟"));
    SetChildText(this, QStringLiteral("NoCDOKBtn"), tr("確定"));
}
