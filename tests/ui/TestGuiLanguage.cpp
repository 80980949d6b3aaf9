/*
 * Checks that the menu's language entry changes the texts of the window and that the choice is
 * stored. A table lists one text per row with its page, its control and its wording in both
 * languages; the data function turns each row into a test that reads the text in Chinese,
 * switches, reads it in English, and switches back. Another test follows the saved setting through
 * two reopened windows. The current language belongs to the process and not to a window, so
 * cleanup sets it back to Chinese.
 */
#include "app/QtTranslations.h"
#include "app/Settings.h"
#include "support/ShownPage.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/PageTable.h"
#include "ui/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

namespace {

// One text of the window: the page it shows on, the control (nullptr: the
// page's heading) and the text in either language.
struct ShownText
{
    // Names the data row in the test output.
    const char *name;
    PageIndex page;
    const char *control;
    // Both texts are decoded as UTF-8. They are compared exactly, spaces included, except that a
    // grid needs only one header equal to the text.
    const char *chinese;
    const char *english;
};

const ShownText Texts[] = {
    {"home heading", PageIndex::Home, nullptr, "選取工作模式", "Choose what to do"},
    {"home transfer", PageIndex::Home, "SmartTransferBtn", "智慧傳輸", "Smart Transfer"},
    {"home tools", PageIndex::Home, "SmartToolBtn", "小工具", "Tools"},
    {"menu settings", PageIndex::Home, "MainMenu1Btn", "設\u3000\u3000\u3000\u3000\u3000  定",
     "Settings"},
    {"menu language", PageIndex::Home, "MainMenu4Btn", "中 英 語 系 切 換", "中文 / English"},
    {"menu exit", PageIndex::Home, "MainMenu5Btn", "結 \u3000束\u3000程\u3000 式", "Quit"},
    {"dialog title", PageIndex::Home, "DlgTitleLabel", "QUPO 小提醒", "QUPO Reminder"},
    {"progress done", PageIndex::Home, "ProgressDoneBtn", "確  定", "OK"},
    {"numbering question", PageIndex::Home, "AutogenLabel", "以下是否依序編號",
     "Number the rows below in order?"},
    {"source title", PageIndex::Source, "FunctionLabel", "智慧傳輸模式", "Smart Transfer"},
    {"source cd", PageIndex::Source, "CDBtn", "音樂光碟", "Audio CD"},
    {"no disc notice", PageIndex::Source, "NoCDDlgText", "沒有偵測到音樂光碟\n請放入光碟",
     "No audio CD found.\nPlease insert a disc."},
    {"cd title", PageIndex::CdTracks, "FunctionLabel", "CD 轉檔轉入", "Import from CD"},
    {"cd convert", PageIndex::CdTracks, "CDConvBtn", "開始轉檔", "Start"},
    {"cd back", PageIndex::CdTracks, "CDBackBtn", "返回", "Back"},
    {"cd grid", PageIndex::CdTracks, "CDGrid", "標題", "Title"},
    {"sticker selector", PageIndex::CdTracks, "StkLabel", "選擇貼紙", "Sticker type"},
    {"layer selector", PageIndex::CdTracks, "LayerLabel", "選擇分層", "Layers"},
    {"sticker menu", PageIndex::CdTracks, "StkMenu1Btn", "單色貼紙", "Single-colour"},
    {"files choose", PageIndex::AudioFiles, "MP3SelBtn", "選擇音檔", "Add files"},
    {"files loudness", PageIndex::AudioFiles, "MP3GainCheckBox", "音量調整：", "Volume:"},
    {"files total play", PageIndex::AudioFiles, "CreateMemo2CheckBox", "建立總播放  號碼：",
     "Play-all no.:"},
    {"files grid", PageIndex::AudioFiles, "MP3Grid", "貼紙號碼", "Sticker no."},
    {"paging title", PageIndex::Paging, "FunctionLabel", "智慧分頁模式", "Smart Paging"},
    {"isbn label", PageIndex::Paging, "ISBNLabel", "單書或套書條碼", "Book barcode"},
    {"isbn find", PageIndex::Paging, "ISBNFindBtn", "查詢", "Search"},
    {"paging start", PageIndex::Paging, "PagingStartLabel", "智慧分頁起始號", "Paging start"},
    {"paging grid", PageIndex::Paging, "PagingGrid", "光碟編號", "Disc no."},
    {"paging make", PageIndex::Paging, "PagingMakeBtn", "製作", "Make"},
    {"paging type", PageIndex::Paging, "AllBookBtn", "全套製作", "Whole set"},
    {"settings folder", PageIndex::Settings, "BackupDirLabel", "備\u3000份\u3000位\u3000置",
     "Backup folder"},
    {"settings auto", PageIndex::Settings, "AutoBackupLabel", "傳輸時自動備份", "Auto backup"},
    {"settings firmware", PageIndex::Settings, "FirmwareVerTxtLabel", "點讀筆韌體版本：",
     "Pen firmware:"},
    {"settings log", PageIndex::Settings, "LogPathLabel", "診斷記錄：", "Diagnostic log:"},
    {"history heading", PageIndex::History, nullptr, "歷史資料查詢", "History"},
    {"history transfer", PageIndex::History, "SmartTransLog", "智慧傳輸記錄", "Transfer log"},
    {"backup mode", PageIndex::BackupMode, "BackupModeBtn", "備\u3000\u3000份", "Back up"},
    {"backup mode back", PageIndex::BackupMode, "BackResBackBtn", "返回", "Back"},
    {"backup title", PageIndex::BackupFolders, "FunctionLabel", "資料備份", "Backup"},
    {"backup start", PageIndex::BackupFolders, "DoBackupBtn", "開始備份", "Back up"},
    {"backup recordings", PageIndex::BackupFolders, "BackupWavOnlyCheckBox", "只備份錄音檔",
     "Recordings only"},
    {"restore title", PageIndex::RestoreFolders, "FunctionLabel", "資料回復", "Restore"},
    {"restore start", PageIndex::RestoreFolders, "DoRestoreBtn", "開始回復", "Restore"},
    {"tools play edit", PageIndex::Tools, "PlayEditBtn", "總播放編輯", "Play-all lists"},
    {"tools textbook", PageIndex::Tools, "TextbookBtn", "教材音檔下載", "Textbook audio"},
    {"play edit kind", PageIndex::PlayEdit, "PlayEdit3KindLabel", "隨身聽", "Music player"},
    {"play edit caption", PageIndex::PlayEdit, "PlayEdit1EndCaption", "終止號", "Last number"},
    {"play edit write", PageIndex::PlayEdit, "DoPlayEditBtn", "寫入點讀筆", "Write to pen"},
    {"card caption", PageIndex::Card, "CardNumCaption", "雜誌卡號碼", "Magazine card number"},
    {"card range", PageIndex::Card, "CardNumLabel", "範圍為 1~125 號", "From 1 to 125"},
    {"card make", PageIndex::Card, "DoCardBtn", "製作雜誌卡", "Make card"},
    {"textbook title", PageIndex::Textbook, "FunctionLabel", "教材音檔下載", "Textbook audio"},
    {"textbook grid", PageIndex::Textbook, "TextbookGrid", "狀態", "Status"},
    {"textbook install", PageIndex::Textbook, "DoTextbookBtn", "下載安裝", "Install"},
};

} // namespace

// The menu's language entry switches every text of the window between Chinese
// and English at once, on every page, and the choice outlives the window.
class TestGuiLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void choiceIsKeptForTheNextStart();

private:
    void goToPage(PageIndex page);
    // Uses the menu entry, from `page` when its top bar has the menu button, else
    // from the home page and back.
    void switchLanguage(PageIndex page);
    QString shownText(const QString &name) const;
    QString savedLanguage() const;

    WindowFixture m_window;
};

void TestGuiLanguage::init()
{
    m_window.init();
}

void TestGuiLanguage::cleanup()
{
    m_window.cleanup();
    // A test that stops at a failed check between two switches would leave English on, and the
    // next test begins by expecting Chinese.
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
}

void TestGuiLanguage::goToPage(PageIndex page)
{
    // Entering the paging page brings the label database up to date, which
    // cannot be reached here and says so.
    if (page == PageIndex::Paging)
        MessageDialog::setNextAnswer(Answer::Centre);
    // The answer above has to be queued first, since the message appears during this call.
    m_window.form()->goToPage(page);
    QCOMPARE(ShownPage(m_window.form()), page);
}

void TestGuiLanguage::switchLanguage(PageIndex page)
{
    // Kept from before any navigation, because the visit to the home page changes the button's
    // state and the last step needs to know where the switch began.
    const bool hasMenu = !m_window.find(QStringLiteral("MainMenuBtn"))->isHidden();
    if (!hasMenu)
        goToPage(PageIndex::Home);
    m_window.click(QStringLiteral("MainMenuBtn"));
    // The entry can only be clicked in an open menu, and choosing it must close the menu again.
    QWidget *menu = m_window.find(QStringLiteral("MainMenuPanel"));
    QVERIFY(menu->isVisible());
    m_window.click(QStringLiteral("MainMenu4Btn"));
    QVERIFY(menu->isHidden());
    // The widgets hear of the new language through posted events.
    QCoreApplication::processEvents();
    // Goes back through goToPage() so that the paging page gets its queued answer on this second
    // visit too.
    if (!hasMenu)
        goToPage(page);
}

// Finds out by casts what kind of widget it has and returns the text that kind shows. A widget of
// no listed kind gives its tooltip, which is empty when none is set.
QString TestGuiLanguage::shownText(const QString &name) const
{
    QWidget *widget = m_window.find(name);
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *picture = qobject_cast<PictureButton *>(widget))
        return picture->caption();
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        // A grid: its column headers, separated by "|".
        QStringList headers;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            headers << view->model()->headerData(column, Qt::Horizontal).toString();
        return headers.join(QLatin1Char('|'));
    }
    return widget->toolTip();
}

// Reads the settings file through a QSettings of its own and does not ask the window. A key that
// was never written gives an empty string.
QString TestGuiLanguage::savedLanguage() const
{
    return QSettings(SettingsFile(), QSettings::IniFormat)
        .value(QLatin1String(Setting::Language.key))
        .toString();
}

void TestGuiLanguage::textsFollowTheLanguage_data()
{
    QTest::addColumn<PageIndex>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    for (const ShownText &text : Texts) {
        // A row without a control means the page's heading, whose object name is the page's own
        // object name followed by "Heading".
        const QString control = text.control
                                    ? QString::fromLatin1(text.control)
                                    : LookOfPage(text.page).objectName + QStringLiteral("Heading");
        QTest::newRow(text.name) << text.page << control << QString::fromUtf8(text.chinese)
                                 << QString::fromUtf8(text.english);
    }
}

// The second switch shows that the entry works in both directions and that the Chinese text comes
// back unchanged. The control's text is read afresh for each check, and a failure prints what was
// found.
void TestGuiLanguage::textsFollowTheLanguage()
{
    QFETCH(PageIndex, page);
    QFETCH(QString, control);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    const auto shows = [&](const QString &text) {
        // A grid shows the text among its headers; any other control shows it whole.
        const QString shown = shownText(control);
        // Splitting the joined headers compares whole headers: "Title" is found in "No.|Title" but
        // not in "No.|Subtitle", which a plain substring search would accept.
        if (qobject_cast<QAbstractItemView *>(m_window.find(control)))
            return shown.split(QLatin1Char('|')).contains(text);
        return shown == text;
    };

    goToPage(page);
    QVERIFY2(shows(chinese), qPrintable(shownText(control)));
    switchLanguage(page);
    QCOMPARE(CurrentUiLanguage(), UiLanguage::English);
    QVERIFY2(shows(english), qPrintable(shownText(control)));
    switchLanguage(page);
    QCOMPARE(CurrentUiLanguage(), UiLanguage::TraditionalChinese);
    QVERIFY2(shows(chinese), qPrintable(shownText(control)));
}

// Follows the stored value from absent to "en" to "zh_TW", with a new window opened after each
// switch.
void TestGuiLanguage::choiceIsKeptForTheNextStart()
{
    // Nothing is stored until the user chooses, so the Chinese shown at first is the default.
    QCOMPARE(savedLanguage(), QString());
    switchLanguage(PageIndex::Home);
    QCOMPARE(savedLanguage(), QStringLiteral("en"));

    m_window.reopen();
    QCOMPARE(CurrentUiLanguage(), UiLanguage::English);
    // These texts come from a window opened in English, while the other test reads texts of a
    // window that was switched while open.
    QCOMPARE(shownText(QStringLiteral("SmartPagingBtn")), QStringLiteral("Smart Paging"));
    QCOMPARE(shownText(QStringLiteral("MainMenu2Btn")), QStringLiteral("History"));

    switchLanguage(PageIndex::Home);
    // Going back to the default language stores its code and does not remove the key.
    QCOMPARE(savedLanguage(), QStringLiteral("zh_TW"));
    m_window.reopen();
    QCOMPARE(CurrentUiLanguage(), UiLanguage::TraditionalChinese);
    QCOMPARE(shownText(QStringLiteral("SmartPagingBtn")), QStringLiteral("智慧分頁"));
}

QTEST_MAIN(TestGuiLanguage)
#include "TestGuiLanguage.moc"
