// Pairing a 30-book set against a label archive of 2 000 books: every label file
// comes out of the archive in one pass. For comparison (one round), the same 30
// label files taken one book at a time, as pairing once did.
#include "app/AppState.h"
#include "app/Settings.h"
#include "app/WorkingFolder.h"
#include "bench/window-paths/BenchTiming.h"
#include "catalogue/BookSelection.h"
#include "catalogue/CatalogueRecord.h"
#include "online/HttpClient.h"
#include "online/LabDatabase.h"
#include "paging/PairingJob.h"
#include "support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

// Builds a password-protected lab.bin in a temporary settings folder, opens a LabDatabase on that
// folder and fills the selection in the shared AppState with 30 books. Each timed round runs a new
// PairingJob, which reaches the archive through a callback into the database. The one-at-a-time
// figure then calls the same database method directly, once per book. The exit code is 0 only when
// the last pairing round had all 30 books ready.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    constexpr int Books = 30;
    constexpr int ArchiveBooks = 2000;
    const QString password = QStringLiteral("BenchLabPassword0123456789abcdef");
    // Set before the database is built; zip gets the same password below.
    qputenv("QUPO_LAB_PASSWORD", password.toUtf8());
    QTemporaryDir tmp;
    SetSettingsFile(tmp.filePath(QStringLiteral("qupo.ini")));

    // The archive: a small catalogue and one label file per book, as zip -P writes it.
    const QString content = tmp.filePath(QStringLiteral("content"));
    QDir().mkpath(content + QStringLiteral("/books"));
    QFile catalogue(content + QStringLiteral("/pages.db"));
    catalogue.open(QIODevice::WriteOnly);
    catalogue.write("1,x,,@1,,E,N,,,,,,\n");
    catalogue.close();
    for (int book = 1; book <= ArchiveBooks; ++book) {
        QByteArray label(64, '\0');
        // The book number is stored little-endian whatever the host: book 1000 (0x03E8) puts E8 at
        // offset 6 and 03 at offset 7.
        qToLittleEndian<quint16>(quint16(book), label.data() + 6);
        qToLittleEndian<quint16>(8, label.data() + 8);
        QFile file(content + QStringLiteral("/books/%1_1.lab").arg(book));
        file.open(QIODevice::WriteOnly);
        file.write(label);
    }
    const QString settings = tmp.filePath(QStringLiteral("settings/"));
    QDir().mkpath(settings);
    QProcess zip;
    // Running inside the content folder keeps the entry names relative, such as books/1000_1.lab.
    zip.setWorkingDirectory(content);
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-P"), password,
               settings + QStringLiteral("lab.bin"), QStringLiteral(".")});
    if (!zip.waitForFinished(120000) || zip.exitCode() != 0)
        return 2;

    WorkingFolder folder;
    folder.create(tmp.path(), nullptr);
    AppState state;
    ScriptedInteraction interaction;
    HttpClient http(folder.download(), &interaction);
    LabDatabase database(state.Versions, state.Paging, http, interaction, folder, settings);
    CatalogueSelection &set = state.Catalogue;
    QStringList keys;
    for (int i = 0; i < Books; ++i) {
        // The keys run 1000, 1031 and so on up to 1899 for i = 29, so each has a label among the
        // 2000 archived.
        const QString number = QString::number(1000 + 31 * i);
        keys << number;
        // One arg call fills both %1 places, so book 1000 gets the barcode field @9781000.
        const QString line =
            QStringLiteral("%1,第 %2 冊,套書,@978%1,@9790,E,Y,,,,,,").arg(number).arg(i + 1);
        AddBook(set, SplitRecord(line), line);
    }

    int ready = 0;
    const double paired = MedianMs(rounds, [&] {
        PairingJob job(set, interaction, folder);
        job.extractBookLabs = [&database](const QStringList &wanted) {
            return database.ExtractBookLabs(wanted);
        };
        const PairingJob::Result result = job.run({QStringLiteral("1"), {}, {}, {}});
        // Reset here because the warm-up and every round run this body; otherwise the counts would
        // add up past 30.
        ready = 0;
        for (const PairingJob::Row &row : result.rows)
            ready += row.ready ? 1 : 0;
    });
    // MedianMs makes its warm-up call even for one round, so this does 60 extractions and times 30
    // of them.
    const double oneByOne = MedianMs(1, [&] {
        for (const QString &key : std::as_const(keys))
            QFile::remove(database.ExtractBookLabs({key}).value(key));
    });
    QTextStream(stdout) << "pairing " << Books << " books (" << ready << " ready) "
                        << QString::number(paired, 'f', 0) << " ms\n"
                        << "their label files one book at a time "
                        << QString::number(oneByOne, 'f', 0) << " ms\n";
    return ready == Books ? 0 : 1;
}
