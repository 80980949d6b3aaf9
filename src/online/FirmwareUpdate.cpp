/*
 * Brings attached pens to the announced firmware version, from the question about the charge to
 * the closing message. run checks the announced address and version, downloads the image and hands
 * it to install, which waits for pens, locks them, picks those with another version and copies the
 * image to each in turn. Both end most paths through inform, which keeps the text for message()
 * and shows it. The lists of updated and failed pens describe the latest run only.
 */
#include "online/FirmwareUpdate.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/VersionState.h"
#include "online/HttpClient.h"
#include "pen/PenFiles.h"
#include "pen/PenLock.h"
#include "pen/PenMarker.h"
#include "pen/PenNaming.h"
#include "pen/PenWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(FirmwareUpdate)
};

// Surrounding blanks are ignored; empty text or anything else that is not a whole number returns
// false.
bool WholeNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

bool IsCompleteImage(const QString &path, qint64 announced)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() == 0)
        return false;
    return announced <= 0 || info.size() == announced;
}

QStringList PensNeedingFirmware(const QStringList &roots, const QString &latest,
                                const std::function<QString(const QString &)> &readVersion)
{
    qint64 wanted = 0;
    if (!WholeNumber(latest, &wanted))
        return {};
    QStringList needing;
    for (const QString &root : roots) {
        qint64 version = 0;
        // The test is for a different version, not an older one: with `latest` "12", pens reading
        // "11" and "13" are both listed, "12" is not. A pen whose version is not a number is left
        // out.
        if (WholeNumber(readVersion(root), &version) && version != wanted)
            needing << root;
    }
    return needing;
}

FirmwareUpdate::FirmwareUpdate(const VersionState &versions, Interaction &interaction,
                               HttpClient &http, QObject *parent)
    : QObject(parent)
    , m_versions(versions)
    , m_interaction(interaction)
    , m_http(http)
{
}

FirmwareUpdate::Outcome FirmwareUpdate::run()
{
    m_updated.clear();
    m_failed.clear();
    m_message.clear();
    qint64 latest = 0;
    // The version is checked before any question or download, because PensNeedingFirmware would
    // find no pen to update without a number to compare with.
    if (m_versions.LatestFwUrl.trimmed().isEmpty() || !WholeNumber(m_versions.LatestFwVer, &latest))
        return inform(Outcome::NoAddress, Tr::tr("點讀筆暫時無法下載"));
    const QString question = Tr::tr("請確認點讀筆是否滿電？") + QLatin1Char('\r') +
                             Tr::tr("（若無法確定，請勿更新，電量不足更新會造成無法開機）");
    if (m_interaction.ask(Interaction::YesNoWithNote, question) != Answer::Left)
        return Outcome::NotConfirmed;

    m_interaction.showDialog(Interaction::CancellableDownload, Tr::tr("點讀筆韌體下載中..."));
    m_interaction.keepAlive();
    const DownloadResult download = m_http.DownloadFile(m_versions.LatestFwUrl.trimmed());
    m_interaction.keepAlive();
    const QString image = download.path;
    // The guard removes the image on every later return, so install must finish copying before it
    // returns. The path is empty when the download failed.
    const auto removeImage = qScopeGuard([&] {
        if (!image.isEmpty())
            QFile::remove(image);
    });
    // When the server gave no length, totalSize is 0 and any file that is not empty passes.
    if (!IsCompleteImage(image, download.totalSize)) {
        m_interaction.hideDialog();
        WriteDebugLog(
            QStringLiteral("Firmware download failed: ") +
            (download.error.isEmpty() ? QStringLiteral("incomplete image") : download.error));
        // A cancelled download ends without a message box, since the user already knows; other
        // failures are explained through inform.
        if (download.cancelled) {
            m_interaction.reportJobEnd(JobKind::FirmwareInstall, JobResult::Cancelled);
            return Outcome::DownloadFailed;
        }
        const QString failed = Tr::tr("點讀筆韌體下載失敗，請稍後再試。");
        m_interaction.reportJobEnd(JobKind::FirmwareInstall, JobResult::Failed, failed);
        return inform(Outcome::DownloadFailed, failed);
    }
    const Outcome outcome = install(image);
    // A cancelled pen question stops where it is; the other ends go home.
    if (outcome != Outcome::NoPen)
        Q_EMIT showHomePage();
    return outcome;
}

FirmwareUpdate::Outcome FirmwareUpdate::install(const QString &image)
{
    // The pens and their versions as they are now: the user may have plugged a pen
    // in or out since the settings page was drawn.
    const QStringList pens = WaitForPen(m_interaction, findPens);
    if (pens.isEmpty()) {
        m_interaction.hideDialog();
        m_interaction.reportJobEnd(JobKind::FirmwareInstall, JobResult::Cancelled);
        return Outcome::NoPen;
    }
    PenLock lock;
    // The lock is taken before the versions are read and lives until install returns, so it spans
    // the comparison and all the copies. On refusal, `busy` is the text shown to the user.
    if (QString busy; !lock.take(pens, &busy)) {
        m_interaction.hideDialog();
        return inform(Outcome::Failed, busy);
    }
    m_interaction.showDialog(Interaction::ProgressMessage, Tr::tr("點讀筆韌體更新中..."));
    m_interaction.keepAlive();
    const QStringList needing =
        PensNeedingFirmware(pens, m_versions.LatestFwVer, PenNaming::ReadFirmwareVersion);
    QStringList failed;
    for (const QString &pen : needing) {
        QString error;
        const PenFiles::WriteOptions onPen{pen, true, false, false};
        // A pen may be unplugged while earlier ones are written, so each is checked just before
        // its copy. One failure does not stop the rest; for a pen that is gone, the log line
        // carries no error text.
        if (PenStillAttached(pen) &&
            PenFiles::CopyFileWaiting(image, pen + ImageName(), &error, nullptr, onPen)) {
            m_updated << pen;
        } else {
            WriteDebugLog(QStringLiteral("Firmware copy failed: ") + pen + QStringLiteral(" ") +
                          error);
            failed << pen;
        }
        m_interaction.keepAlive();
    }
    m_failed = failed;
    m_interaction.hideDialog();
    // With three pens to write and one failure the job is Incomplete, while the outcome returned
    // below is still Updated. When no pen needed the image, `failed` is empty too and the job
    // counts as Completed.
    m_interaction.reportJobEnd(JobKind::FirmwareInstall, failed.isEmpty() ? JobResult::Completed
                                                         : m_updated.isEmpty()
                                                             ? JobResult::Failed
                                                             : JobResult::Incomplete);
    if (needing.isEmpty())
        return inform(Outcome::UpToDate, Tr::tr("點讀筆韌體已是最新版本，不需要更新。"));
    QString text;
    if (!m_updated.isEmpty()) {
        text =
            Tr::tr("新韌體已寫入：\n%1\n").arg(m_updated.join(QLatin1Char('\n'))) +
            Tr::tr("移除點讀筆後開機，指示燈會恆亮橘燈，熄滅後再開機一次，直到聽見開機音樂表示更新"
                   "完成。");
    }
    if (!failed.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += Tr::tr("無法寫入新韌體：\n%1").arg(failed.join(QLatin1Char('\n')));
    }
    return inform(m_updated.isEmpty() ? Outcome::Failed : Outcome::Updated, text);
}

FirmwareUpdate::Outcome FirmwareUpdate::inform(Outcome outcome, const QString &message)
{
    // Stored before the box is shown, so message() already has the text while ask is running.
    m_message = message;
    m_interaction.ask(Interaction::Information, message);
    return outcome;
}
