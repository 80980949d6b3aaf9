#pragma once

#include "tools/PenInspection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The rules of the pen check: what is wrong on a pen, what a backup folder can
// mend, and why the rest stays as it is.
namespace PenCheck {

// In report order.
enum class Fault
{
    LabelWithoutAudio, // MARK/SBnnnn.lab without its .mp3
    AudioWithoutLabel, // MARK/SBnnnn.mp3 without its .lab
    DamagedLabel,      // a .lab too short to hold its codes
    CodeWithoutAudio,  // a code of a total-play list or card that no audio plays
    DamagedList,       // not 512 bytes, no end-of-list word, or codes no sticker has
    NotMpeg1Layer3,    // an MP3 whose frames are another MPEG version or layer
    Undecodable,       // no MPEG frame, or the decoder fails on its first second
    NoNamingRule,      // a file the pen never looks up under its name
    StaleTemporary,    // a temporary of a pen copy whose writer is gone
    TooManyFiles,      // the check stopped at its bound on files
};
inline constexpr int FaultCount = int(Fault::TooManyFiles) + 1;

// Stable key of a fault for the command line ("label-without-audio").
QString FaultKey(Fault fault);
// The group's heading in the interface language.
QString FaultTitle(Fault fault);

struct Finding
{
    Fault fault = Fault::NoNamingRule;
    QString path;   // relative to the pen root
    QString detail; // the code, the reason; may be empty

    bool operator==(const Finding &) const = default;
};

// The findings sorted into report order, and how many of each kind there are.
void SortFindings(QList<Finding> *findings);
QList<int> CountFaults(const QList<Finding> &findings);

// What the file names and lists tell: labels and their audio, codes without
// audio, damaged lists and files of no naming rule. Temporaries and hidden
// files at the root (the file system's own) are left to their own checks.
QList<Finding> StructuralFindings(const PenInspection::Report &report);

// A play code that some sticker has: 1 to 60400.
bool IsStickerCode(int code);

// The relative names (without extension) an audio file of `code` may have on a
// pen: single-colour codes on each layer, or the one four-colour or
// music-player name. Empty for a code no sticker has.
QStringList AudioNamesForCode(int code);

// How many bytes after an ID3v2 tag the frame check reads.
inline constexpr qint64 FrameCheckBytes = 128 * 1024;

// What the first frames of an MP3 say (`audio` starts after any ID3v2 tag):
// nothing wrong, NotMpeg1Layer3 with the version and layer found in `detail`, or
// Undecodable when no frame followed by another of its stream is there.
std::optional<Fault> Mp3HeaderFault(const QByteArray &audio, QString *detail);

// The ffmpeg arguments that decode the first second of `path` and fail on the
// first error. The path is read as a plain file, never as another protocol.
QStringList DecodeArguments(const QString &path);

// The relative paths a backup folder could restore to mend `finding`: the
// missing half of a book, or each name the audio of a code may have.
QStringList RestorablePaths(const Finding &finding);

// What a repair does: copies from the backup folder (relative paths) and
// removals of stale temporaries. `backupHolds` says whether the backup folder
// has a regular file at a relative path; `penHas` the same of the pen.
struct RepairPlan
{
    QStringList copies;
    QStringList removals;
};
RepairPlan PlanRepair(const QList<Finding> &findings,
                      const std::function<bool(const QString &)> &backupHolds,
                      const std::function<bool(const QString &)> &penHas);

// A copy or removal of a repair that failed, and the error it gave.
struct RepairFailure
{
    QString path;
    QString reason;
};

// Why a finding left after a repair is still there: the error of a copy that
// was to mend it, or why the repair does not mend such a finding.
QString WhyStillBroken(const Finding &finding, const QList<RepairFailure> &failures = {});

// The check for the message dialog: firmware version, free space and each
// group found with its count, or that nothing is wrong.
QString CheckSummary(const QString &firmware, qint64 freeBytes, const QList<Finding> &findings);
// The repair for the message dialog: what was restored and removed, what
// failed (one line each), and each group still broken with its count and why.
QString RepairSummary(int restored, int removed, const QList<RepairFailure> &failures,
                      const QList<Finding> &left);

} // namespace PenCheck
