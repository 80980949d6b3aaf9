/*
 * Turns the inspection report of a pen into findings, plans which of them a backup can cure, and
 * words the results for the user. StructuralFindings collects what the report shows about books,
 * lists and unknown files, while Mp3HeaderFault and DecodeArguments serve the check of a single
 * audio file. RestorablePaths ties a finding to the files that would cure it, and both PlanRepair
 * and WhyStillBroken build on it. The functions share no state, but they do share the numeric
 * order of Fault, which sorts the findings, indexes the counts and orders the lines of
 * CheckSummary.
 */
#include "tools/PenCheck.h"

#include "pen/PenNaming.h"
#include "transfer/AudioFormat.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace PenCheck {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PenCheck)
};

// The highest music-player number, 59900, plus the 500 that AudioNamesForCode takes off again.
constexpr int HighestStickerCode = 60400;

QString Numbers(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(QLatin1Char(','));
}

// Our own temporaries are told apart by the copy that made them.
bool LooksTemporary(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is the name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.startsWith(QLatin1Char('~')) && name.endsWith(QLatin1String(".part"));
}

void AddBookFindings(const PenInspection::Report &report, QList<Finding> *findings)
{
    for (const PenInspection::PagingBook &book : report.books) {
        // A book gets at most one finding. Missing audio is tested first, so a book that also has
        // an unreadable label is reported for the audio alone.
        if (!book.hasAudio)
            findings->append({Fault::LabelWithoutAudio, book.name + QStringLiteral(".lab"), {}});
        else if (!book.hasLabel)
            findings->append({Fault::AudioWithoutLabel, book.name + QStringLiteral(".mp3"), {}});
        else if (!book.labelReadable)
            findings->append({Fault::DamagedLabel, book.name + QStringLiteral(".lab"), {}});
    }
}

void AddListFindings(const PenInspection::Report &report, QList<Finding> *findings)
{
    for (const PenInspection::CodeList &list : report.lists) {
        QList<int> unknown;
        for (int code : list.codes) {
            if (!IsStickerCode(code))
                unknown << code;
        }
        QStringList why;
        if (list.damaged)
            why << QStringLiteral("damaged");
        if (!unknown.isEmpty())
            why << QStringLiteral("unknown-codes:") + Numbers(unknown);
        // Both reasons share one finding: a damaged list with the codes 0 and 70000 gets the
        // detail "damaged unknown-codes:0,70000".
        if (!why.isEmpty())
            findings->append({Fault::DamagedList, list.path, why.join(QLatin1Char(' '))});
        // Each missing code gets its own finding, with the bare number as detail because
        // RestorablePaths reads it back. Codes outside the sticker range have no audio name and
        // are left out.
        for (int code : list.missing) {
            if (IsStickerCode(code))
                findings->append({Fault::CodeWithoutAudio, list.path, QString::number(code)});
        }
    }
}

} // namespace

// The key is fixed and untranslated, unlike the text from FaultTitle.
QString FaultKey(Fault fault)
{
    // There is no default case, so a compiler can warn when a new Fault has no key; the return at
    // the end only serves values outside the enum.
    switch (fault) {
    case Fault::LabelWithoutAudio:
        return QStringLiteral("label-without-audio");
    case Fault::AudioWithoutLabel:
        return QStringLiteral("audio-without-label");
    case Fault::DamagedLabel:
        return QStringLiteral("damaged-label");
    case Fault::CodeWithoutAudio:
        return QStringLiteral("code-without-audio");
    case Fault::DamagedList:
        return QStringLiteral("damaged-list");
    case Fault::NotMpeg1Layer3:
        return QStringLiteral("not-mpeg1-layer3");
    case Fault::Undecodable:
        return QStringLiteral("undecodable");
    case Fault::NoNamingRule:
        return QStringLiteral("no-naming-rule");
    case Fault::StaleTemporary:
        return QStringLiteral("stale-temporary");
    case Fault::TooManyFiles:
        return QStringLiteral("too-many-files");
    }
    return {};
}

QString FaultTitle(Fault fault)
{
    switch (fault) {
    case Fault::LabelWithoutAudio:
        return Tr::tr("智慧分頁標籤檔缺少音檔");
    case Fault::AudioWithoutLabel:
        return Tr::tr("智慧分頁音檔缺少標籤檔");
    case Fault::DamagedLabel:
        return Tr::tr("損壞的標籤檔");
    case Fault::CodeWithoutAudio:
        return Tr::tr("清單中沒有音檔的號碼");
    case Fault::DamagedList:
        return Tr::tr("損壞的清單");
    case Fault::NotMpeg1Layer3:
        return Tr::tr("不是 MPEG-1 Layer III 的音檔");
    case Fault::Undecodable:
        return Tr::tr("無法解碼的音檔");
    case Fault::NoNamingRule:
        return Tr::tr("不符合命名規則的檔案");
    case Fault::StaleTemporary:
        return Tr::tr("遺留的暫存檔");
    case Fault::TooManyFiles:
        return Tr::tr("檔案太多，檢查未完成");
    }
    return {};
}

void SortFindings(QList<Finding> *findings)
{
    // Groups by fault and then by path. The sort is stable, so several missing codes of one list,
    // equal in both, stay in list order.
    std::stable_sort(findings->begin(), findings->end(), [](const Finding &a, const Finding &b) {
        return a.fault != b.fault ? a.fault < b.fault : a.path < b.path;
    });
}

QList<int> CountFaults(const QList<Finding> &findings)
{
    QList<int> counts(FaultCount, 0);
    // The enum value is the index, so FaultCount must be greater than the highest Fault value.
    for (const Finding &finding : findings)
        ++counts[int(finding.fault)];
    return counts;
}

QList<Finding> StructuralFindings(const PenInspection::Report &report)
{
    QList<Finding> findings;
    AddBookFindings(report, &findings);
    AddListFindings(report, &findings);
    for (const PenInspection::UnknownFile &file : report.unknown) {
        // A leading dot excuses a file only at the root: ".x" is passed over, "MEMO/.x" is
        // reported.
        const bool hiddenAtRoot =
            !file.path.contains(QLatin1Char('/')) && file.path.startsWith(QLatin1Char('.'));
        if (!LooksTemporary(file.path) && !hiddenAtRoot)
            findings.append({Fault::NoNamingRule, file.path, file.why});
    }
    SortFindings(&findings);
    return findings;
}

bool IsStickerCode(int code)
{
    return code >= 1 && code <= HighestStickerCode;
}

QStringList AudioNamesForCode(int code)
{
    using namespace PenNaming;
    if (!IsStickerCode(code))
        return {};
    // A single-colour code is the same on every layer, so the audio may lie under any of the four;
    // all four names are returned.
    if (code <= StickerRange(SingleColour).high) {
        QStringList names;
        for (QChar layer : {u'A', u'B', u'C', u'D'})
            names << TargetName(SingleColour, layer, code);
        return names;
    }
    // Undoes the music-player code: 60001 - 500 = 59501, the lowest music number. Tested before
    // the four-colour case, which takes whatever lies between the other two.
    const int music = code - 500;
    if (music >= StickerRange(MusicPlayer).low)
        return {TargetName(MusicPlayer, {}, music)};
    // Four-colour codes come in groups of four, one per layer. 20001 gives 4, which is layer A
    // (remainder 0) of number 1; 60000 gives 40003, which is layer D (remainder 3) of number
    // 10000.
    const int fourColour = code - 19997;
    return {TargetName(FourColour, QChar(u'A' + fourColour % 4), fourColour / 4)};
}

std::optional<Fault> Mp3HeaderFault(const QByteArray &audio, QString *detail)
{
    // QBuffer needs an array it may modify, hence the copy; QByteArray shares its data, so this
    // costs little.
    QByteArray data = audio;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const Mp3Stream stream = ReadMp3Stream(buffer);
    // detail is written for either fault and left untouched when the header passes; it must not be
    // null.
    if (!stream.first) {
        *detail = QStringLiteral("no-frame");
        return Fault::Undecodable;
    }
    if (stream.first->version == 1 && stream.first->layer == 3)
        return std::nullopt;
    *detail = QStringLiteral("MPEG-%1 Layer %2")
                  .arg(stream.first->version == 25 ? QStringLiteral("2.5")
                                                   : QString::number(stream.first->version))
                  .arg(stream.first->layer);
    return Fault::NotMpeg1Layer3;
}

QStringList DecodeArguments(const QString &path)
{
    // Arguments for ffmpeg. "-t 1" stands before "-i" and so limits the reading to the first
    // second, "-xerror" makes it stop and fail on an error, and the null output throws the decoded
    // sound away. The "file:" prefix keeps a colon in the path from being taken for a protocol
    // name.
    return {
        QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-v"),
        QStringLiteral("error"),    QStringLiteral("-xerror"),      QStringLiteral("-t"),
        QStringLiteral("1"),        QStringLiteral("-i"),           QStringLiteral("file:") + path,
        QStringLiteral("-f"),       QStringLiteral("null"),         QStringLiteral("-")};
}

QStringList RestorablePaths(const Finding &finding)
{
    // Drops the last dot and what follows, so "X.lab" gives "X"; the two book faults add the
    // missing partner's extension to it.
    const QString base = finding.path.left(finding.path.lastIndexOf(QLatin1Char('.')));
    switch (finding.fault) {
    case Fault::LabelWithoutAudio:
        return {base + QStringLiteral(".mp3")};
    case Fault::AudioWithoutLabel:
        return {base + QStringLiteral(".lab")};
    case Fault::CodeWithoutAudio: {
        QStringList paths;
        // A code up to 20000 gives eight paths, four layers in two formats; a higher sticker code
        // gives two. A detail that is no number reads as 0 and gives none.
        for (const QString &name : AudioNamesForCode(finding.detail.toInt()))
            paths << name + QStringLiteral(".mp3") << name + QStringLiteral(".wav");
        return paths;
    }
    default:
        return {};
    }
}

RepairPlan PlanRepair(const QList<Finding> &findings,
                      const std::function<bool(const QString &)> &backupHolds,
                      const std::function<bool(const QString &)> &penHas)
{
    RepairPlan plan;
    // Several lists can miss the same code; the set keeps its file from being planned twice.
    QSet<QString> planned;
    for (const Finding &finding : findings) {
        if (finding.fault == Fault::StaleTemporary)
            plan.removals << finding.path;
        for (const QString &relative : RestorablePaths(finding)) {
            // Only files the pen lacks are planned, so existing ones are not replaced. Each
            // candidate is judged by itself: if the backup holds a code's audio on two layers,
            // both are copied.
            if (!planned.contains(relative) && backupHolds(relative) && !penHas(relative)) {
                planned.insert(relative);
                plan.copies << relative;
            }
        }
    }
    return plan;
}

QString WhyStillBroken(const Finding &finding, const QList<RepairFailure> &failures)
{
    // The backup had the file, and the copy said why it did not arrive.
    const QStringList restorable = RestorablePaths(finding);
    QStringList errors;
    // Matched by path, so one failed copy explains each finding that the file would have cured.
    for (const RepairFailure &failure : failures) {
        if (restorable.contains(failure.path))
            errors << failure.reason;
    }
    // A real copy error takes precedence, since the general text below would wrongly say that the
    // backup lacks the file.
    if (!errors.isEmpty())
        return errors.join(QStringLiteral("；"));
    switch (finding.fault) {
    case Fault::LabelWithoutAudio:
    case Fault::AudioWithoutLabel:
    case Fault::CodeWithoutAudio:
        return Tr::tr("備份資料夾中沒有可補回的檔案");
    case Fault::DamagedLabel:
        return Tr::tr("標籤檔不會被覆蓋，請重新製作這本書");
    case Fault::DamagedList:
        return Tr::tr("清單不會被覆蓋，請重新寫入這個清單");
    case Fault::NotMpeg1Layer3:
    case Fault::Undecodable:
        return Tr::tr("音檔不會被覆蓋或刪除，請重新轉入這個音檔");
    case Fault::NoNamingRule:
        return Tr::tr("使用者的檔案不會被改名或刪除");
    case Fault::StaleTemporary:
        return Tr::tr("無法刪除暫存檔");
    case Fault::TooManyFiles:
        return Tr::tr("檔案太多，檢查未完成");
    }
    return {};
}

QString CheckSummary(const QString &firmware, qint64 freeBytes, const QList<Finding> &findings)
{
    // Whole megabytes of 1024 * 1024 bytes, rounded down: 1.9 MB free shows as 1.
    QStringList lines{Tr::tr("韌體版本：%1").arg(firmware),
                      Tr::tr("剩餘空間：%1 MB").arg(freeBytes / (1024 * 1024))};
    const QList<int> counts = CountFaults(findings);
    // Goes through the enum values rather than the findings, so the lines keep the enum's order
    // even for an unsorted list.
    for (int kind = 0; kind < FaultCount; ++kind) {
        if (counts.at(kind) > 0)
            lines << Tr::tr("%1：%2").arg(FaultTitle(Fault(kind))).arg(counts.at(kind));
    }
    if (findings.isEmpty())
        lines << Tr::tr("點讀筆沒有發現問題");
    return lines.join(QLatin1Char('\n'));
}

QString RepairSummary(int restored, int removed, const QList<RepairFailure> &failures,
                      const QList<Finding> &left)
{
    QStringList lines{Tr::tr("已從備份補回 %1 個檔案").arg(restored),
                      Tr::tr("已刪除 %1 個遺留的暫存檔").arg(removed)};
    for (const RepairFailure &failure : failures)
        lines << failure.path + QStringLiteral("：") + failure.reason;
    QList<Finding> firstOfKind;
    const QList<int> counts = CountFaults(left);
    for (const Finding &finding : left) {
        // Compares with the last kept entry only, so left has to be grouped by fault, as
        // SortFindings does; ungrouped input would give a fault several lines.
        if (firstOfKind.isEmpty() || firstOfKind.last().fault != finding.fault)
            firstOfKind << finding;
    }
    for (const Finding &finding : std::as_const(firstOfKind)) {
        // The count covers all findings of the fault, but the reason given is that of the first
        // one.
        lines << Tr::tr("%1：%2（%3）")
                     .arg(FaultTitle(finding.fault))
                     .arg(counts.at(int(finding.fault)))
                     .arg(WhyStillBroken(finding, failures));
    }
    // Both have to be empty: a failed copy or removal holds this line back even when no finding is
    // left.
    if (left.isEmpty() && failures.isEmpty())
        lines << Tr::tr("點讀筆已修復");
    return lines.join(QLatin1Char('\n'));
}

} // namespace PenCheck
