// qupo-cli check: what is wrong on a pen, and with --repair what a backup folder mends.
#include "main/cli/CliCommand.h"
#include "main/cli/CliText.h"
#include "main/cli/ConsoleInteraction.h"

#include "tools/PenCheckJob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

using namespace PenCheck;

namespace {

// "KEY<tab>PATH<tab>DETAIL" per finding, then "count<tab>KEY<tab>N" per kind found;
// after a repair each finding also says why it is left, from the repair's `failures`.
void PrintFindings(const QList<Finding> &findings, const QString &prefix, QTextStream &out,
                   const QList<RepairFailure> &failures = {})
{
    // An empty prefix marks the first report, with three fields a line. After a repair the prefix
    // is "broken" and a tab, and the reason follows as the fifth field.
    for (const Finding &finding : findings) {
        out << prefix << FaultKey(finding.fault) << '\t' << OutputField(finding.path) << '\t'
            << OutputField(finding.detail);
        if (prefix.isEmpty())
            out << '\n';
        else
            out << '\t' << OutputField(WhyStillBroken(finding, failures)) << '\n';
    }
    // The counts are indexed by the numeric value of Fault, so the list needs an entry for every
    // number below FaultCount. Kinds that were not found print no line.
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
    QCommandLineParser parser;
    const QCommandLineOption backupOption(QStringLiteral("backup"), {}, QStringLiteral("DIR"));
    const QCommandLineOption repairOption(QStringLiteral("repair"));
    parser.addOptions({backupOption, repairOption});
    // The parser takes the first entry as the program name, so "check" is put in front to keep the
    // first real argument from being lost. parse() reports a bad option by its result, where
    // process() would end the program.
    if (!parser.parse(QStringList{QStringLiteral("check")} + args) ||
        parser.positionalArguments().size() != 1)
        return ExitUsage;
    const QString pen = parser.positionalArguments().first();
    const QFileInfo folder(pen);
    if (!folder.isDir()) {
        err << "qupo-cli: "
            << QCoreApplication::translate("TransferCommand", "找不到點讀筆資料夾 %1").arg(pen)
            << Qt::endl;
        return 1;
    }
    const QString root = folder.absoluteFilePath() + QLatin1Char('/');
    // Progress lines go with the messages: the output holds the report alone.
    ConsoleInteraction interaction(err, err);
    PenCheckJob job(interaction);
    const PenCheckJob::Result found = job.check(root);
    // Printed before the result is judged, so a check that ended early still reports what it
    // holds.
    out << "firmware\t" << found.firmware << '\n' << "free\t" << found.freeBytes << '\n';
    PrintFindings(found.findings, {}, out);
    if (!found.problem.isEmpty())
        err << "qupo-cli: " << found.problem << Qt::endl;
    // Stops here even with --repair: a repair works from `found`, which must come from a check
    // that ran to its end.
    if (found.cancelled || !found.problem.isEmpty())
        return 1;
    if (!parser.isSet(repairOption))
        return found.findings.isEmpty() ? 0 : 1;

    const QString backup = parser.isSet(backupOption)
                               ? QFileInfo(parser.value(backupOption)).absoluteFilePath()
                               : SavedBackupChoice().dir;
    // Only a message: the repair still runs with this path, and its result decides the exit
    // status.
    if (!QFileInfo(backup).isDir())
        err << "qupo-cli: "
            << QCoreApplication::translate("CheckCommand", "找不到備份資料夾 %1").arg(backup)
            << Qt::endl;
    // The result carries both what was done and, in `after`, the findings that remain.
    const PenCheckJob::Repair repair = job.repair(root, backup, found);
    for (const QString &path : repair.restored)
        out << "restored\t" << OutputField(path) << '\n';
    for (const QString &path : repair.removed)
        out << "removed\t" << OutputField(path) << '\n';
    for (const PenCheckJob::Failure &failure : repair.failed)
        out << "failed\t" << OutputField(failure.path) << '\t' << OutputField(failure.reason)
            << '\n';
    PrintFindings(repair.after.findings, QStringLiteral("broken\t"), out, repair.failed);
    // Findings alone are not enough, because a second check that was cancelled or failed may list
    // none. One remaining finding prints a "broken" line and a "still" line with count 1, and the
    // status is 1.
    const bool whole = repair.failed.isEmpty() && repair.after.findings.isEmpty() &&
                       !repair.after.cancelled && repair.after.problem.isEmpty();
    return whole ? 0 : 1;
}
