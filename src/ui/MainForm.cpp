/*
 * Builds the main window, takes it from the splash screen to the home page, watches for pens and
 * discs, and ends running work before it closes. The constructor makes the panels and timers and
 * then calls FormCreate(), which sets up the working folder, the HTTP client and the pages and
 * asks for the latest versions. The device timer starts with the first show, and its first tick
 * replaces the splash. Version answers and pen searches may come in either order, so the upgrade
 * decisions are taken again when the versions arrive. Whether the splash is hidden tells these
 * steps which phase the window is in.
 */
#include "ui/MainForm.h"

#include "app/AppFolders.h"
#include "app/DebugLog.h"
#include "app/Version.h"
#include "backup/BackupFolder.h"
#include "device/PenDetection.h"
#include "online/HttpClient.h"
#include "online/LabDatabase.h"
#include "online/VersionManifest.h"
#include "ui/AutogenPanel.h"
#include "ui/ControlPanel.h"
#include "ui/DesktopNotifier.h"
#include "ui/LogForm.h"
#include "ui/MainMenuPanel.h"
#include "ui/MessageDialog.h"
#include "ui/NoDiscNotice.h"
#include "ui/ProgressOverlay.h"
#include "ui/ScaledWindow.h"
#include "ui/SettingsPage.h"
#include "ui/StopJobQuestion.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"
#include "ui/UpdateOffers.h"
#include "ui/WindowInteraction.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTimer>

namespace {
constexpr int ClientWidth = 1024;
constexpr int ClientHeight = 770;
constexpr int BarHeight = 100;

// Unchanged leaves the widget as it is, so a pen result can update some widgets without disturbing
// the others.
void Apply(QWidget *widget, Visibility visibility)
{
    if (visibility != Visibility::Unchanged)
        widget->setVisible(visibility == Visibility::Shown);
}
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("QUPO"));
    setFixedSize(ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF4, 0xF9, 0xFC));
    setPalette(background);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("MainLayout"));
    m_content->setGeometry(rect());
    m_controlPanel = new ControlPanel(m_content);
    m_pageStack = new QStackedWidget(m_content);
    m_pageStack->setObjectName(QStringLiteral("MainTabControl"));
    m_pageStack->setGeometry(0, BarHeight, ClientWidth, ClientHeight - BarHeight);

    // Made after m_content under the same parent, so it lies above the pages and covers them
    // during start-up.
    m_splash =
        new SvgPicture(QStringLiteral(":/art/splash.svg"), this, QStringLiteral("SplashLayout"));
    m_splash->setGeometry(rect());
    m_splashTitle =
        Theme::MakeLabel(QStringLiteral("SplashLabel"), {}, m_splash, 30, Theme::Brand, true);
    m_splashTitle->setGeometry(0, 660, ClientWidth, 60);

    m_dialog = new MessageDialog(m_state.Dialog, m_content, this);
    m_progress = new ProgressOverlay(this);
    m_autogen = new AutogenPanel(this);
    // Takes the dialog, progress, autogen and page stack pointers, so those must have been created
    // before it.
    m_interaction = new WindowInteraction(m_state.Dialog, m_state.Tracks, m_dialog, m_progress,
                                          m_autogen, m_pageStack, this);
    m_notifier = new DesktopNotifier(this);
    connect(m_interaction, &Interaction::jobEnded, this, &TMainForm::tellJobEnd);

    m_deviceTimer = new QTimer(this);
    m_deviceTimer->setObjectName(QStringLiteral("DetectDeviceTimer"));
    m_deviceTimer->setInterval(1000);
    connect(m_deviceTimer, &QTimer::timeout, this, &TMainForm::checkDevices);
    m_upgradeReminder = new QTimer(this);
    m_upgradeReminder->setObjectName(QStringLiteral("UpgradeTimer"));
    m_upgradeReminder->setInterval(1000);
    connect(m_upgradeReminder, &QTimer::timeout, this, &TMainForm::remindOfUpgrades);

    // Has to stay last: it hides panels created above, hands m_interaction to the HTTP client and
    // may start the upgrade reminder.
    FormCreate();
}

TMainForm::~TMainForm()
{
    // Runs in the destructor's body, while the members and the child widgets, the settings page
    // among them, still exist.
    FormDestroy();
}

void TMainForm::UpdateDB(bool force)
{
    // The token stays in a local variable until the update returns. Without one another job is
    // running, and the request is dropped silently.
    const JobHost::Token job = m_jobs.tryStart();
    if (!job)
        return;
    // Created on first use and kept for later updates. It needs the HTTP client and the working
    // folder, which FormCreate() sets up.
    if (!m_labDatabase) {
        m_labDatabase =
            std::make_unique<LabDatabase>(m_state.Versions, m_state.Paging, *m_http, *m_interaction,
                                          m_work, AppFolders::SettingsFolder());
    }
    m_labDatabase->UpdateDB(force);
}

void TMainForm::FormCreate()
{
    m_state.Folders.DefaultBackupDir = AppFolders::DefaultBackupDir(AppFolders::HomeFolder());
    const QString settingsFolder = AppFolders::SettingsFolder();
    // The folder must exist before dir.ini can be kept in it.
    QDir().mkpath(settingsFolder);
    const QString dirIni = settingsFolder + QStringLiteral("dir.ini");
    const bool workReady = m_work.create(AppFolders::SystemTempFolder(), &m_startupError);
    if (workReady)
        SetDebugLogPath(m_work.debugLog());
    // The client and the pages are created even when the working folder failed, because
    // FormDestroy() uses the settings page in either case.
    m_http = new HttpClient(m_work.download(), m_interaction, this);
    createPages(dirIni);

    // Loaded after createPages() because the choice is written straight into the settings page.
    const BackupFolder::Choice choice =
        BackupFolder::LoadAtStart(dirIni, m_state.Folders.DefaultBackupDir);
    m_settingsPage->setAutoBackup(choice.autoBackup);
    m_state.Folders.BackupDir = choice.dir;
    m_settingsPage->setBackupDirText(m_state.Folders.BackupDir);

    // Without its private folder nothing can run: every scratch path would be relative.
    if (!workReady) {
        m_settingsPage->formCreated();
        return;
    }
    QLineEdit *logPath = m_settingsPage->LogPathEdit();
    // The lambda holds a bare pointer to the line edit, which is why FormDestroy() removes the
    // listener before the page goes. The first path reported stays; later ones find the field
    // filled.
    SetDebugLogListener([logPath](const QString &path) {
        if (logPath->text().isEmpty())
            logPath->setText(path);
    });

    m_menuPanel->hide();
    m_dialog->hide();
    m_content->hide();
    m_splash->show();
    m_progress->hide();
    m_autogen->hide();

    // Empty means not known yet, and decideAppUpgrade() hides its button for as long as that
    // holds.
    m_state.Versions.LatestDBVer.clear();
    m_state.Versions.LatestFwVer.clear();
    m_state.Versions.LatestAppVer.clear();

    requestLatestVersions();
    m_settingsPage->AppVersionLabel()->setText(ApplicationVersion() + QStringLiteral("\r\n") +
                                               QSysInfo::prettyProductName());
    decideAppUpgrade(true);
    m_settingsPage->formCreated();
}

void TMainForm::requestLatestVersions()
{
    // The window appears at once; the upgrade decision waits for the server's answer.
    auto *check = new VersionCheck(m_state.Versions, *m_http, this);
    // The check is still emitting its signal when this runs, so it is deleted later from the event
    // loop and not on the spot.
    connect(check, &VersionCheck::checked, this, [this, check] {
        latestVersionsArrived();
        check->deleteLater();
    });
    check->start();
}

// While the splash is still up the firmware is left to the first device tick, which will then find
// the version already filled in.
void TMainForm::latestVersionsArrived()
{
    decideAppUpgrade(true);
    // The first device tick may have decided the firmware before the answer came.
    if (m_splash->isHidden())
        decideFirmwareUpgrade();
}

void TMainForm::decideFirmwareUpgrade()
{
    // The search writes into a throwaway state, so m_state.Devices stays untouched. The leading ::
    // picks the free function; the plain name would find the member.
    DeviceState probe;
    const PenDetection found = ::DetectPen(probe, true, m_state.Versions.LatestFwVer);
    showPenDisplay(found.Display);
    if (found.Count > 0 && m_settingsPage->UpgradeFirmwareBtn()->property("Tag").toInt() > 0)
        m_upgradeReminder->start();
}

void TMainForm::decideAppUpgrade(bool armReminder)
{
    if (m_state.Versions.LatestAppVer.isEmpty()) {
        m_settingsPage->UpgradeAppBtn()->hide();
        return;
    }
    const bool newer = IsNewerVersion(m_state.Versions.LatestAppVer, ApplicationVersion());
    m_settingsPage->UpgradeAppBtn()->setVisible(newer);
    if (newer && armReminder)
        m_upgradeReminder->start();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and reshown, but the timer is to be
    // started once.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    m_deviceTimer->start();
}

// While a job runs the close is refused and the job asked to stop. With no job running, the
// transfers are cancelled, the panels and the history window closed, and the event accepted.
void TMainForm::closeEvent(QCloseEvent *event)
{
    // A running job is stopped first, when the person agrees: its tools are ended
    // and waited for and nothing partial reaches a pen. The window closes once it
    // has ended.
    if (m_jobs.isBusy()) {
        event->ignore();
        // Closing was already agreed and the job is still winding down, so the question is not
        // asked twice.
        if (m_closeAfterJob)
            return;
        if (!m_stopWithoutAsking && !StopJobQuestion::ask(ScaledWindow::HostOf(this)))
            return;
        m_closeAfterJob = true;
        // The job may have ended while the question was open.
        if (!m_jobs.requestStop())
            QTimer::singleShot(0, this, &QWidget::close);
        // The refused event ends here. Where no job was left to stop, the posted close() comes
        // back from the event loop as a fresh event and takes the path below.
        return;
    }
    // A download or fetch still running ends as cancelled, never as a result;
    // waiting jobs end their waits; the history window goes with the main window.
    if (m_http)
        m_http->cancelAll();
    m_dialog->HideDlg();
    m_progress->HideProgress();
    if (m_logForm)
        m_logForm->close();
    event->accept();
}

void TMainForm::stopJobAndClose()
{
    // Set before close(), because closeEvent() reads it to skip the question.
    m_stopWithoutAsking = true;
    close();
}

void TMainForm::FormDestroy()
{
    // The order matters: the listener goes first so that it cannot reach the page any more, and
    // the log path is dropped before the working folder that holds the log is removed.
    m_settingsPage->formDestroying();
    SetDebugLogListener({});
    SetDebugLogPath({});
    m_work.remove();
}

int TMainForm::DetectPen(bool updateDisplay)
{
    // Unlike decideFirmwareUpgrade(), this search updates the shared device state.
    const PenDetection found =
        ::DetectPen(m_state.Devices, updateDisplay, m_state.Versions.LatestFwVer);
    showPenDisplay(found.Display);
    return found.Count;
}

// Values that are not set leave their widget alone. The Tag written here is what the callers read
// afterwards to decide on the reminder, so they must call this first.
void TMainForm::showPenDisplay(const PenDisplay &display)
{
    QPushButton *firmwareBtn = m_settingsPage->UpgradeFirmwareBtn();
    if (display.FirmwareLabel)
        m_settingsPage->setFirmwareText(*display.FirmwareLabel);
    if (display.UpgradeFirmwareBtnCaption)
        firmwareBtn->setText(*display.UpgradeFirmwareBtnCaption);
    if (display.UpgradeFirmwareBtnTag)
        firmwareBtn->setProperty("Tag", *display.UpgradeFirmwareBtnTag);
    Apply(firmwareBtn, display.UpgradeFirmwareBtn);
    Apply(m_settingsPage->ChargeWarningLabel(), display.ChargeWarningLabel);
    Apply(m_settingsPage->UpgradeAppBtn(), display.UpgradeAppBtn);
}

void TMainForm::hideIdleDialog()
{
    // The device timer never answers a question: a dialog closed with result 0
    // would count as the centre button, and an overwrite question as yes.
    if (!m_dialog->awaitsAnswer() && !m_jobs.isBusy())
        m_dialog->HideDlg();
}

void TMainForm::tellJobEnd(const JobEnd &end)
{
    if (ShouldTellJobEnd(m_jobs.runningMs(), isActiveWindow()))
        m_notifier->notify(JobEndTitle(end.kind), JobEndLine(end));
}

// One tick of the device watch. The timer is stopped on entry so that a slow search cannot overlap
// the next tick, and this method starts it again just where nothing was found: no disc while the
// notice waits for one, or no pen otherwise. The tick that ends the splash does not restart it
// here.
void TMainForm::checkDevices()
{
    m_deviceTimer->stop();
    if (!m_splash->isHidden()) {
        if (DetectPen(true) > 0 &&
            m_settingsPage->UpgradeFirmwareBtn()->property("Tag").toInt() > 0)
            m_upgradeReminder->start();
        // The home page is made ready beneath the splash before the splash goes, so no empty
        // window shows in between.
        m_content->show();
        goToPage(PageIndex::Home);
        m_splash->hide();
        hideIdleDialog();
        return;
    }
    // While the notice is waiting for a disc, the tick looks for that and skips the pen search.
    if (currentPage() == PageIndex::Source && !m_noDiscNotice->isHidden()) {
        if (DetectCD(m_state.Devices) > 0) {
            m_noDiscNotice->hide();
            // The track page is shown first, and then the disc is listed.
            goToPage(PageIndex::CdTracks);
            ListCD();
            return;
        }
        m_deviceTimer->start();
        return;
    }
    if (DetectPen(false) > 0) {
        m_content->show();
        hideIdleDialog();
        return;
    }
    m_deviceTimer->start();
}

void TMainForm::remindOfUpgrades()
{
    // QTimer repeats by default, so without this stop the reminder would come back every second.
    m_upgradeReminder->stop();
    m_updates->remindOfUpgrades();
}
