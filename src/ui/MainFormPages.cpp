// The pages of the main window and the moves between them.
#include "ui/MainForm.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/QtTranslations.h"
#include "app/Version.h"
#include "device/PenDetection.h"
#include "history/HistoryLog.h"
#include "history/LogTable.h"
#include "online/HttpClient.h"
#include "online/LabDatabase.h"
#include "transfer/CdAudio.h"
#include "transfer/StickerChoice.h"
#include "transfer/TrackGridModel.h"
#include "ui/ControlPanel.h"
#include "ui/LogForm.h"
#include "ui/MainMenuPanel.h"
#include "ui/NoDiscNotice.h"
#include "ui/ScaledWindow.h"
#include "ui/SettingsPage.h"
#include "ui/Theme.h"
#include "ui/TrackGridView.h"
#include "ui/UpdateOffers.h"
#include "ui/pages/CardPage.h"
#include "ui/pages/FolderBrowserPage.h"
#include "ui/pages/HistoryPage.h"
#include "ui/pages/ModePage.h"
#include "ui/pages/PagingPage.h"
#include "ui/pages/PlayEditPage.h"
#include "ui/pages/StickerSelectors.h"
#include "ui/pages/TextbookPage.h"
#include "ui/pages/TrackPage.h"
#include "ui/pages/TrackTransfer.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Builds the resource path from a bare picture name: "icon_cd" becomes ":/art/icon_cd.svg".
QString Art(const char *name)
{
    return QStringLiteral(":/art/") + QLatin1String(name) + QStringLiteral(".svg");
}

} // namespace

// Builds the pages and then what leans on them, so the order counts. listPages runs before
// connectNavigation: the first widget added to the stack becomes current at once, and pageShown
// must not react to that while the menu panel and the selectors are still unmade.
void TMainForm::createPages(const QString &dirIni)
{
    const QSize large(240, 260);
    // The captions stay empty here. retranslate fills them by position, so its caption list must
    // keep the order of these entries.
    m_homePage = new ModePage(PageIndex::Home, tr("選取工作模式"),
                              {{QStringLiteral("SmartTransferBtn"),
                                {},
                                Art("card_transfer"),
                                Art("icon_transfer"),
                                PageIndex::Source},
                               {QStringLiteral("SmartPagingBtn"),
                                {},
                                Art("card_paging"),
                                Art("icon_book"),
                                PageIndex::Paging},
                               {QStringLiteral("SmartToolBtn"),
                                {},
                                Art("card_tool"),
                                Art("icon_tool"),
                                PageIndex::Tools}},
                              large, m_pageStack);
    m_sourcePage = new ModePage(
        PageIndex::Source, tr("選取轉檔轉入格式"),
        {{QStringLiteral("CDBtn"), {}, Art("card_cd"), Art("icon_cd"), PageIndex::CdTracks},
         {QStringLiteral("MP3Btn"), {}, Art("card_mp3"), Art("icon_music"), PageIndex::AudioFiles},
         {QStringLiteral("BackupBtn"),
          {},
          Art("card_backupmain"),
          Art("icon_backup_main"),
          PageIndex::BackupMode}},
        large, m_pageStack);
    m_cdPage = new TrackPage(TrackPage::Cd, m_pageStack);
    m_mp3Page = new TrackPage(TrackPage::Files, m_pageStack);
    m_pagingPage = new PagingPage(m_state, *m_interaction, m_work, m_jobs, m_pageStack);
    // m_labDatabase is looked at on each call, not now; without a database the answer is an empty
    // map.
    m_pagingPage->extractBookLabs = [this](const QStringList &keys) {
        return m_labDatabase ? m_labDatabase->ExtractBookLabs(keys) : QMap<QString, QString>();
    };
    m_settingsPage = new SettingsPage(m_state.Folders, m_jobs, *m_interaction, dirIni, m_pageStack);
    m_historyPage = new HistoryPage(m_pageStack);
    createBackupAndToolPages(large);
    m_updates = new UpdateOffers(m_state.Versions, m_state.Devices, *m_interaction, *m_http, m_jobs,
                                 m_settingsPage, this);
    listPages();
    createTrackGrids();
    m_noDiscNotice = new NoDiscNotice(m_sourcePage);
    m_menuPanel = new MainMenuPanel(m_homePage, m_controlPanel->menuButton());
    // Needs m_stickerChoice, which createTrackGrids has made by now. The selectors start on the CD
    // page and are moved to whichever track page is entered.
    m_selectors = new StickerSelectors(*m_stickerChoice, m_cdPage, this);
    connectTrackPages();
    connectNavigation();
    connectBackgrounds();
    retranslate();
}

void TMainForm::createBackupAndToolPages(const QSize &large)
{
    m_backupModePage =
        new ModePage(PageIndex::BackupMode, tr("選取工作模式"),
                     {{QStringLiteral("BackupModeBtn"), tr("備　　份"), Art("card_backup"),
                       Art("icon_backup"), PageIndex::BackupFolders},
                      {QStringLiteral("RestoreModeBtn"), tr("回　　復"), Art("card_restore"),
                       Art("icon_restore"), PageIndex::RestoreFolders}},
                     large, m_pageStack);
    // connectNavigation finds this button again by the same object name, so change both together
    // or the button leads nowhere.
    m_backupModePage->addBackButton(QStringLiteral("BackResBackBtn"));
    m_backupPage = new FolderBrowserPage(FolderBrowserPage::Backup, m_state.Devices,
                                         m_state.Folders, *m_interaction, m_jobs, m_pageStack);
    m_restorePage = new FolderBrowserPage(FolderBrowserPage::Restore, m_state.Devices,
                                          m_state.Folders, *m_interaction, m_jobs, m_pageStack);
    m_toolsPage = new ModePage(
        PageIndex::Tools, {},
        {{QStringLiteral("PlayEditBtn"),
          {},
          Art("card_playedit"),
          Art("icon_playedit"),
          PageIndex::PlayEdit},
         {QStringLiteral("CardBtn"), {}, Art("card_card"), Art("icon_card"), PageIndex::Card},
         {QStringLiteral("TextbookBtn"),
          {},
          Art("card_textbook"),
          Art("icon_textbook"),
          PageIndex::Textbook}},
        QSize(180, 200), m_pageStack);
    const ToolContext tools{&m_state.Folders, m_interaction, m_http, &m_jobs, m_work.root()};
    m_playEditPage = new PlayEditPage(tools, m_pageStack);
    m_cardPage = new CardPage(tools, m_pageStack);
    m_textbookPage = new TextbookPage(tools, m_pageStack);
}

// Gives the two track pages a model each, both over the same m_state.Tracks. The sticker choice
// comes before the transfer and the loop, since both use it.
void TMainForm::createTrackGrids()
{
    m_cdGrid = new TrackGridModel(TrackGridModel::CdTracks, m_state.Tracks, m_state.Devices, this);
    m_mp3Grid = new TrackGridModel(TrackGridModel::Files, m_state.Tracks, m_state.Devices, this);
    m_stickerChoice = new StickerChoice(m_state.Tracks, this);
    m_transfer = new TrackTransfer(m_state.Devices, m_state.Folders, m_state.Tracks, m_jobs,
                                   *m_interaction, m_work, *m_stickerChoice, this);
    for (TrackPage *page : {m_cdPage, m_mp3Page}) {
        TrackGridModel *model = page == m_cdPage ? m_cdGrid : m_mp3Grid;
        auto *grid = new TrackGridView(page == m_cdPage ? QStringLiteral("CDGrid")
                                                        : QStringLiteral("MP3Grid"));
        grid->setModel(model);
        page->setGrid(grid, *model, *m_interaction);
        m_stickerChoice->addGrid(model);
    }
}

// Files the pages under their PageIndex and hangs extra steps on some of them. alsoOnEntry runs
// whenever pageShown handles the page; openFromMode replaces the plain goToPage when a mode button
// picks it. The order of the list is free, but a page left out would not reach the stack.
void TMainForm::listPages()
{
    for (Page *page : std::initializer_list<Page *>{
             m_homePage, m_sourcePage, m_cdPage, m_mp3Page, m_pagingPage, m_settingsPage,
             m_historyPage, m_backupModePage, m_backupPage, m_restorePage, m_toolsPage,
             m_playEditPage, m_cardPage, m_textbookPage})
        m_pages.at(std::size_t(page->index())).page = page;
    // Adding in slot order makes stack positions equal PageIndex values: the page in slot 3
    // becomes stack widget 3. The casts in goToPage, currentPage and pageShown depend on it.
    for (const PageEntry &entry : m_pages)
        m_pageStack->addWidget(entry.page);

    // Returns a reference, so that the assignments below reach m_pages itself and not a copy.
    auto entry = [this](PageIndex page) -> PageEntry & { return m_pages.at(std::size_t(page)); };
    entry(PageIndex::Source).alsoOnEntry = [this] { m_noDiscNotice->hide(); };
    for (TrackPage *page : {m_cdPage, m_mp3Page}) {
        entry(page->index()).alsoOnEntry = [this, page] {
            // Picked when the hook runs, not when it is made: createTrackGrids comes after
            // listPages, so the grid pointers are not set yet.
            TrackGridModel *grid = page == m_cdPage ? m_cdGrid : m_mp3Grid;
            grid->enterPage();
            m_stickerChoice->setActiveGrid(grid);
            // Entering a track page turns the gain option off. setChecked emits toggled only if
            // the box was ticked, so the direct call is what resets the numbers and labels when it
            // was already clear.
            page->gain().checkBox->setChecked(false);
            gainOptionToggled(page->gain().checkBox);
            m_selectors->moveInto(page);
        };
    }
    entry(PageIndex::Paging).alsoOnEntry = [this] { UpdateDB(false); };
    entry(PageIndex::Settings).alsoOnEntry = [this] {
        DetectPen(true);
        // An empty LatestAppVer means there is no version to compare with, so the upgrade is not
        // brought up.
        if (!m_state.Versions.LatestAppVer.isEmpty())
            decideAppUpgrade(false);
    };
    // These four pages need a check or a reset before they open, so a mode button reaches them
    // through an opener that also does the goToPage.
    entry(PageIndex::CdTracks).openFromMode = [this] { openCdTracks(); };
    entry(PageIndex::AudioFiles).openFromMode = [this] { openAudioFiles(); };
    entry(PageIndex::BackupFolders).openFromMode = [this] { openFolderPage(false); };
    entry(PageIndex::RestoreFolders).openFromMode = [this] { openFolderPage(true); };
}

// The test of m_homePage keeps out a language change that arrives before the pages exist, since
// retranslate uses them unchecked.
void TMainForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_homePage)
        retranslate();
    QWidget::changeEvent(event);
}

// Captions go by position: the first text belongs to the first entry the page was built with. The
// log window's title depends on the mode its model is in.
void TMainForm::retranslate()
{
    m_homePage->setTexts(tr("選取工作模式"), {tr("智慧傳輸"), tr("智慧分頁"), tr("小工具")});
    m_sourcePage->setTexts(tr("選取轉檔轉入格式"),
                           {tr("音樂光碟"), tr("數位音檔"), tr("資料備份")});
    m_backupModePage->setTexts(tr("選取工作模式"), {tr("備　　份"), tr("回　　復")});
    m_toolsPage->setTexts({}, {tr("總播放編輯"), tr("雜誌卡製作"), tr("教材音檔下載")});
    m_selectors->retranslate();
    m_splashTitle->setText(tr("點讀筆小幫手"));
    if (m_logForm)
        m_logForm->setWindowTitle(historyLogTitle(m_logForm->model()->mode()));
}

void TMainForm::connectTrackPages()
{
    for (TrackPage *page : {m_cdPage, m_mp3Page}) {
        TrackGridModel *grid = page == m_cdPage ? m_cdGrid : m_mp3Grid;
        connect(page, &TrackPage::convertClicked, m_transfer,
                [this, page, grid] { m_transfer->run(page, grid); });
        connect(page, &TrackPage::stickerMenuClicked, m_selectors,
                &StickerSelectors::openStickerMenu);
        connect(page, &TrackPage::layerMenuClicked, m_selectors, &StickerSelectors::openLayerMenu);
    }
}

void TMainForm::connectNavigation()
{
    connect(m_pageStack, &QStackedWidget::currentChanged, this, &TMainForm::pageShown);
    connect(m_controlPanel, &ControlPanel::homeClicked, this,
            [this] { goToPage(PageIndex::Home); });
    connect(m_controlPanel, &ControlPanel::menuHovered, this,
            [this] { m_menuPanel->openOn(m_pageStack->currentWidget()); });
    connect(m_menuPanel, &MainMenuPanel::entryChosen, this, &TMainForm::menuEntryChosen);
    for (ModePage *page : {m_homePage, m_sourcePage, m_backupModePage, m_toolsPage})
        connect(page, &ModePage::modeChosen, this, &TMainForm::modeChosen);
    // Stops the timer that openCdTracks started along with the notice.
    connect(m_noDiscNotice, &NoDiscNotice::okClicked, m_deviceTimer, &QTimer::stop);

    const auto showing = [this](PageIndex page) { return [this, page] { goToPage(page); }; };
    connect(m_cdPage, &TrackPage::backClicked, this, showing(PageIndex::Source));
    connect(m_mp3Page, &TrackPage::backClicked, this, showing(PageIndex::Source));
    connect(m_pagingPage, &PagingPage::backClicked, this, showing(PageIndex::Home));
    connect(m_pagingPage, &PagingPage::showHomePage, this, showing(PageIndex::Home));
    connect(m_backupModePage->findChild<PictureButton *>(QStringLiteral("BackResBackBtn")),
            &PictureButton::clicked, this, showing(PageIndex::Source));
    connect(m_backupPage, &FolderBrowserPage::backClicked, this, showing(PageIndex::BackupMode));
    connect(m_restorePage, &FolderBrowserPage::backClicked, this, showing(PageIndex::BackupMode));
    connect(m_playEditPage, &PlayEditPage::backClicked, this, showing(PageIndex::Tools));
    connect(m_cardPage, &CardPage::backClicked, this, showing(PageIndex::Tools));
    connect(m_textbookPage, &TextbookPage::backClicked, this, showing(PageIndex::Tools));
    connect(m_playEditPage, &PlayEditPage::showToolsPage, this, showing(PageIndex::Tools));
    connect(m_cardPage, &CardPage::showToolsPage, this, showing(PageIndex::Tools));
    connect(m_textbookPage, &TextbookPage::showToolsPage, this, showing(PageIndex::Tools));
    m_updates->detectPen = [this](bool updateDisplay) { return DetectPen(updateDisplay); };
    m_updates->showHomePage = showing(PageIndex::Home);
    m_updates->showSettingsPage = showing(PageIndex::Settings);
    m_updates->closeWindow = [this] { close(); };
    connect(m_transfer, &TrackTransfer::showSourcePage, this, showing(PageIndex::Source));
    // Every job's pen wait asks the same finder, and the page area follows the jobs.
    m_jobs.setPenFinder([this] {
        DetectPen(false);
        // Read after DetectPen, so the path is the one that search left in m_state.Devices.
        return m_state.Devices.QupoPath;
    });
    connect(&m_jobs, &JobHost::pageAreaEnabledChanged, m_pageStack, &QWidget::setEnabled);
    // A job stopped for the window's close: the window goes once the job has ended.
    m_jobs.setInteraction(m_interaction);
    m_jobs.setStop([this] {
        m_interaction->stopJob();
        m_http->stopAll();
    });
    m_jobs.setEndListener([this] {
        // The zero timer puts the close off until control is back in the event loop, so the window
        // does not close from inside the job host's call.
        if (m_closeAfterJob)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    connect(m_historyPage, &HistoryPage::transferLogClicked, this,
            [this] { openHistoryLog(HistoryLog::Transfer); });
    connect(m_historyPage, &HistoryPage::pagingLogClicked, this,
            [this] { openHistoryLog(HistoryLog::Paging); });
    for (const GainControls *gain : gainOptions()) {
        QCheckBox *box = gain->checkBox;
        connect(box, &QCheckBox::toggled, this, [this, box] { gainOptionToggled(box); });
    }
}

void TMainForm::connectBackgrounds()
{
    for (Page *page : std::initializer_list<Page *>{
             m_homePage, m_sourcePage, m_cdPage, m_mp3Page, m_pagingPage, m_toolsPage,
             m_playEditPage, m_cardPage, m_textbookPage, m_backupPage, m_restorePage})
        connect(page, &Page::backgroundEntered, this, &TMainForm::resetLooksOnBackground);
    connect(m_backupModePage, &Page::backgroundEntered, this, &TMainForm::resetBackupModeLooks);
    // pageShown already calls enter on arrival; here it runs again each time the pointer comes
    // onto the page's bare background.
    connect(m_historyPage, &Page::backgroundEntered, this, [this] {
        m_menuPanel->closeUnlessPointerOver();
        m_historyPage->enter();
    });
}

PageIndex TMainForm::currentPage() const
{
    return PageIndex(m_pageStack->currentIndex());
}

// Going to the page already showing still runs its entry steps: setCurrentIndex emits nothing when
// the index stays the same, so pageShown is called directly.
void TMainForm::goToPage(PageIndex page)
{
    const int index = int(page);
    if (m_pageStack->currentIndex() == index)
        pageShown(index);
    else
        m_pageStack->setCurrentIndex(index);
}

// Reached by the stack's signal or straight from goToPage. The page's own enter comes before its
// alsoOnEntry hook.
void TMainForm::pageShown(int index)
{
    m_menuPanel->hide();
    const PageEntry &shown = m_pages.at(std::size_t(index));
    m_controlPanel->showPage(shown.page->index());
    shown.page->enter();
    if (shown.alsoOnEntry)
        shown.alsoOnEntry();
    // A track page has just made its own grid active in its hook; on other pages no grid stays
    // active.
    if (shown.page != m_cdPage && shown.page != m_mp3Page)
        m_stickerChoice->setActiveGrid(nullptr);
    m_menuPanel->setParent(shown.page);
}

void TMainForm::menuEntryChosen(MenuEntry entry)
{
    switch (entry) {
    case MenuEntry::Settings:
        goToPage(PageIndex::Settings);
        break;
    case MenuEntry::History:
        goToPage(PageIndex::History);
        break;
    case MenuEntry::UpdateDatabase:
        UpdateDB(true);
        break;
    case MenuEntry::SwitchLanguage:
        switchLanguage();
        break;
    case MenuEntry::Quit:
        close();
        break;
    }
}

// From English it goes to Traditional Chinese, from anything else to English. The window's texts
// follow through changeEvent.
void TMainForm::switchLanguage()
{
    const UiLanguage next = CurrentUiLanguage() == UiLanguage::English
                                ? UiLanguage::TraditionalChinese
                                : UiLanguage::English;
    // Remembered only when the window could switch.
    if (ApplyUiLanguage(next))
        SaveUiLanguage(next);
}

void TMainForm::resetLooksOnBackground()
{
    m_menuPanel->closeUnlessPointerOver();
    for (ModePage *page : {m_homePage, m_sourcePage, m_toolsPage})
        page->resetButtons();
    m_cdPage->resetButtons();
    m_mp3Page->resetButtons();
    m_selectors->closeLayerMenuIfSelecting();
}

void TMainForm::resetBackupModeLooks()
{
    m_menuPanel->closeUnlessPointerOver();
    m_backupModePage->resetButtons();
}

// An opener has to call goToPage itself if the page is to show. CdTracks goes through
// openCdTracks, while Paging has no opener and is shown at once.
void TMainForm::modeChosen(PageIndex target)
{
    const PageEntry &entry = m_pages.at(std::size_t(target));
    if (entry.openFromMode)
        entry.openFromMode();
    else
        goToPage(target);
}

// Only the result 1 of DetectCD opens the page. Any other leaves the current page up, with the
// notice on it and m_deviceTimer running.
void TMainForm::openCdTracks()
{
    m_state.Tracks.LabelRecCount = 0;
    if (DetectCD(m_state.Devices) == 1) {
        // The page comes first, so its hook has run enterPage and made the CD grid active before
        // ListCD fills that grid.
        goToPage(PageIndex::CdTracks);
        ListCD();
        return;
    }
    m_noDiscNotice->showNotice();
    m_deviceTimer->start();
}

void TMainForm::openAudioFiles()
{
    // Cleared before the move, because the page's entry hook runs inside goToPage and would
    // otherwise start from the list of the last visit.
    m_state.Tracks.MP3List.clear();
    m_state.Tracks.LabelRecCount = 0;
    goToPage(PageIndex::AudioFiles);
}

// Looks for the pen anew; with 0 found, a message is shown and the page does not change. Otherwise
// open comes after goToPage, on a page that has already been entered.
void TMainForm::openFolderPage(bool restore)
{
    if (DetectPen(false) == 0) {
        m_interaction->ask(Interaction::Information, restore
                                                         ? tr("未偵測到多功能點讀筆無法進行回復")
                                                         : tr("未偵測到多功能點讀筆無法進行備份"));
        return;
    }
    goToPage(restore ? PageIndex::RestoreFolders : PageIndex::BackupFolders);
    (restore ? m_restorePage : m_backupPage)->open();
}

// One box governs the gain controls of the three pages together. Switching on keeps the numbers.
// Switching off with 14 set puts 10 in the three number boxes, disables them and hides their
// labels. The other pages' check boxes are left alone.
void TMainForm::gainOptionToggled(QCheckBox *changed)
{
    const bool on = changed->isChecked();
    for (const GainControls *gain : gainOptions()) {
        if (!on)
            gain->numberBox->setValue(10);
        gain->numberBox->setEnabled(on);
        gain->label->setVisible(on);
    }
}

QList<const GainControls *> TMainForm::gainOptions() const
{
    return {&m_cdPage->gain(), &m_mp3Page->gain(), &m_pagingPage->gain()};
}

void TMainForm::openHistoryLog(int kind)
{
    // Without a log window the request is dropped silently.
    if (!m_logForm)
        return;
    m_logForm->SetPath(m_state.Folders.BackupDir);
    m_logForm->SetMode(kind);
    m_logForm->setWindowTitle(historyLogTitle(kind));
    // Centred on the window as it shows on the screen, also when drawn scaled.
    const QWidget *host = ScaledWindow::HostOf(this);
    // Host centre minus the form's own centre gives its top left corner: (800, 450) and a form of
    // 600 by 400, centred at (299, 199), give (501, 251).
    m_logForm->move(host->frameGeometry().center() - m_logForm->rect().center());
    m_logForm->show();
    m_logForm->raise();
}

QString TMainForm::historyLogTitle(int kind)
{
    return kind == HistoryLog::Transfer ? tr("智慧傳輸 歷史資料查詢") : tr("智慧分頁 歷史資料查詢");
}

void TMainForm::ListCD()
{
    ::ListCD(m_state.Tracks, m_work, m_interaction, true);
    // The free ListCD, named with :: because this member hides it, works on m_state.Tracks; the
    // grid model is then filled from there.
    m_cdGrid->fillFromTracks();
}
