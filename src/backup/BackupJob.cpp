/*
 * Runs one backup or restore between a pen and the backup folder, from the first checks to the
 * closing message. run() empties the result lists, lets confirmPen() vet the pen and folder and
 * take the pen lock, plans the copy, has filesToCopy() drop what must not be replaced, and passes
 * the rest to copyFiles(). Planning, comparing and copying go through RunOffThread(). The lists of
 * copied, failed and skipped entries fill up along the way, and completionMessage() reads the last
 * two, so it has to come after the copying. A failed file does not end the run; a refusal or a
 * cancel request does.
 */
#include "backup/BackupJob.h"

#include "app/BoundedRead.h"
#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/OffThread.h"
#include "backup/BackupFolder.h"
#include "backup/CopyPlan.h"
#include "history/HistoryLog.h"
#include "pen/FinishStep.h"
#include "pen/PenFiles.h"
#include "pen/PenMarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>

using namespace Backup;

namespace {

// Gives the code here, free functions included, a tr() that looks texts up under the BackupJob
// context.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(BackupJob)
};

// The completion message names at most this many failed entries.
constexpr int ListedFailures = 5;

// The root may come with or without its trailing slash, as SidePath() evens that out. A folder
// bearing the marker's name does not count.
bool HoldsMarker(const QString &penRoot)
{
    return QFileInfo(SidePath(penRoot, QStringLiteral("/") + PenMarker)).isFile();
}

// Brings roots to one spelling, because they are compared as plain strings: "/media/pen" and
// "/media/pen/" would count as two pens. An empty root turns into "/", so emptiness has to be
// tested on the request's own penRoot.
QString WithSlash(QString root)
{
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

// The backup folder's own history files at the pen root: a backup never
// replaces them with a pen's files of the same name.
bool IsHistoryFile(const QString &relative)
{
    for (const int kind : {HistoryLog::Transfer, HistoryLog::Paging}) {
        // The leading slash ties the match to the root: a file of the same name in a subfolder is
        // copied like any other.
        if (relative.compare(QLatin1Char('/') + HistoryLog::FileName(kind), Qt::CaseInsensitive) ==
            0)
            return true;
    }
    return false;
}

bool IsLink(const QString &path)
{
    struct stat info;
    // lstat() looks at the link itself, but a trailing slash would make it follow the link, so
    // cleanPath() removes that first. A path that does not exist is no link, which lets a backup
    // folder that is still to be created pass.
    return ::lstat(QFile::encodeName(QDir::cleanPath(path)).constData(), &info) == 0 &&
           S_ISLNK(info.st_mode);
}

// Whether two regular files (never read through a link) hold different bytes.
bool Differ(const QString &a, const QString &b)
{
    QFile first;
    QFile second;
    // A file that cannot be opened counts as different, so a newer pen file is kept or asked about
    // rather than taken for an equal one.
    if (!OpenRegularFile(first, a, nullptr, false) || !OpenRegularFile(second, b, nullptr, false))
        return true;
    // Unequal sizes settle it without reading. Past this point both files have the same length, so
    // the end of the first serves for both.
    if (first.size() != second.size())
        return true;
    while (!first.atEnd()) {
        if (first.read(1 << 20) != second.read(1 << 20))
            return true;
    }
    return false;
}

// The first names of a list, one a line, and how many more there are.
QStringList FirstNames(const QStringList &names, int count)
{
    // Paths lose their leading slash for display. With 7 names and a count of 5, the result is
    // five names and a line saying that 2 more exist.
    QStringList lines = names.mid(0, count);
    for (QString &line : lines)
        line = line.mid(1);
    if (names.size() > count)
        lines << Tr::tr("……另有 %1 個").arg(names.size() - count);
    return lines;
}

} // namespace

BackupJob::BackupJob(Interaction &interaction, QObject *parent)
    : QObject(parent)
    , m_interaction(interaction)
{
}

// The lock is tried last, once the pen and the folder have passed, and on success it stays held
// until run() returns. A refusal is logged, shown to the user and left in m_message.
bool BackupJob::confirmPen(const Request &request, QString *penNote)
{
    const bool backup = request.direction == Direction::Backup;
    const QString root = WithSlash(request.penRoot);
    QStringList pens;
    if (findPens) {
        for (const QString &pen : findPens())
            pens << WithSlash(pen);
    } else if (!request.penRoot.isEmpty()) {
        // Without findPens the page's own pen is the only candidate, so the membership test below
        // holds by itself and the marker file decides.
        pens << root;
    }
    if (pens.isEmpty() || request.penRoot.isEmpty()) {
        m_message = backup ? Tr::tr("未偵測到多功能點讀筆無法進行備份")
                           : Tr::tr("未偵測到多功能點讀筆無法進行回復");
    } else if (!pens.contains(root) || !HoldsMarker(root)) {
        // Another attached pen does not stand in for the one the page was opened on.
        m_message =
            Tr::tr("找不到開啟此頁時的點讀筆 %1。請接上點讀筆，回到上一頁重新開始。").arg(root);
    } else if (request.backupDir.isEmpty()) {
        m_message = Tr::tr("尚未設定備份資料夾，請到設定頁選擇。");
    } else if (BackupFolder::IsOnOrAroundPen(request.backupDir, pens)) {
        m_message = BackupFolder::PenFolderRefusal(request.backupDir);
    } else if (IsLink(request.backupDir)) {
        // A walk never follows a link: one in place of the folder could lead anywhere.
        m_message =
            Tr::tr("備份資料夾 %1 是連結，不是資料夾，請到設定頁另選。").arg(request.backupDir);
    } else if (QString busy; !m_penLock.take({root}, &busy)) {
        m_message = busy;
    } else {
        // The note names the pen only when several are attached; otherwise it stays empty and both
        // messages leave it out.
        if (pens.size() > 1)
            *penNote = Tr::tr("使用的點讀筆：%1").arg(root);
        return true;
    }
    WriteDebugLog(QStringLiteral("Backup refused: ") + m_message);
    m_interaction.ask(Interaction::Information, m_message);
    return false;
}

// Records an entry left out on purpose. Unlike an entry in m_failed, it does not turn the outcome
// into CompletedWithFailures.
void BackupJob::skip(const QString &relative, const QString &reason)
{
    m_skipped << relative;
    WriteDebugLog(QStringLiteral("Backup left out: %1: %2").arg(relative, reason));
    Q_EMIT copySkipped(relative, reason);
}

QStringList BackupJob::newerOnPen(const Request &request, const QStringList &files) const
{
    QStringList newer;
    for (const QString &relative : files) {
        const QString pen = SidePath(request.penRoot, relative);
        const QString copy = SidePath(request.backupDir, relative);
        const QFileInfo penFile(pen);
        // A link, a folder or a missing entry on the pen is no newer file to protect.
        if (penFile.isSymLink() || !penFile.isFile())
            continue;
        // The times are compared first, so only files that are strictly newer on the pen have
        // their contents read.
        if (penFile.lastModified() > QFileInfo(copy).lastModified() && Differ(pen, copy))
            newer << relative;
    }
    return newer;
}

// One question covers all the files and names at most five of them. Only the left answer replaces
// them; any other keeps the pen's files.
bool BackupJob::replaceNewer(const QStringList &newer)
{
    const QString question =
        Tr::tr("點讀筆上有 %1 個檔案比備份的較新且內容不同：").arg(newer.size()) +
        QLatin1Char('\n') + FirstNames(newer, ListedFailures).join(QLatin1Char('\n')) +
        QLatin1Char('\n') + Tr::tr("要以備份取代點讀筆上這些較新的檔案嗎？");
    return m_interaction.ask(Interaction::OkCancel, question) == Answer::Left;
}

void BackupJob::fail(const QString &relative, const QString &reason)
{
    m_failed << relative;
    WriteDebugLog(QStringLiteral("Backup copy failed: %1: %2").arg(relative, reason));
    Q_EMIT copyFailed(relative, reason);
}

QStringList BackupJob::filesToCopy(const Request &request, const CopyPlan &plan,
                                   const QString &working)
{
    const bool backup = request.direction == Direction::Backup;
    QStringList files;
    for (const QString &relative : std::as_const(plan.files)) {
        if (backup && IsHistoryFile(relative))
            skip(relative, Tr::tr("備份資料夾自己的使用紀錄不會被點讀筆上的同名檔案取代"));
        else
            files << relative;
    }
    if (!backup) {
        QStringList newer;
        // The result is written to a local by reference and read right after, so this relies on
        // RunOffThread() returning only when the work is done.
        RunOffThread([&] { newer = newerOnPen(request, files); });
        // The user is asked only when there are newer files and the request says Ask; with Keep,
        // `replace` stays false and the files are skipped below.
        const bool replace =
            !newer.isEmpty() && (request.newerOnPen == NewerOnPen::Replace ||
                                 (request.newerOnPen == NewerOnPen::Ask && replaceNewer(newer)));
        if (!newer.isEmpty() && !replace) {
            for (const QString &relative : std::as_const(newer)) {
                files.removeOne(relative);
                skip(relative, Tr::tr("點讀筆上的檔案比備份的較新，已保留"));
            }
        }
        // The question went through the same Interaction, so the progress message is put up again.
        m_interaction.showDialog(Interaction::ProgressMessage, working);
    }

    return files;
}

bool BackupJob::copyFiles(const Request &request, const QStringList &files, const QString &working)
{
    const bool backup = request.direction == Direction::Backup;
    const QString &source = backup ? request.penRoot : request.backupDir;
    const QString &target = backup ? request.backupDir : request.penRoot;
    PenFiles::WriteOptions options;
    options.root = target;
    options.pen = !backup;
    // newerOnPen() depends on this: an unchanged file carries the same time on both sides and is
    // not taken for a newer one.
    options.keepModificationTime = true;
    options.sourceNotALink = true;
    const int total = int(files.size());
    for (int i = 0; i < total; ++i) {
        // Cancelled (the window is closing, the command was interrupted): ends between files.
        if (m_interaction.cancelRequested())
            return false;
        const QString &relative = files.at(i);
        // A pen pulled out leaves its mount folder behind: nothing may be read
        // from it or created under it.
        if (!HoldsMarker(request.penRoot)) {
            // The loop goes on and tests the marker anew for each file, so each one met while the
            // pen is away is recorded as failed.
            fail(relative, Tr::tr("找不到點讀筆 %1").arg(request.penRoot));
            continue;
        }
        m_interaction.showDialog(Interaction::ProgressMessage,
                                 working + QFileInfo(relative).fileName());
        // Counts the files already dealt with: for three files the bar shows 0, 33 and 66. An
        // empty list never gets here, so there is no division by zero.
        m_interaction.setDialogProgress(i * 100 / total);
        m_interaction.keepAlive();
        bool copied = false;
        QString error;
        RunOffThread([&] {
            copied = PenFiles::CopyFile(SidePath(source, relative), SidePath(target, relative),
                                        &error, nullptr, options);
        });
        if (copied) {
            m_copied << relative;
            Q_EMIT fileCopied(relative);
        } else {
            fail(relative, error);
        }
        m_interaction.keepAlive();
    }

    return true;
}

BackupJob::Outcome BackupJob::run(const Request &request)
{
    m_copied.clear();
    m_failed.clear();
    m_skipped.clear();
    m_message.clear();
    // Set up before confirmPen() takes the lock, so each later way out of the run gives the pen
    // back.
    const auto unlock = qScopeGuard([this] { m_penLock.release(); });
    QString penNote;
    // Every refusal ends as PenMissing, whether the pen, the folder or the lock is the cause;
    // message() tells them apart.
    if (!confirmPen(request, &penNote))
        return Outcome::PenMissing;

    const bool backup = request.direction == Direction::Backup;
    const QString working = backup ? Tr::tr("資料備份中...") : Tr::tr("資料回復中...");
    m_interaction.showDialog(Interaction::ProgressMessage,
                             penNote.isEmpty() ? working : working + QLatin1Char('\n') + penNote);
    // The progress message never outlives the run.
    auto closeProgress = qScopeGuard([this] { m_interaction.hideDialog(); });
    m_interaction.keepAlive();

    // Comes after confirmPen(), so a refused backup leaves no new folder behind.
    if (backup)
        QDir().mkpath(request.backupDir);
    const QString &source = backup ? request.penRoot : request.backupDir;
    CopyPlan plan;
    RunOffThread([&] {
        plan = PlanCopy(request.direction, source, request.selection, request.recordingsOnly);
    });
    // What the plan could not take is recorded before any copying, so it leads the list of
    // failures and is named first in the completion message. The added slash marks the entry as a
    // folder.
    for (const QString &folder : plan.unreadable)
        fail(folder + QLatin1Char('/'), Tr::tr("無法讀取資料夾 %1").arg(SidePath(source, folder)));
    for (const QString &link : plan.links)
        fail(link, Tr::tr("%1 是連結，不是資料夾").arg(SidePath(source, link)));
    for (const QString &name : plan.undecodable)
        fail(name, Tr::tr("檔名不是 UTF-8 編碼，無法複製：%1").arg(name.mid(1)));

    const QStringList files = filesToCopy(request, plan, working);
    // A stopped run ends without a completion message, a sound or a job report; the guards still
    // hide the progress message and release the pen.
    if (!copyFiles(request, files, working))
        return Outcome::Stopped;

    m_message = completionMessage(request, penNote);
    m_interaction.reportJobEnd(backup ? JobKind::Backup : JobKind::Restore,
                               m_failed.isEmpty() ? JobResult::Completed : JobResult::Incomplete);
    if (playFinishSound)
        playFinishSound();
    else
        PlayFinishAudio(&m_interaction);
    // The completion message comes next, so the guard must no longer hide the dialog on return.
    closeProgress.dismiss();
    m_interaction.ask(Interaction::Information, m_message);
    return m_failed.isEmpty() ? Outcome::Completed : Outcome::CompletedWithFailures;
}

QString BackupJob::completionMessage(const Request &request, const QString &penNote) const
{
    QStringList lines{request.direction == Direction::Backup ? Tr::tr("資料備份完成")
                                                             : Tr::tr("資料回復完成")};
    if (!penNote.isEmpty())
        lines << penNote;
    // A backup skips only history files and a restore only newer pen files, so one heading per
    // direction fits all skipped entries.
    if (!m_skipped.isEmpty()) {
        lines << (request.direction == Direction::Backup
                      ? Tr::tr("以下 %1 個項目未備份（備份資料夾的使用紀錄不會被取代）：")
                      : Tr::tr("以下 %1 個點讀筆上較新的檔案已保留："))
                     .arg(m_skipped.size());
        lines << FirstNames(m_skipped, ListedFailures);
    }
    if (!m_failed.isEmpty()) {
        lines << Tr::tr("以下 %1 個項目無法複製：").arg(m_failed.size());
        // Failed entries keep their leading slash, unlike the skipped ones, which FirstNames()
        // trims. With 8 failures, five are named and the last line counts 3 more.
        lines << m_failed.mid(0, ListedFailures);
        if (m_failed.size() > ListedFailures)
            lines << Tr::tr("……另有 %1 個").arg(m_failed.size() - ListedFailures);
    }
    return lines.join(QLatin1Char('\n'));
}
