// qupo-cli memo and card: the write buttons of the total-play and magazine-card
// pages without the window.
#include "main/cli/CliCommand.h"
#include "main/cli/CliPens.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/FolderState.h"
#include "pen/PenNaming.h"
#include "tools/ListWriteJob.h"
#include "tools/NumberFields.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("ListCommands", text);
}

// Arguments as typed. The three numbers are told apart by position only: start, end and total-play
// number for memo, but card number, start and end for card.
struct Options
{
    int kind = PenNaming::SingleColour;
    bool haveKind = false;
    QString layers;
    QStringList numbers;
    bool overwrite = false;
    QString backup;
    bool noBackup = false;
    QStringList pens;
};

// False for a wrong shape of arguments. `memo` allows --kind and --layers.
bool Parse(const QStringList &args, bool memo, Options *options)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression layers(QStringLiteral("^[A-D]{1,4}$"));
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (memo && arg == QLatin1String("--kind") && hasValue) {
            // toInt turns haveKind back to false when the value is no number, so a bad --kind
            // can't get past the final check even if the 0 it yields were a valid kind.
            options->kind = args.at(++i).toInt(&options->haveKind);
            if (!PenNaming::IsValidKind(options->kind))
                return false;
        } else if (memo && arg == QLatin1String("--layers") && hasValue) {
            options->layers = args.at(++i);
            if (!layers.match(options->layers).hasMatch())
                return false;
        } else if (arg == QLatin1String("--overwrite")) {
            options->overwrite = true;
        } else if (arg == QLatin1String("--no-backup")) {
            options->noBackup = true;
        } else if (arg == QLatin1String("--backup") && hasValue) {
            options->backup = args.at(++i);
        } else if (arg == QLatin1String("--pen") && hasValue) {
            // An option with a value is tested before the bare digits, so a pen folder named "12"
            // is taken as a folder and not as one of the numbers. A negative number such as "-5"
            // matches no branch and is a usage error.
            options->pens << args.at(++i);
        } else if (digits.match(arg).hasMatch()) {
            options->numbers << arg;
        } else {
            return false;
        }
    }
    // Checked after the loop so that the order of options doesn't matter: --no-backup and --backup
    // exclude each other whichever comes first. An empty --backup value counts as not given.
    return options->numbers.size() == 3 && !options->pens.isEmpty() &&
           (!memo || options->haveKind) && !(options->noBackup && !options->backup.isEmpty());
}

// The page's red label texts for the typed range; empty when it is accepted.
QString RangeProblem(const NumberFields::RangeRule &rule, const QString &start, const QString &end,
                     int layerCount)
{
    // Each rule sees both ends of the range, so either verdict can carry an endError. A problem
    // with the start is reported before one with the end, and when both verdicts have an endError
    // the one of the end rule wins.
    const NumberFields::StartVerdict first =
        NumberFields::ApplyStartRule(rule, start, end, layerCount);
    if (first.clearStart || first.startError)
        return Tr("起始號%1").arg(rule.rangeText);
    const NumberFields::EndVerdict last = NumberFields::ApplyEndRule(rule, start, end, layerCount);
    if (last.clearEnd)
        return Tr("終止號%1").arg(rule.rangeText);
    if (!first.endError.isEmpty() || !last.endError.isEmpty())
        return last.endError.isEmpty() ? first.endError : last.endError;
    return {};
}

// Shared tail of memo and card: settles pens, backup folder and workspace in that order, and stops
// with 1 at the first that fails, before the job exists. The backup choice needs the resolved pen
// roots, so it can't move up.
int RunListJob(const Options &options, const ListWriteJob::Request &request, QTextStream &out,
               QTextStream &err)
{
    FolderState folders;
    QStringList pens;
    if (!PenRootsOf(options.pens, &pens, err))
        return 1;
    if (!ApplyBackupChoice(folders, options.backup, options.noBackup, pens, err))
        return 1;
    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    ConsoleInteraction console(out, err);
    ListWriteJob job(folders, console, workspace.folder().root());
    // Keep is the default, which makes --overwrite the one way to replace existing files from
    // here; the Declined branch below names that option to the user.
    job.existing =
        options.overwrite ? ListWriteJob::Existing::Replace : ListWriteJob::Existing::Keep;
    // Captures its own copy of the roots and filters them through PresentPens at each call, so the
    // job gets the pens present at that moment, not at the start.
    job.findPens = [pens] { return PresentPens(pens); };
    // Qt::endl flushes, so each path appears as soon as the job reports it and stays in the output
    // when a later file fails.
    QObject::connect(&job, &ListWriteJob::fileWritten, &job,
                     [&out](const QString &path) { out << path << Qt::endl; });
    // Only Completed gives 0. Declined gets its message printed with the hint about --overwrite;
    // the other three outcomes end in 1 with nothing added here.
    switch (job.run(request)) {
    case ListWriteJob::Outcome::Completed:
        return 0;
    case ListWriteJob::Outcome::Declined:
        err << "qupo-cli: " << job.message() << ' ' << Tr("（以 --overwrite 覆蓋）") << Qt::endl;
        return 1;
    case ListWriteJob::Outcome::Refused:
    case ListWriteJob::Outcome::NoPen:
    case ListWriteJob::Outcome::Failed:
        break;
    }
    return 1;
}

// For arguments of the right shape whose values are out of range: one line on err and status 1,
// where a wrong shape gives ExitUsage.
int Refuse(QTextStream &err, const QString &message)
{
    err << "qupo-cli: " << message << Qt::endl;
    return 1;
}

} // namespace

int RunMemo(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options options;
    if (!Parse(args, true, &options))
        return ExitUsage;
    const bool fourColour = options.kind == PenNaming::FourColour;
    if (fourColour && options.layers.isEmpty())
        return Refuse(err, Tr("四色貼紙請選擇 ABCD"));
    // Letters typed for another kind are dropped, so both the layer count of the range check and
    // the job request see an empty string.
    const QString layers = fourColour ? options.layers : QString();
    const QString &start = options.numbers.at(0);
    const QString &end = options.numbers.at(1);
    const QString problem = RangeProblem(NumberFields::TotalPlayRule(options.kind), start, end,
                                         NumberFields::LayerCount(layers));
    if (!problem.isEmpty())
        return Refuse(err, problem);
    const QString &number = options.numbers.at(2);
    const NumberFields::NumberVerdict verdict =
        NumberFields::ApplyNumberRule(number, 1, NumberFields::TotalPlayHigh);
    // Both flags refuse the number. The toInt calls below have no error check of their own and
    // rely on the range and number rules having accepted the texts first.
    if (verdict.clear || verdict.error)
        return Refuse(err, Tr("總播放號碼範圍為 1~%1 號").arg(NumberFields::TotalPlayHigh));
    return RunListJob(
        options,
        ListWriteJob::TotalPlay(number.toInt(), options.kind, layers, start.toInt(), end.toInt()),
        out, err);
}

int RunCard(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options options;
    if (!Parse(args, false, &options))
        return ExitUsage;
    const QString &card = options.numbers.at(0);
    const NumberFields::NumberVerdict verdict =
        NumberFields::ApplyNumberRule(card, 1, NumberFields::CardHigh);
    if (verdict.clear || verdict.error)
        return Refuse(err, Tr("雜誌卡號碼範圍為 1~%1 號").arg(NumberFields::CardHigh));
    const QString &start = options.numbers.at(1);
    const QString &end = options.numbers.at(2);
    // A card has no ABCD layers, so the range is checked with a layer count of 1, and Parse was
    // told to refuse --kind and --layers.
    const QString problem = RangeProblem(NumberFields::CardRule(), start, end, 1);
    if (!problem.isEmpty())
        return Refuse(err, problem);
    return RunListJob(options, ListWriteJob::Card(card.toInt(), start.toInt(), end.toInt()), out,
                      err);
}
