/*
 * Writes the list files of one request to the attached pens and tells the user how it went.
 * TotalPlay and Card make the request; run checks its numbers, waits for pens, locks them and
 * settles what happens to an existing list, then write builds the files and copies them. findPens
 * has to be set before run, since without it the wait finds no pen and ends only when the user
 * cancels.
 */
#include "tools/ListWriteJob.h"

#include "app/DebugLog.h"
#include "app/FolderState.h"
#include "app/Interaction.h"
#include "pen/CodeListWrite.h"
#include "pen/PenFiles.h"
#include "pen/PenMarker.h"
#include "pen/PenNaming.h"
#include "pen/PenWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(ListWriteJob)
};

} // namespace

ListWriteJob::Request ListWriteJob::TotalPlay(int number, int kind, const QString &layers,
                                              int start, int end)
{
    // maxNumbers stays 0, so run checks only the range and the order of the two ends.
    return {{CodeLists::TotalPlayList(number, kind, layers, start, end)},
            Tr::tr("點讀筆中有相同的總播放號碼。您要以新的內容覆蓋舊的嗎？"),
            Tr::tr("總播放號碼設定中... "),
            Tr::tr("總播放編輯完成"),
            kind,
            start,
            end};
}

ListWriteJob::Request ListWriteJob::Card(int card, int start, int end)
{
    // A full card of 16 numbers makes 17 files: the total-play list, which is the one asked about,
    // and 16 slot files.
    return {CodeLists::CardFiles(card, start, end),
            Tr::tr("點讀筆中有相同的雜誌卡卡號。您要以新的內容覆蓋舊的嗎？"),
            Tr::tr("雜誌卡號設定中... "),
            Tr::tr("雜誌卡號編輯完成"),
            PenNaming::SingleColour,
            start,
            end,
            CodeLists::CardSlots};
}

ListWriteJob::ListWriteJob(const FolderState &folders, Interaction &interaction,
                           const QString &workFolder, QObject *parent)
    : QObject(parent)
    , m_folders(folders)
    , m_interaction(interaction)
    , m_workFolder(workFolder)
{
}

ListWriteJob::Outcome ListWriteJob::run(const Request &request)
{
    // Otherwise message() would still give an earlier run's text after NoPen or Completed.
    m_message.clear();
    if (const QString problem =
            CodeLists::RangeProblem(request.kind, request.start, request.end, request.maxNumbers);
        !problem.isEmpty()) {
        m_message = problem;
        WriteDebugLog(QStringLiteral("List write refused: ") + problem);
        m_interaction.ask(Interaction::Information, problem);
        return Outcome::Refused;
    }
    if (request.files.isEmpty())
        return fail(Tr::tr("沒有要寫入的檔案"));
    // The pens found now; a later change of the pen list does not move this job.
    const QStringList pens = WaitForPen(m_interaction, findPens);
    if (pens.isEmpty())
        return Outcome::NoPen;
    // Set up before the lock is taken, so release also runs after a failed take and has to cope
    // with that.
    const auto unlock = qScopeGuard([this] { m_penLock.release(); });
    if (QString busy; !m_penLock.take(pens, &busy))
        return fail(busy);

    const QString &listName = request.files.first().relativeName;
    // One answer covers all pens: the loop ends at the first pen that holds the list, so the user
    // is asked at most once.
    for (const QString &pen : pens) {
        PenFiles::MakeFolder(pen + QFileInfo(listName).path(), {pen, true});
        if (!QFileInfo::exists(pen + listName))
            continue;
        // With Existing::Keep neither side is true, and the list is kept without a question.
        const bool replace =
            existing == Existing::Replace ||
            (existing == Existing::Ask &&
             m_interaction.ask(Interaction::OkCancel, request.overwriteQuestion) == Answer::Left);
        if (!replace) {
            m_message = request.overwriteQuestion;
            return Outcome::Declined;
        }
        break;
    }
    m_interaction.showDialog(Interaction::ProgressMessage, request.busyText);
    m_interaction.keepAlive();
    QString error;
    const bool written = write(request, pens, &error);
    // Hidden before the result is looked at, so that neither the error nor the done message
    // competes with the progress dialog.
    m_interaction.hideDialog();
    if (!written)
        return fail(error);
    m_interaction.ask(Interaction::Information, request.doneText);
    return Outcome::Completed;
}

bool ListWriteJob::write(const Request &request, const QStringList &pens, QString *error)
{
    // The folder settings are read through the reference only now, so a change made during the pen
    // wait still counts.
    const CodeListBuild build =
        ChooseListBuild(m_folders.AutoBackup, m_folders.BackupDir, m_workFolder);
    const PenCopy copy = [this](const QString &built, const QString &pen, const QString &relative,
                                QString *copyError) {
        // Tested before each copy, because a pen can be unplugged after the wait has found it.
        if (!PenStillAttached(pen)) {
            *copyError = Tr::tr("無法寫入點讀筆 %1：找不到點讀筆").arg(pen);
            return false;
        }
        PenFiles::WriteOptions options;
        options.root = pen;
        options.pen = true;
        if (!PenFiles::CopyFileWaiting(built, pen + relative, copyError, nullptr, options))
            return false;
        Q_EMIT fileWritten(pen + relative);
        m_interaction.keepAlive();
        return true;
    };
    return WriteCodeListsToPens(request.files, build, pens, copy, error);
}

ListWriteJob::Outcome ListWriteJob::fail(const QString &message)
{
    m_message = message;
    WriteDebugLog(QStringLiteral("List write failed: ") + message);
    m_interaction.ask(Interaction::Information, message);
    return Outcome::Failed;
}
