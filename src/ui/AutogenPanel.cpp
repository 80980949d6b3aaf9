/*
 * Puts a yes/no question on a card and reports the choice through one signal. ask() shows the
 * card; a click on either button, or a key that DialogKeys turns into a click, leads to answer(),
 * which hides the card and emits answered(). Answers queued beforehand are played back through the
 * same buttons, so they take the same path as a user's click.
 */
#include "ui/AutogenPanel.h"

#include "ui/DialogKeys.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {
// One queue for the whole process, built at the first call: a queued answer goes to whichever
// panel asks next.
QList<bool> &NextAnswers()
{
    static QList<bool> answers;
    return answers;
}
} // namespace

AutogenPanel::AutogenPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AutogenLayout"));
    Theme::MakeDialogCard(this, QSize(480, 290), {}, QStringLiteral("AutogenTitleImg"),
                          QStringLiteral("AutogenTitleLabel"), true);
    auto *picture =
        new SvgPicture(QStringLiteral(":/art/autogen.svg"), this, QStringLiteral("AutogenImg"));
    picture->setGeometry(36, 86, 110, 110);
    auto *question =
        Theme::MakeLabel(QStringLiteral("AutogenLabel"), {}, this, 26, Theme::Ink, true);
    question->setGeometry(160, 100, 290, 80);

    m_yes = new PictureButton(QStringLiteral("AutogenYes"), PictureButton::TwoPictures,
                              QStringLiteral(":/art/pill_blue.svg"), this);
    m_yes->setGeometry(90, 216, 140, 46);
    m_no = new PictureButton(QStringLiteral("AutogenNo"), PictureButton::TwoPictures,
                             QStringLiteral(":/art/pill_grey.svg"), this);
    m_no->setCaptionColor(Theme::Ink);
    m_no->setGeometry(250, 216, 140, 46);
    connect(m_yes, &PictureButton::clicked, this, [this] { answer(true); });
    connect(m_no, &PictureButton::clicked, this, [this] { answer(false); });
    DialogKeys::attach(
        this, [this] { return m_yes; }, [this] { return m_no; });
    retranslate();
    hide();
}

void AutogenPanel::clearNextAnswers()
{
    NextAnswers().clear();
}

void AutogenPanel::setNextAnswer(bool yes)
{
    NextAnswers().append(yes);
}

void AutogenPanel::ask()
{
    show();
    raise();
    // Each question uses up one answer: with true and false queued, the first ask() clicks yes,
    // the second clicks no, and a third waits for the user.
    if (!NextAnswers().isEmpty()) {
        const bool yes = NextAnswers().takeFirst();
        // The click waits for the event loop, so ask() has returned before answered() is emitted.
        // With the panel as context, the click is dropped if the panel is destroyed first.
        QTimer::singleShot(0, this, [this, yes] { (yes ? m_yes : m_no)->click(); });
    }
}

void AutogenPanel::answer(bool yes)
{
    m_yes->resetLook();
    m_no->resetLook();
    // Hidden before the signal goes out, so a slot that calls ask() again leaves the card showing.
    hide();
    Q_EMIT answered(yes);
}

void AutogenPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void AutogenPanel::retranslate()
{
    SetChildText(this, QStringLiteral("AutogenTitleLabel"), tr("QUPO 小幫手"));
    SetChildText(this, QStringLiteral("AutogenLabel"), tr("以下是否依序編號"));
    m_yes->setCaption(tr("是"));
    m_no->setCaption(tr("否"));
}
