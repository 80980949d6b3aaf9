// The pages of the main window and the moves between them.
#include "ui/MainForm.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/QtTranslations.h"
#include "app/Version.h"
#include "device/PenDetection.h"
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

QString Art(const char *name)
{
    return QStringLiteral(":/art/") + QLatin1String(name) + QStringLiteral(".svg");
}

} // namespace

void TMainForm::createPages(const QString &dirIni)
{
    const QSize large(240, 260);
    m_homePage = new ModePage(
        QStringLiteral("TabItem1"), tr("選取工作模式"),
        {{QStringLiteral("SmartTransferBtn"), {}, Art("card_transfer"), Art("icon_transfer")},
         {QStringLiteral("SmartPagingBtn"), {}, Art("card_paging"), Art("icon_book")},
         {QStringLiteral("SmartToolBtn"), {}, Art("card_tool"), Art("icon_tool")}},
        large, m_mainTabControl);
    m_sourcePage = new ModePage(
        QStringLiteral("TabItem2"), tr("選取轉檔轉入格式"),
        {{QStringLiteral("CDBtn"), {}, Art("card_cd"), Art("icon_cd")},
         {QStringLiteral("MP3Btn"), {}, Art("card_mp3"), Art("icon_music")},
         {QStringLiteral("BackupBtn"), {}, Art("card_backupmain"), Art("icon_backup_main")}},
        large, m_mainTabControl);
    m_cdPage = new TrackPage(TrackPage::Cd, m_mainTabControl);
    m_mp3Page = new TrackPage(TrackPage::Files, m_mainTabControl);
    m_pagingPage = new PagingPage(m_state, *m_interaction, m_work, m_jobs, m_mainTabControl);
    m_pagingPage->extractBookLabs = [this](const QStringList &keys) {
        return m_labDatabase ? m_labDatabase->ExtractBookLabs(keys) : QMap<QString, QString>();
    };
    m_settingsPage =
        new SettingsPage(m_state.Folders, m_jobs, *m_interaction, dirIni, m_mainTabControl);
    m_historyPage = new HistoryPage(m_mainTabControl);
    m_backupModePage = new ModePage(
        QStringLiteral("TabItem8"), tr("選取工作模式"),
        {{QStringLiteral("BackupModeBtn"), tr("備　　份"), Art("card_backup"), Art("icon_backup")},
         {QStringLiteral("RestoreModeBtn"), tr("回　　復"), Art("card_restore"),
          Art("icon_restore")}},
        large, m_mainTabControl);
    m_backupModePage->addBackButton(QStringLiteral("BackResBackBtn"));
    m_backupPage = new FolderBrowserPage(FolderBrowserPage::Backup, m_state.Devices,
                                         m_state.Folders, *m_interaction, m_jobs, m_mainTabControl);
    m_restorePage =
        new FolderBrowserPage(FolderBrowserPage::Restore, m_state.Devices, m_state.Folders,
                              *m_interaction, m_jobs, m_mainTabControl);
    m_toolsPage = new ModePage(
        QStringLiteral("TabItem11"), {},
        {{QStringLiteral("PlayEditBtn"), {}, Art("card_playedit"), Art("icon_playedit")},
         {QStringLiteral("CardBtn"), {}, Art("card_card"), Art("icon_card")},
         {QStringLiteral("TextbookBtn"), {}, Art("card_textbook"), Art("icon_textbook")}},
        QSize(180, 200), m_mainTabControl);
    const ToolContext tools{&m_state.Folders, m_interaction, m_http, &m_jobs, m_work.root()};
    m_playEditPage = new PlayEditPage(tools, m_mainTabControl);
    m_cardPage = new CardPage(tools, m_mainTabControl);
    m_textbookPage = new TextbookPage(tools, m_mainTabControl);
    m_updates = new UpdateOffers(m_state.Versions, m_state.Devices, *m_interaction, *m_http, m_jobs,
                                 m_settingsPage, this);
    for (QWidget *page : std::initializer_list<QWidget *>{
             m_homePage, m_sourcePage, m_cdPage, m_mp3Page, m_pagingPage, m_settingsPage,
             m_historyPage, m_backupModePage, m_backupPage, m_restorePage, m_toolsPage,
             m_playEditPage, m_cardPage, m_textbookPage})
        m_mainTabControl->addWidget(page);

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
    m_noDiscNotice = new NoDiscNotice(m_sourcePage);
    m_menuPanel = new MainMenuPanel(m_homePage, m_controlPanel->menuButton());
    m_selectors = new StickerSelectors(*m_stickerChoice, m_cdPage, this);
    connectTrackPages();
    connectNavigation();
    retranslate();
}

void TMainForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_homePage)
        retranslate();
    QWidget::changeEvent(event);
}

void TMainForm::retranslate()
{
    m_homePage->setTexts(tr("選取工作模式"), {tr("智慧傳輸"), tr("智慧分頁"), tr("小工具")});
    m_sourcePage->setTexts(tr("選取轉檔轉入格式"),
                           {tr("音樂光碟"), tr("數位音檔"), tr("資料備份")});
    m_backupModePage->setTexts(tr("選取工作模式"), {tr("備　　份"), tr("回　　復")});
    m_toolsPage->setTexts({}, {tr("總播放編輯"), tr("雜誌卡製作"), tr("教材音檔下載")});
    m_selectors->retranslate();
    m_splashLabel->setText(tr("點讀筆小幫手"));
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
    connect(m_mainTabControl, &QStackedWidget::currentChanged, this,
            &TMainForm::MainTabControlChange);
    connect(m_controlPanel, &ControlPanel::homeClicked, this,
            [this] { goToPage(PageIndex::Home); });
    connect(m_controlPanel, &ControlPanel::menuHovered, this,
            [this] { m_menuPanel->openOn(m_mainTabControl->currentWidget()); });
    connect(m_menuPanel, &MainMenuPanel::entryChosen, this, &TMainForm::MainMenu1BtnClick);
    for (ModePage *page : {m_homePage, m_sourcePage, m_backupModePage, m_toolsPage})
        connect(page, &ModePage::modeChosen, this, &TMainForm::modeChosen);
    connect(m_noDiscNotice, &NoDiscNotice::okClicked, m_detectDeviceTimer, &QTimer::stop);

    connect(m_cdPage, &TrackPage::backClicked, this, [this] { goToPage(PageIndex::Source); });
    connect(m_mp3Page, &TrackPage::backClicked, this, [this] { goToPage(PageIndex::Source); });
    connect(m_pagingPage, &PagingPage::backClicked, this, [this] { goToPage(PageIndex::Home); });
    connect(m_pagingPage, &PagingPage::showHomePage, this, [this] { goToPage(PageIndex::Home); });
    connect(m_backupModePage->findChild<PictureButton *>(QStringLiteral("BackResBackBtn")),
            &PictureButton::clicked, this, [this] { goToPage(PageIndex::Source); });
    connect(m_backupPage, &FolderBrowserPage::backClicked, this,
            [this] { goToPage(PageIndex::BackupMode); });
    connect(m_restorePage, &FolderBrowserPage::backClicked, this,
            [this] { goToPage(PageIndex::BackupMode); });
    connect(m_playEditPage, &PlayEditPage::backClicked, this,
            [this] { goToPage(PageIndex::Tools); });
    connect(m_cardPage, &CardPage::backClicked, this, [this] { goToPage(PageIndex::Tools); });
    connect(m_textbookPage, &TextbookPage::backClicked, this,
            [this] { goToPage(PageIndex::Tools); });
    connect(m_playEditPage, &PlayEditPage::showToolsPage, this,
            [this] { goToPage(PageIndex::Tools); });
    connect(m_cardPage, &CardPage::showToolsPage, this, [this] { goToPage(PageIndex::Tools); });
    connect(m_textbookPage, &TextbookPage::showToolsPage, this,
            [this] { goToPage(PageIndex::Tools); });
    m_updates->detectPen = [this](bool updateDisplay) { return DetectPen(updateDisplay); };
    m_updates->showHomePage = [this] { goToPage(PageIndex::Home); };
    m_updates->showSettingsPage = [this] { goToPage(PageIndex::Settings); };
    m_updates->closeWindow = [this] { close(); };
    connect(m_transfer, &TrackTransfer::showSourcePage, this,
            [this] { goToPage(PageIndex::Source); });
    // Every job's pen wait asks the same finder, and the page area follows the jobs.
    m_jobs.setPenFinder([this] {
        DetectPen(false);
        return m_state.Devices.QupoPath;
    });
    connect(&m_jobs, &JobHost::pageAreaEnabledChanged, m_mainTabControl, &QWidget::setEnabled);
    // A job stopped for the window's close: the window goes once the job has ended.
    m_jobs.setDefaultStop([this] {
        m_interaction->stopJob();
        m_http->stopAll();
    });
    m_jobs.setEndListener([this] {
        if (m_closeAfterJob)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    connect(m_historyPage, &HistoryPage::transferLogClicked, this, [this] { openHistoryLog(1); });
    connect(m_historyPage, &HistoryPage::pagingLogClicked, this, [this] { openHistoryLog(2); });

    for (Page *page : std::initializer_list<Page *>{
             m_homePage, m_sourcePage, m_cdPage, m_mp3Page, m_pagingPage, m_toolsPage,
             m_playEditPage, m_cardPage, m_textbookPage, m_backupPage, m_restorePage})
        connect(page, &Page::backgroundEntered, this, &TMainForm::Rectangle2MouseEnter);
    connect(m_backupModePage, &Page::backgroundEntered, this, &TMainForm::Rectangle7MouseEnter);
    connect(m_historyPage, &Page::backgroundEntered, this, [this] {
        m_menuPanel->closeUnlessPointerOver();
        m_historyPage->enter();
    });

    for (const GainControls *gain : gainOptions()) {
        QCheckBox *box = gain->checkBox;
        connect(box, &QCheckBox::toggled, this, [this, box] { MP3GainCheckBoxChange(box); });
    }
}

void TMainForm::goToPage(PageIndex page)
{
    const int index = int(page);
    if (m_mainTabControl->currentIndex() == index)
        MainTabControlChange(index);
    else
        m_mainTabControl->setCurrentIndex(index);
}

void TMainForm::MainTabControlChange(int index)
{
    m_menuPanel->hide();
    m_controlPanel->showPage(index);
    const PageIndex shown = PageIndex(index);
    switch (shown) {
    case PageIndex::Home:
        m_homePage->resetButtons();
        break;
    case PageIndex::Source:
        m_sourcePage->resetButtons();
        m_noDiscNotice->hide();
        break;
    case PageIndex::CdTracks:
    case PageIndex::AudioFiles: {
        TrackPage *page = shown == PageIndex::CdTracks ? m_cdPage : m_mp3Page;
        TrackGridModel *grid = shown == PageIndex::CdTracks ? m_cdGrid : m_mp3Grid;
        grid->enterPage();
        m_stickerChoice->setActiveGrid(grid);
        page->enter();
        page->gain().checkBox->setChecked(false);
        MP3GainCheckBoxChange(page->gain().checkBox);
        m_selectors->moveInto(page);
        break;
    }
    case PageIndex::Paging:
        m_pagingPage->enter();
        UpdateDB(false);
        break;
    case PageIndex::Settings:
        m_settingsPage->enter();
        DetectPen(true);
        if (!m_state.Versions.LatestAppVer.isEmpty())
            decideAppUpgrade(false);
        break;
    case PageIndex::History:
        m_historyPage->enter();
        break;
    case PageIndex::BackupMode:
        m_backupModePage->resetButtons();
        break;
    case PageIndex::BackupFolders:
    case PageIndex::RestoreFolders:
        (shown == PageIndex::BackupFolders ? m_backupPage : m_restorePage)->enter();
        break;
    case PageIndex::Tools:
        m_toolsPage->resetButtons();
        break;
    case PageIndex::PlayEdit:
        m_playEditPage->reset();
        break;
    case PageIndex::Card:
        m_cardPage->reset();
        break;
    case PageIndex::Textbook:
        m_textbookPage->enter();
        break;
    default:
        break;
    }
    if (shown != PageIndex::CdTracks && shown != PageIndex::AudioFiles)
        m_stickerChoice->setActiveGrid(nullptr);
    m_menuPanel->setParent(m_mainTabControl->widget(index));
}

void TMainForm::MainMenu1BtnClick(int tag)
{
    switch (tag) {
    case 1:
        goToPage(PageIndex::Settings);
        break;
    case 2:
        goToPage(PageIndex::History);
        break;
    case 3:
        UpdateDB(true);
        break;
    case 4:
        switchLanguage();
        break;
    case 5:
        close();
        break;
    default:
        break;
    }
}

void TMainForm::switchLanguage()
{
    const UiLanguage next = CurrentUiLanguage() == UiLanguage::English
                                ? UiLanguage::TraditionalChinese
                                : UiLanguage::English;
    // Remembered only when the window could switch.
    if (ApplyUiLanguage(next))
        SaveUiLanguage(next);
}

void TMainForm::Rectangle2MouseEnter()
{
    m_menuPanel->closeUnlessPointerOver();
    for (ModePage *page : {m_homePage, m_sourcePage, m_toolsPage})
        page->resetButtons();
    m_cdPage->resetButtons();
    m_mp3Page->resetButtons();
    m_selectors->closeLayerMenuIfSelecting();
}

void TMainForm::Rectangle7MouseEnter()
{
    m_menuPanel->closeUnlessPointerOver();
    m_backupModePage->resetButtons();
}

void TMainForm::modeChosen(const QString &button)
{
    static const QHash<QString, PageIndex> targets{
        {QStringLiteral("SmartTransferBtn"), PageIndex::Source},
        {QStringLiteral("SmartPagingBtn"), PageIndex::Paging},
        {QStringLiteral("SmartToolBtn"), PageIndex::Tools},
        {QStringLiteral("BackupBtn"), PageIndex::BackupMode},
        {QStringLiteral("PlayEditBtn"), PageIndex::PlayEdit},
        {QStringLiteral("CardBtn"), PageIndex::Card},
        {QStringLiteral("TextbookBtn"), PageIndex::Textbook},
    };
    if (button == QLatin1String("CDBtn"))
        CDBtnImg3MouseUp();
    else if (button == QLatin1String("MP3Btn"))
        MP3BtnImg3MouseUp();
    else if (button == QLatin1String("BackupModeBtn") || button == QLatin1String("RestoreModeBtn"))
        backupModeChosen(button == QLatin1String("RestoreModeBtn"));
    else if (targets.contains(button))
        goToPage(targets.value(button));
}

void TMainForm::CDBtnImg3MouseUp()
{
    m_state.Tracks.LabelRecCount = 0;
    if (DetectCD(m_state.Devices) == 1) {
        goToPage(PageIndex::CdTracks);
        ListCD();
        return;
    }
    m_noDiscNotice->showNotice();
    m_detectDeviceTimer->start();
}

void TMainForm::MP3BtnImg3MouseUp()
{
    m_state.Tracks.MP3List.clear();
    m_state.Tracks.LabelRecCount = 0;
    goToPage(PageIndex::AudioFiles);
}

void TMainForm::backupModeChosen(bool restore)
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

void TMainForm::MP3GainCheckBoxChange(QCheckBox *changed)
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
    if (!m_logForm)
        return;
    m_logForm->SetPath(m_state.Folders.BackupDir);
    m_logForm->SetMode(kind);
    m_logForm->setWindowTitle(historyLogTitle(kind));
    // Centred on the window as it shows on the screen, also when drawn scaled.
    const QWidget *host = ScaledWindow::HostOf(this);
    m_logForm->move(host->frameGeometry().center() - m_logForm->rect().center());
    m_logForm->show();
    m_logForm->raise();
}

QString TMainForm::historyLogTitle(int kind)
{
    return kind == 1 ? tr("智慧傳輸 歷史資料查詢") : tr("智慧分頁 歷史資料查詢");
}

void TMainForm::ListCD()
{
    ::ListCD(m_state.Tracks, m_work, m_interaction, true);
    m_cdGrid->fillFromTracks();
}
