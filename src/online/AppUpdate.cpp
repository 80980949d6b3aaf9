/*
 * Offers the new application version and, if the user agrees, either downloads its installer
 * package or hands the address to the desktop. The address decides: a package is fetched over HTTP
 * and copied to the download folder under an unused name, while anything else is opened only when
 * it is a web address. The caller sets downloadFolder and open before run(), and connects
 * closeRequested to end the program.
 */
#include "online/AppUpdate.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/VersionState.h"
#include "online/HttpClient.h"
#include "pen/PenFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(AppUpdate)
};

} // namespace

bool IsInstallerPackage(const QString &address)
{
    const QString path = QUrl(address.trimmed()).path();
    return path.endsWith(QLatin1String(".pkg"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".deb"), Qt::CaseInsensitive);
}

QString UnusedFileName(const QString &folder, const QString &fileName)
{
    // Folder and name are simply joined, hence the "/" the folder has to end in.
    if (!QFileInfo::exists(folder + fileName))
        return fileName;
    const QFileInfo info(fileName);
    // Only the last suffix is split off, so the number goes before it: "a.pkg" becomes "a (2).pkg"
    // and "a.tar.gz" becomes "a.tar (2).gz".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!QFileInfo::exists(folder + name))
            return name;
    }
}

AppUpdate::AppUpdate(const VersionState &versions, Interaction &interaction, HttpClient &http,
                     QObject *parent)
    : QObject(parent)
    , m_versions(versions)
    , m_interaction(interaction)
    , m_http(http)
{
}

AppUpdate::Outcome AppUpdate::run()
{
    // Cleared first, so after a refused or failed run savedPackage() doesn't return the package of
    // an earlier one.
    m_saved.clear();
    const QString question =
        Tr::tr("新版本為 ") + m_versions.LatestAppVer + Tr::tr("。是否下載新版安裝程式？");
    if (m_interaction.ask(Interaction::OkCancel, question) != Answer::Left)
        return Outcome::NotWanted;

    const QString address = m_versions.LatestAppUrl.trimmed();
    if (!IsInstallerPackage(address)) {
        // Only web addresses go to the browser; anything else the server names is not opened.
        const QUrl url(address);
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
            WriteDebugLog(QStringLiteral("Application address not opened: ") + address);
            m_interaction.ask(Interaction::Information,
                              Tr::tr("新版本的下載位址不是網頁位址，無法開啟：%1").arg(address));
            return Outcome::NotOpened;
        }
        // Calling an empty std::function throws, so open is tested here and again below.
        if (open)
            open(url);
        m_interaction.ask(Interaction::Information,
                          Tr::tr("安裝程式下載完成後，請關閉本程式，再開始執行新版本的安裝。"));
        return Outcome::OpenedInBrowser;
    }

    m_interaction.showDialog(Interaction::CancellableDownload, Tr::tr("新版安裝程式下載中..."));
    m_interaction.keepAlive();
    const DownloadResult download = m_http.DownloadFile(address);
    m_interaction.keepAlive();
    // Hidden before the result is examined, so the download dialog is gone on failure as well.
    m_interaction.hideDialog();
    if (download.path.isEmpty() || !QFileInfo(download.path).isFile()) {
        WriteDebugLog(QStringLiteral("Application download failed: ") + download.error);
        return Outcome::DownloadFailed;
    }

    // Downloaded code is never started from here: the package goes where the user
    // keeps downloads, beside (never over) what is there already.
    QString folder = downloadFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QDir().mkpath(folder);
    const QString target = folder + UnusedFileName(folder, QFileInfo(download.path).fileName());
    QString error;
    if (!PenFiles::CopyFile(download.path, target, &error)) {
        m_interaction.ask(Interaction::Information, Tr::tr("無法儲存新版安裝程式：%1").arg(error));
        return Outcome::SaveFailed;
    }
    m_saved = target;
    const QString done =
        Tr::tr("下載完成。新版安裝程式已存放在 %1。立即關閉程式並開啟該資料夾進行安裝？")
            .arg(target);
    // The package is saved by now, so the outcome is Saved whichever answer is given. On yes the
    // folder is opened before closeRequested goes out, since its receiver may end the program.
    if (m_interaction.ask(Interaction::OkCancel, done) == Answer::Left) {
        if (open)
            open(QUrl::fromLocalFile(folder));
        Q_EMIT closeRequested();
    }
    return Outcome::Saved;
}
