#include "transfer/PenWriting.h"

#include "app/AppState.h"
#include "app/Interaction.h"
#include "transfer/PenFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

namespace PenWriting {

namespace {
const char *PenMarker = "BOOK/OPEN.GMP";
} // namespace

bool WaitForPen(AppState &state, Interaction &interaction,
                const std::function<QStringList()> &findPens)
{
    state.OpenDlgResult = 0;
    for (;;) {
        state.QupoPath = findPens ? findPens() : QStringList();
        for (QString &pen : state.QupoPath) {
            if (!pen.endsWith(QLatin1Char('/')))
                pen += QLatin1Char('/');
        }
        if (!state.QupoPath.isEmpty())
            return true;
        state.OpenDlgResult = interaction.ask(
            Interaction::OkCancel,
            QCoreApplication::translate("PenWriting", "QUPO未接上！請接上QUPO後繼續"));
        if (state.OpenDlgResult < 0)
            return false;
    }
}

QList<bool> MarkerPresence(const QStringList &roots)
{
    QList<bool> present;
    for (const QString &root : roots)
        present << QFileInfo::exists(root + QLatin1String(PenMarker));
    return present;
}

bool StillAttached(const QString &root, bool hadMarker)
{
    return QFileInfo(root).isDir() &&
           (!hadMarker || QFileInfo::exists(root + QLatin1String(PenMarker)));
}

bool CopyWithoutFreezing(const QString &source, const QString &destination, QString *error)
{
    bool ok = false;
    QThread *thread = QThread::create([&] { ok = PenFiles::CopyFile(source, destination, error); });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    return ok;
}

} // namespace PenWriting
