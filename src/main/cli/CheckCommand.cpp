// qupo-cli check: what is wrong on a pen, and with --repair what a backup folder mends.
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "tools/PenCheckJob.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace PenCheck;

namespace {

// A field on one line of output: line breaks and tabs in a file name are escaped.
QString Field(const QString &text)
{
    QString field = text;
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return field;
}

struct Options
{
    QString pen;
    QString backup;
    bool repair = false;
};

bool Parse(const QStringList &args, Options *options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--repair")) {
            options->repair = true;
        } else if (arg == QLatin1String("--backup")) {
            if (i + 1 >= args.size())
                return false;
            options->backup = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--")) || !options->pen.isEmpty()) {
            return false;
        } else {
            options->pen = arg;
        }
    }
    return !options->pen.isEmpty();
}

// "KEY<tab>PATH<tab>DETAIL" per finding, then "count<tab>KEY<tab>N" per kind found.
void PrintFindings(const QList<Finding> &findings, const QString &prefix, QTextStream &out)
{
    for (const Finding &finding : findings) {
        out << prefix << FaultKey(finding.fault) << '\t' << Field(finding.path) << '\t'
            << Field(finding.detail);
        if (prefix.isEmpty())
            out << '\n';
        else
            out << '\t' << WhyStillBroken(finding) << '\n';
    }
    const QList<int> counts = CountFaults(findings);
    for (int kind = 0; kind < FaultCount; ++kind) {
        if (counts.at(kind) > 0) {
            out << (prefix.isEmpty() ? "count\t" : "still\t") << FaultKey(Fault(kind)) << '\t'
                << counts.at(kind) << '\n';
        }
    }
}

} // namespace

int RunCheck(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options options;
    if (!Parse(args, &options))
        return ExitUsage;
    const QFileInfo folder(options.pen);
    if (!folder.isDir()) {
        err << "qupo-cli: "
            << QCoreApplication::translate("TransferCommand", "找不到點讀筆資料夾 %1")
                   .arg(options.pen)
            << Qt::endl;
        return 1;
    }
    const QString root = folder.absoluteFilePath() + QLatin1Char('/');
    // Progress lines go with the messages: the output holds the report alone.
    ConsoleInteraction interaction(err, err);
    PenCheckJob job(interaction);
    const PenCheckJob::Result found = job.check(root);
    out << "firmware\t" << found.firmware << '\n' << "free\t" << found.freeBytes << '\n';
    PrintFindings(found.findings, {}, out);
    if (found.cancelled)
        return 1;
    if (!options.repair)
        return found.findings.isEmpty() ? 0 : 1;

    const QString backup = options.backup.isEmpty() ? SavedBackupChoice().dir
                                                    : QFileInfo(options.backup).absoluteFilePath();
    if (!QFileInfo(backup).isDir())
        err << "qupo-cli: "
            << QCoreApplication::translate("CheckCommand", "找不到備份資料夾 %1").arg(backup)
            << Qt::endl;
    const PenCheckJob::Repair repair = job.repair(root, backup, found);
    for (const QString &path : repair.restored)
        out << "restored\t" << Field(path) << '\n';
    for (const QString &path : repair.removed)
        out << "removed\t" << Field(path) << '\n';
    for (const PenCheckJob::Failure &failure : repair.failed)
        out << "failed\t" << Field(failure.path) << '\t' << Field(failure.reason) << '\n';
    PrintFindings(repair.after.findings, QStringLiteral("broken\t"), out);
    const bool whole =
        repair.failed.isEmpty() && repair.after.findings.isEmpty() && !repair.after.cancelled;
    return whole ? 0 : 1;
}
