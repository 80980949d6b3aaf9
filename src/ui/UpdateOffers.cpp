/*
 * Runs the firmware and application updates, started by the settings page's buttons or by the
 * reminder. Both handlers first ask for the job token and quietly give up when they do not get it;
 * the update itself is a local object that lives only for its run. The reminder goes by which
 * update buttons are hidden, so these must be up to date before it is called.
 */
#include "ui/UpdateOffers.h"

#include "app/DeviceState.h"
#include "app/Interaction.h"
#include "app/JobHost.h"
#include "app/VersionState.h"
#include "online/AppUpdate.h"
#include "online/FirmwareUpdate.h"
#include "ui/OpenOnDesktop.h"
#include "ui/SettingsPage.h"

#include <QPushButton>
#include <QStandardPaths>

UpdateOffers::UpdateOffers(const VersionState &versions, const DeviceState &devices,
                           Interaction &interaction, HttpClient &http, JobHost &jobs,
                           SettingsPage *settings, QObject *parent)
    : QObject(parent)
    , m_versions(versions)
    , m_devices(devices)
    , m_interaction(interaction)
    , m_http(http)
    , m_jobs(jobs)
    , m_settings(settings)
{
    connect(settings, &SettingsPage::upgradeFirmwareClicked, this, &UpdateOffers::updateFirmware);
    connect(settings, &SettingsPage::upgradeAppClicked, this, &UpdateOffers::updateApp);
}

void UpdateOffers::remindOfUpgrades()
{
    // isHidden() looks at the button's own state; isVisible() would also be false whenever the
    // settings page is not on show.
    if (!m_settings->UpgradeFirmwareBtn()->isHidden() &&
        m_interaction.ask(Interaction::GoNowAskLater, tr("點讀筆韌體有新版本，請到設定中更新")) ==
            Answer::Left) {
        showSettingsPage();
    }
    // Offered whatever the answer about the firmware was.
    if (!m_settings->UpgradeAppBtn()->isHidden())
        updateApp();
}

void UpdateOffers::updateFirmware()
{
    const JobHost::Token busy = m_jobs.tryStart();
    if (!busy)
        return;
    // An unset property reads as 0 too, so detection is the default; the token is still held
    // during that call.
    if (m_settings->UpgradeFirmwareBtn()->property("Tag").toInt() == 0) {
        detectPen(true);
        return;
    }
    FirmwareUpdate job(m_versions, m_interaction, m_http);
    job.findPens = m_jobs.penFinder();
    connect(&job, &FirmwareUpdate::showHomePage, this, [this] { showHomePage(); });
    job.run();
}

void UpdateOffers::updateApp()
{
    JobHost::Token busy = m_jobs.tryStart();
    if (!busy)
        return;
    AppUpdate job(m_versions, m_interaction, m_http);
    job.downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    job.open = [](const QUrl &url) {
        OpenOnDesktop(url.isLocalFile() ? url.toLocalFile() : url.toString());
    };
    bool closeAfter = false;
    // Only noted here, because the job is still running when the signal comes.
    connect(&job, &AppUpdate::closeRequested, this, [&closeAfter] { closeAfter = true; });
    job.run();
    // The update has ended before the window closes, or closing would ask to stop it.
    busy.release();
    if (closeAfter)
        closeWindow();
}
