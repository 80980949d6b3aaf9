#pragma once

#include "app/AppState.h"
#include "app/JobHost.h"
#include "app/WorkingFolder.h"
#include "ui/MainMenuPanel.h"
#include "ui/PageTable.h"
#include "ui/WindowInteraction.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class AutogenPanel;
class CardPage;
class ControlPanel;
class DesktopNotifier;
class FolderBrowserPage;
struct GainControls;
class HistoryPage;
class HttpClient;
class LabDatabase;
class Interaction;
class MessageDialog;
class ModePage;
class NoDiscNotice;
class Page;
class PagingPage;
struct PenDisplay;
class PlayEditPage;
class ProgressOverlay;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QTimer;
class SettingsPage;
class StickerChoice;
class StickerSelectors;
class SvgPicture;
class TLogForm;
class TextbookPage;
class TrackGridModel;
class TrackPage;
class TrackTransfer;
class UpdateOffers;

// The main window: the application state, the top bar, the fourteen pages, the
// overlay panels and the two timers. It opens on a splash screen; the first
// device-timer tick shows the home page.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    AppState &state() { return m_state; }
    const WorkingFolder &workingFolder() const { return m_work; }
    // Why start-up could not go on (the working folder could not be created);
    // empty when the window is ready. The window must not be shown otherwise.
    QString startupError() const { return m_startupError; }
    // One job at a time: every start button and update entry takes a token here.
    JobHost &jobs() { return m_jobs; }
    Interaction &interaction() const { return *m_interaction; }
    void setLogForm(TLogForm *logForm) { m_logForm = logForm; }

    // Pen discovery with or without the settings-page update; returns the pens found.
    int DetectPen(bool updateDisplay);
    // Shows a page and runs its entry step (also when it is already showing).
    void goToPage(PageIndex page);
    // Closes without asking, stopping a running job first (the system ends the program).
    void stopJobAndClose();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Start-up, show, shutdown and the timers (MainForm.cpp).
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void checkDevices();
    void remindOfUpgrades();
    // The version manifest is fetched here; `latestVersionsArrived` decides the
    // application upgrade once the answer is in.
    void requestLatestVersions();
    void latestVersionsArrived();
    // Shows UpgradeAppBtn when the announced application is newer; at start-up
    // also arms the update reminder.
    void decideAppUpgrade(bool armReminder);
    // The firmware button and reminder once the manifest is in, without touching
    // QupoPath, which a running job may be using.
    void decideFirmwareUpgrade();
    void showPenDisplay(const PenDisplay &display);
    // Hides the message dialog unless a caller waits for its answer or a job shows it.
    void hideIdleDialog();
    // Where every job's end passes: a long one is told on the desktop when the
    // window is not the active window.
    void tellJobEnd(const JobEnd &end);

    // Pages and navigation (MainFormPages.cpp).
    void createPages(const QString &dirIni);
    void createBackupAndToolPages(const QSize &large);
    void createTrackGrids();
    // Fills the page table and the page stack.
    void listPages();
    void connectTrackPages();
    void connectNavigation();
    void connectBackgrounds();
    PageIndex currentPage() const;
    void pageShown(int index);
    void menuEntryChosen(MenuEntry entry);
    // The menu's language entry: Chinese to English and back, kept for the next start.
    void switchLanguage();
    // The pointer came onto a page's background: menus close, button looks reset.
    void resetLooksOnBackground();
    void resetBackupModeLooks();
    void modeChosen(PageIndex target);
    void openCdTracks();
    void openAudioFiles();
    void openFolderPage(bool restore);
    void gainOptionToggled(QCheckBox *changed);
    // The loudness options of the CD, audio-file and paging pages.
    QList<const GainControls *> gainOptions() const;
    void openHistoryLog(int kind);
    static QString historyLogTitle(int kind);
    // The texts the window gives its mode pages, selectors and history window.
    void retranslate();

    // Work of later features, called where the page steps name it.
    void UpdateDB(bool force);
    void ListCD();

    AppState m_state;
    WorkingFolder m_work;
    JobHost m_jobs;
    QString m_startupError;
    bool m_shown = false;
    bool m_closeAfterJob = false;     // closing was agreed while a job ran
    bool m_stopWithoutAsking = false; // the system ends the program
    HttpClient *m_http = nullptr;
    std::unique_ptr<LabDatabase> m_labDatabase;

    QWidget *m_content = nullptr;
    ControlPanel *m_controlPanel = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    MainMenuPanel *m_menuPanel = nullptr;
    SvgPicture *m_splash = nullptr;
    QLabel *m_splashTitle = nullptr;

    ModePage *m_homePage = nullptr;
    ModePage *m_sourcePage = nullptr;
    TrackPage *m_cdPage = nullptr;
    TrackPage *m_mp3Page = nullptr;
    PagingPage *m_pagingPage = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    HistoryPage *m_historyPage = nullptr;
    ModePage *m_backupModePage = nullptr;
    FolderBrowserPage *m_backupPage = nullptr;
    FolderBrowserPage *m_restorePage = nullptr;
    ModePage *m_toolsPage = nullptr;
    PlayEditPage *m_playEditPage = nullptr;
    CardPage *m_cardPage = nullptr;
    TextbookPage *m_textbookPage = nullptr;

    // One entry per page in stack order: the page, and what the window does
    // besides the page's own entry step when it shows.
    struct PageEntry
    {
        Page *page = nullptr;
        std::function<void()> alsoOnEntry;
        // How a mode button reaches the page; empty: the page is shown.
        std::function<void()> openFromMode;
    };
    std::array<PageEntry, PageCount> m_pages;

    TrackGridModel *m_cdGrid = nullptr;
    TrackGridModel *m_mp3Grid = nullptr;
    StickerChoice *m_stickerChoice = nullptr;
    TrackTransfer *m_transfer = nullptr;
    StickerSelectors *m_selectors = nullptr;

    MessageDialog *m_dialog = nullptr;
    ProgressOverlay *m_progress = nullptr;
    AutogenPanel *m_autogen = nullptr;
    NoDiscNotice *m_noDiscNotice = nullptr;
    WindowInteraction *m_interaction = nullptr;
    QTimer *m_deviceTimer = nullptr;
    QTimer *m_upgradeReminder = nullptr;
    TLogForm *m_logForm = nullptr;
    UpdateOffers *m_updates = nullptr;
    DesktopNotifier *m_notifier = nullptr;
};
