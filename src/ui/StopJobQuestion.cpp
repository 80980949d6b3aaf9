/*
 * Asks a modal question and returns true only for the stop button, unless an answer was stored
 * beforehand, in which case no window opens. The stored answer is a single file-wide value, so a
 * second setNextAnswer() replaces the first.
 */
#include "ui/StopJobQuestion.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace {
// Empty means that the person is asked; a stored false is an answer too, which a plain bool could
// not tell apart.
std::optional<bool> g_nextAnswer;
} // namespace

namespace StopJobQuestion {

bool ask(QWidget *parent)
{
    if (g_nextAnswer) {
        const bool stop = *g_nextAnswer;
        // One answer serves one question: after setNextAnswer(true) the first ask() returns true
        // and the second shows the box.
        g_nextAnswer.reset();
        return stop;
    }
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    QCoreApplication::translate("StopJobQuestion",
                                                "目前的工作還在進行。要停止工作並關閉程式嗎？"),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("StopJobQuestion"));
    QPushButton *stop = box.addButton(QCoreApplication::translate("StopJobQuestion", "停止並關閉"),
                                      QMessageBox::YesRole);
    QPushButton *keep = box.addButton(QCoreApplication::translate("StopJobQuestion", "繼續工作"),
                                      QMessageBox::NoRole);
    stop->setObjectName(QStringLiteral("StopJobYesBtn"));
    keep->setObjectName(QStringLiteral("StopJobNoBtn"));
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == stop;
}

void setNextAnswer(bool stop)
{
    g_nextAnswer = stop;
}

void clearNextAnswers()
{
    g_nextAnswer.reset();
}

} // namespace StopJobQuestion
