#include "backup/BackupJob.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/OffThread.h"
#include "app/PenWait.h"
#include "backup/CopyPlan.h"
#include "transfer/AudioTools.h"
#include "transfer/PenFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Backup;

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(BackupJob)
};

// The completion message names at most this many failed entries.
constexpr int ListedFailures = 5;

bool HoldsMarker(const QString &penRoot)
{
    return QFileInfo(SidePath(penRoot, QStringLiteral("/") + PenMarker)).isFile();
}

QString WithSlash(QString root)
{
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

} // namespace

BackupJob::BackupJob(Interaction &interaction, QObject *parent)
    : QObject(parent)
    , m_interaction(interaction)
{
}

bool BackupJob::confirmPen(const Request &request, QString *penNote)
{
    const bool backup = request.direction == Direction::Backup;
    const QString root = WithSlash(request.penRoot);
    QStringList pens;
    if (findPens) {
        for (const QString &pen : findPens())
            pens << WithSlash(pen);
    } else if (!request.penRoot.isEmpty()) {
        pens << root;
    }
    if (pens.isEmpty() || request.penRoot.isEmpty()) {
        m_message = backup ? Tr::tr("未偵測到多功能點讀筆無法進行備份")
                           : Tr::tr("未偵測到多功能點讀筆無法進行回復");
    } else if (!pens.contains(root) || !HoldsMarker(root)) {
        m_message =
            Tr::tr("找不到開啟此頁時的點讀筆 %1。請接上點讀筆，回到上一頁重新開始。").arg(root);
    } else if (request.backupDir.isEmpty()) {
        m_message = Tr::tr("尚未設定備份資料夾，請到設定頁選擇。");
    } else {
        if (pens.size() > 1)
            *penNote = Tr::tr("使用的點讀筆：%1").arg(root);
        return true;
    }
    WriteDebugLog(QStringLiteral("Backup refused: ") + m_message);
    m_interaction.ask(Interaction::Information, m_message);
    return false;
}

void BackupJob::fail(const QString &relative, const QString &reason)
{
    m_failed << relative;
    WriteDebugLog(QStringLiteral("Backup copy failed: %1: %2").arg(relative, reason));
    Q_EMIT copyFailed(relative, reason);
}

BackupJob::Outcome BackupJob::run(const Request &request)
{
    m_copied.clear();
    m_failed.clear();
    m_message.clear();
    QString penNote;
    if (!confirmPen(request, &penNote))
        return Outcome::PenMissing;

    const bool backup = request.direction == Direction::Backup;
    const QString working = backup ? Tr::tr("資料備份中...") : Tr::tr("資料回復中...");
    m_interaction.showDialog(Interaction::ProgressMessage,
                             penNote.isEmpty() ? working : working + QLatin1Char('\n') + penNote);
    // The progress message never outlives the run.
    auto closeProgress = qScopeGuard([this] { m_interaction.hideDialog(); });
    m_interaction.keepAlive();

    const QString &source = backup ? request.penRoot : request.backupDir;
    const QString &target = backup ? request.backupDir : request.penRoot;
    const CopyPlan plan =
        PlanCopy(request.direction, source, request.selection, request.recordingsOnly);
    for (const QString &folder : plan.unreadable)
        fail(folder + QLatin1Char('/'), Tr::tr("無法讀取資料夾 %1").arg(SidePath(source, folder)));

    const int total = int(plan.files.size());
    for (int i = 0; i < total; ++i) {
        if (stopRequested && stopRequested())
            return Outcome::Stopped;
        const QString &relative = plan.files.at(i);
        // A pen pulled out leaves its mount folder behind: nothing may be read
        // from it or created under it.
        if (!HoldsMarker(request.penRoot)) {
            fail(relative, Tr::tr("找不到點讀筆 %1").arg(request.penRoot));
            continue;
        }
        m_interaction.showDialog(Interaction::ProgressMessage,
                                 working + QFileInfo(relative).fileName());
        m_interaction.setDialogProgress(i * 100 / total);
        m_interaction.keepAlive();
        bool copied = false;
        QString error;
        RunOffThread([&] {
            copied =
                PenFiles::CopyFile(SidePath(source, relative), SidePath(target, relative), &error);
        });
        if (copied) {
            m_copied << relative;
            Q_EMIT fileCopied(relative);
        } else {
            fail(relative, error);
        }
        m_interaction.keepAlive();
    }

    m_message = completionMessage(request, penNote);
    m_interaction.reportJobEnd(backup ? JobKind::Backup : JobKind::Restore,
                               m_failed.isEmpty() ? JobResult::Completed : JobResult::Incomplete);
    if (playFinishSound)
        playFinishSound();
    else
        PlayFinishAudio(&m_interaction);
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
    if (!m_failed.isEmpty()) {
        lines << Tr::tr("以下 %1 個項目無法複製：").arg(m_failed.size());
        lines << m_failed.mid(0, ListedFailures);
        if (m_failed.size() > ListedFailures)
            lines << Tr::tr("……另有 %1 個").arg(m_failed.size() - ListedFailures);
    }
    return lines.join(QLatin1Char('\n'));
}
