// The label archive kept as lab.bin is a bomb: how long until the update refuses
// it, and the memory it takes (this process and the archive tools). Without a
// server set, the download is refused at once and the kept archive is read.
//   qupo-bench-lab-archive ARCHIVE...
#include "app/AppState.h"
#include "app/Settings.h"
#include "app/WorkingFolder.h"
#include "bench/label-database/PeakMemory.h"
#include "online/HttpClient.h"
#include "online/LabDatabase.h"
#include "support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qunsetenv("QUPO_SERVER");
    QTemporaryDir tmp;
    SetSettingsFile(tmp.filePath(QStringLiteral("qupo.ini")));
    WorkingFolder folder;
    folder.create(tmp.path(), nullptr);
    QTextStream out(stdout);
    int status = 0;
    for (const QString &archive : app.arguments().mid(1)) {
        const QString settings = tmp.filePath(QStringLiteral("settings/"));
        QFile::remove(settings + QStringLiteral("lab.bin"));
        QDir().mkpath(settings);
        QFile::copy(archive, settings + QStringLiteral("lab.bin"));
        AppState state;
        state.Paging.PagesDB = {QStringLiteral("kept line")};
        ScriptedInteraction interaction;
        HttpClient http(folder.download(), &interaction);
        LabDatabase database(state.Versions, state.Paging, http, interaction, folder, settings);
        QElapsedTimer timer;
        timer.start();
        const LabDatabase::UpdateResult result = database.UpdateDB(false);
        const qint64 ms = timer.elapsed();
        const bool kept = !result.catalogueLoaded && state.Paging.PagesDB.size() == 1;
        status |= kept ? 0 : 1;
        out << QFileInfo(archive).fileName() << " (" << QFileInfo(archive).size() << " bytes) "
            << (kept ? "refused" : "LOADED") << " in " << ms << " ms\n";
    }
    out << "peak memory " << QString::number(PeakMegabytes(RUSAGE_SELF), 'f', 0)
        << " MB, largest tool " << QString::number(PeakMegabytes(RUSAGE_CHILDREN), 'f', 0)
        << " MB\n";
    return status;
}
