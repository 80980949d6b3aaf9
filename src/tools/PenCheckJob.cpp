#include "tools/PenCheckJob.h"

#include "app/BoundedRead.h"
#include "app/Interaction.h"
#include "app/OffThread.h"
#include "app/ToolRunner.h"
#include "pen/FatPath.h"
#include "pen/PenFiles.h"
#include "pen/PenLock.h"
#include "pen/PenNaming.h"
#include "tools/PenInspection.h"
#include "transfer/AudioFormat.h"
#include "transfer/AudioTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

using namespace PenCheck;

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PenCheckJob)
};

// The decoder's messages about one second of audio are short; more is a fault.
constexpr qint64 DecoderOutputBytes = 64 * 1024;

// Stale temporaries anywhere on the pen, and whether the walk stopped at its bound.
QList<Finding> StaleTemporaries(const QString &root, bool *tooMany)
{
    QList<Finding> found;
    int seen = 0;
    *tooMany = false;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (++seen > PenCheckJob::MaxFiles) {
            *tooMany = true;
            break;
        }
        if (PenFiles::IsStaleTemporary(it.fileName()))
            found.append({Fault::StaleTemporary, it.filePath().mid(root.size()), {}});
    }
    return found;
}

// The name of a smart-paging MP3 as the pen has it: the inspection reads names
// without regard to letter case, as the pen's volume does.
QString PagingAudioOnPen(const QString &root, const QString &book)
{
    return FatPath(root, book + QStringLiteral(".mp3"));
}

// The audio a pen plays: sticker and music-player files and smart-paging MP3s.
QStringList AudioFiles(const QString &root, const PenInspection::Report &report)
{
    QStringList files;
    for (const PenInspection::AudioFile &audio : report.audio)
        files << audio.path;
    for (const PenInspection::PagingBook &book : report.books) {
        if (book.hasAudio)
            files << PagingAudioOnPen(root, book.name);
    }
    return files.mid(0, PenCheckJob::MaxFiles);
}

// A regular file at `relative` below `folder`, reached through no link.
bool HoldsRegularFile(const QString &folder, const QString &relative)
{
    const QFileInfo info(QDir(folder).filePath(relative));
    return info.isFile() && !info.isSymLink() &&
           info.canonicalFilePath() == QDir::cleanPath(info.absoluteFilePath());
}

// Anything at all at `path`, a dangling link included.
bool Occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

PenCheckJob::PenCheckJob(Interaction &interaction)
    : m_interaction(interaction)
{
}

PenCheckJob::Result PenCheckJob::check(const QString &root)
{
    Result result;
    m_problem.clear();
    PenInspection::Report report;
    QList<Finding> temporaries;
    bool tooMany = false;
    // Walking a large pen takes a while: the window stays live meanwhile.
    RunOffThread([&] {
        temporaries = StaleTemporaries(root, &tooMany);
        if (!tooMany)
            report = PenInspection::Inspect(root);
    });
    result.firmware = PenNaming::ReadFirmwareVersion(root);
    result.freeBytes = QStorageInfo(root).bytesAvailable();
    result.findings = temporaries;
    if (tooMany) {
        result.findings.append({Fault::TooManyFiles, {}, QString::number(MaxFiles)});
        SortFindings(&result.findings);
        return result;
    }
    result.findings += StructuralFindings(report);

    const QStringList audio = AudioFiles(root, report);
    for (qsizetype i = 0; i < audio.size(); ++i) {
        m_interaction.showProgress(int(i + 1), int(audio.size()), int(100 * i / audio.size()));
        m_interaction.keepAlive();
        if (m_interaction.cancelRequested()) {
            result.cancelled = true;
            break;
        }
        if (const std::optional<Finding> finding = checkAudio(root, audio.at(i)))
            result.findings.append(*finding);
    }
    m_interaction.hideProgress();
    result.problem = m_problem;
    SortFindings(&result.findings);
    return result;
}

std::optional<Finding> PenCheckJob::checkAudio(const QString &root, const QString &relative)
{
    const QFileInfo info(root + relative);
    AudioVerdict &verdict = m_verdicts[relative];
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    if (verdict.size == info.size() && verdict.modified == modified)
        return verdict.finding;
    verdict = {info.size(), modified, std::nullopt};

    QFile file;
    QString error;
    if (!OpenRegularFile(file, root + relative, &error)) {
        verdict.finding = Finding{Fault::Undecodable, relative, error};
        return verdict.finding;
    }
    if (relative.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
        const qint64 start = Id3v2Size(file);
        QByteArray head;
        if (file.seek(start))
            head = file.read(FrameCheckBytes);
        QString detail;
        if (const std::optional<Fault> fault = Mp3HeaderFault(head, &detail)) {
            verdict.finding = Finding{*fault, relative, detail};
            return verdict.finding;
        }
    }
    file.close();
    ToolLimits limits;
    limits.outputBytes = DecoderOutputBytes;
    const ToolResult decoded =
        RunTool(AudioTools::Ffmpeg(), DecodeArguments(root + relative), &m_interaction, limits);
    if (decoded.cancelled) {
        verdict.size = -1; // not judged
        return std::nullopt;
    }
    if (!decoded.started) {
        // No decoder is no fault of the file: the check is incomplete instead.
        m_problem = Tr::tr("無法執行解碼程式 %1：%2").arg(AudioTools::Ffmpeg(), decoded.errorText);
        verdict.size = -1;
        return std::nullopt;
    }
    if (decoded.exitCode != 0 || decoded.outputTooLarge)
        verdict.finding = Finding{Fault::Undecodable, relative, QStringLiteral("decoder")};
    return verdict.finding;
}

PenCheckJob::Repair PenCheckJob::repair(const QString &root, const QString &backupDir,
                                        const Result &before)
{
    Repair repair;
    PenLock lock;
    if (QString busy; !lock.take({root}, &busy)) {
        repair.failed.append({root, busy});
        repair.after = before;
        return repair;
    }
    // Both sides are read as the pen reads names, in any letter case.
    const QString backupRoot = backupDir + QLatin1Char('/');
    const auto onPenAt = [&](const QString &relative) { return root + FatPath(root, relative); };
    const RepairPlan plan = PlanRepair(
        before.findings,
        [&](const QString &relative) {
            return !backupDir.isEmpty() &&
                   HoldsRegularFile(backupDir, FatPath(backupRoot, relative));
        },
        [&](const QString &relative) { return Occupied(onPenAt(relative)); });
    // Folders below the pen are made without following links, and the backup copy
    // is read only as a regular file, as every other pen writer does.
    const PenFiles::WriteOptions onPen{root, true, false, true};
    for (qsizetype i = 0; i < plan.copies.size(); ++i) {
        const QString &relative = plan.copies.at(i);
        m_interaction.showProgress(int(i + 1), int(plan.copies.size()),
                                   int(100 * i / plan.copies.size()));
        m_interaction.keepAlive();
        if (m_interaction.cancelRequested())
            break;
        const QString source = QDir(backupDir).filePath(FatPath(backupRoot, relative));
        const QString target = onPenAt(relative);
        QString error;
        // Told apart before the copy; the copy itself never replaces either.
        if (Occupied(target))
            repair.failed.append({relative, Tr::tr("點讀筆上已有這個檔案，不會覆蓋")});
        else if (QFileInfo(source).size() > QStorageInfo(root).bytesAvailable())
            repair.failed.append({relative, Tr::tr("點讀筆空間不足")});
        else if (!PenFiles::CopyNewFileWaiting(source, target, &error, onPen))
            repair.failed.append({relative, error});
        else
            repair.restored << relative;
    }
    m_interaction.hideProgress();
    for (const QString &relative : plan.removals) {
        QString error;
        // A copy into the same folder sweeps the stale temporaries it finds there.
        if (!Occupied(root + relative) || PenFiles::RemoveStaleTemporary(root + relative, &error))
            repair.removed << relative;
        else
            repair.failed.append({relative, error});
    }
    repair.after = check(root);
    return repair;
}
