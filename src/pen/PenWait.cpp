#include "pen/PenWait.h"

#include "app/Interaction.h"

#include <QCoreApplication>

QString PenMissingText()
{
    return QCoreApplication::translate("PenWait", "QUPO未接上！請接上QUPO後繼續");
}

QStringList WaitForPen(Interaction &interaction, const std::function<QStringList()> &findPens)
{
    for (;;) {
        QStringList pens = findPens ? findPens() : QStringList();
        for (QString &pen : pens) {
            if (!pen.endsWith(QLatin1Char('/')))
                pen += QLatin1Char('/');
        }
        if (!pens.isEmpty())
            return pens;
        // Only the continue button goes on; cancel or a dialog closed with the window stops.
        if (interaction.ask(Interaction::OkCancel, PenMissingText()) != Answer::Left)
            return {};
    }
}
