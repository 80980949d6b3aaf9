#include "app/QtTranslations.h"
#include "app/Settings.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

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
    void goToPage(int index);
    // Uses the menu entry, from `page` when its top bar has the menu button, else
    // from the home page and back.
    void switchLanguage(int page);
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
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
}

void TestGuiLanguage::goToPage(int index)
{
    // Entering the paging page brings the label database up to date, which
    // cannot be reached here and says so.
    const auto page = static_cast<PageIndex>(index);
    if (page == PageIndex::Paging)
        MessageDialog::setNextAnswer(Answer::Centre);
    m_window.form()->goToPage(page);
    QCOMPARE(m_window.find<QStackedWidget>(QStringLiteral("MainTabControl"))->currentIndex(),
             index);
}

void TestGuiLanguage::switchLanguage(int page)
{
    const bool hasMenu = !m_window.find(QStringLiteral("MainMenuBtn"))->isHidden();
    if (!hasMenu)
        goToPage(0);
    m_window.click(QStringLiteral("MainMenuBtn"));
    QWidget *menu = m_window.find(QStringLiteral("MainMenuPanel"));
    QVERIFY(menu->isVisible());
    m_window.click(QStringLiteral("MainMenu4Btn"));
    QVERIFY(menu->isHidden());
    // The widgets hear of the new language through posted events.
    QCoreApplication::processEvents();
    if (!hasMenu)
        goToPage(page);
}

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

QString TestGuiLanguage::savedLanguage() const
{
    return QSettings(SettingsFile(), QSettings::IniFormat)
        .value(QLatin1String(Setting::Language.key))
        .toString();
}

void TestGuiLanguage::textsFollowTheLanguage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    const auto row = [](const char *name, int page, const char *control, const char *chinese,
                        const char *english) {
        QTest::newRow(name) << page << QString::fromLatin1(control) << QString::fromUtf8(chinese)
                            << QString::fromUtf8(english);
    };
    row("home heading", 0, "TabItem1Heading", "選取工作模式", "Choose what to do");
    row("home transfer", 0, "SmartTransferBtn", "智慧傳輸", "Smart Transfer");
    row("home tools", 0, "SmartToolBtn", "小工具", "Tools");
    row("menu settings", 0, "MainMenu1Btn", "設\u3000\u3000\u3000\u3000\u3000  定", "Settings");
    row("menu language", 0, "MainMenu4Btn", "中 英 語 系 切 換", "中文 / English");
    row("menu exit", 0, "MainMenu5Btn", "結 \u3000束\u3000程\u3000 式", "Quit");
    row("dialog title", 0, "DlgTitleLabel", "QUPO 小提醒", "QUPO Reminder");
    row("progress done", 0, "ProgressDoneBtn", "確  定", "OK");
    row("numbering question", 0, "AutogenLabel", "以下是否依序編號",
        "Number the rows below in order?");
    row("source title", 1, "FunctionLabel", "智慧傳輸模式", "Smart Transfer");
    row("source cd", 1, "CDBtn", "音樂光碟", "Audio CD");
    row("no disc notice", 1, "NoCDDlgText", "沒有偵測到音樂光碟\n請放入光碟",
        "No audio CD found.\nPlease insert a disc.");
    row("cd title", 2, "FunctionLabel", "CD 轉檔轉入", "Import from CD");
    row("cd convert", 2, "CDConvBtn", "開始轉檔", "Start");
    row("cd back", 2, "CDBackBtn", "返回", "Back");
    row("cd grid", 2, "CDGrid", "標題", "Title");
    row("sticker selector", 2, "StkLabel", "選擇貼紙", "Sticker type");
    row("layer selector", 2, "LayerLabel", "選擇分層", "Layers");
    row("sticker menu", 2, "StkMenu1Btn", "單色貼紙", "Single-colour");
    row("files choose", 3, "MP3SelBtn", "選擇音檔", "Add files");
    row("files loudness", 3, "MP3GainCheckBox", "音量調整：", "Volume:");
    row("files total play", 3, "CreateMemo2CheckBox", "建立總播放  號碼：", "Play-all no.:");
    row("files grid", 3, "MP3Grid", "貼紙號碼", "Sticker no.");
    row("paging title", 4, "FunctionLabel", "智慧分頁模式", "Smart Paging");
    row("isbn label", 4, "ISBNLabel", "單書或套書條碼", "Book barcode");
    row("isbn find", 4, "ISBNFindBtn", "查詢", "Search");
    row("paging start", 4, "PagingStartLabel", "智慧分頁起始號", "Paging start");
    row("paging grid", 4, "PagingGrid", "光碟編號", "Disc no.");
    row("paging make", 4, "PagingMakeBtn", "製作", "Make");
    row("paging type", 4, "AllBookBtn", "全套製作", "Whole set");
    row("settings folder", 5, "BackupDirLabel", "備\u3000份\u3000位\u3000置", "Backup folder");
    row("settings auto", 5, "AutoBackupLabel", "傳輸時自動備份", "Auto backup");
    row("settings firmware", 5, "FirmwareVerTxtLabel", "點讀筆韌體版本：", "Pen firmware:");
    row("settings log", 5, "LogPathLabel", "診斷記錄：", "Diagnostic log:");
    row("history heading", 6, "TabItem7Heading", "歷史資料查詢", "History");
    row("history transfer", 6, "SmartTransLog", "智慧傳輸記錄", "Transfer log");
    row("backup mode", 7, "BackupModeBtn", "備\u3000\u3000份", "Back up");
    row("backup mode back", 7, "BackResBackBtn", "返回", "Back");
    row("backup title", 8, "FunctionLabel", "資料備份", "Backup");
    row("backup start", 8, "DoBackupBtn", "開始備份", "Back up");
    row("backup recordings", 8, "BackupWavOnlyCheckBox", "只備份錄音檔", "Recordings only");
    row("restore title", 9, "FunctionLabel", "資料回復", "Restore");
    row("restore start", 9, "DoRestoreBtn", "開始回復", "Restore");
    row("tools play edit", 10, "PlayEditBtn", "總播放編輯", "Play-all lists");
    row("tools textbook", 10, "TextbookBtn", "教材音檔下載", "Textbook audio");
    row("play edit kind", 11, "PlayEdit3KindLabel", "隨身聽", "Music player");
    row("play edit caption", 11, "PlayEdit1EndCaption", "終止號", "Last number");
    row("play edit write", 11, "DoPlayEditBtn", "寫入點讀筆", "Write to pen");
    row("card caption", 12, "CardNumCaption", "雜誌卡號碼", "Magazine card number");
    row("card range", 12, "CardNumLabel", "範圍為 1~125 號", "From 1 to 125");
    row("card make", 12, "DoCardBtn", "製作雜誌卡", "Make card");
    row("textbook title", 13, "FunctionLabel", "教材音檔下載", "Textbook audio");
    row("textbook grid", 13, "TextbookGrid", "狀態", "Status");
    row("textbook install", 13, "DoTextbookBtn", "下載安裝", "Install");
}

void TestGuiLanguage::textsFollowTheLanguage()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    const auto shows = [&](const QString &text) {
        // A grid shows the text among its headers; any other control shows it whole.
        const QString shown = shownText(control);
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

void TestGuiLanguage::choiceIsKeptForTheNextStart()
{
    QCOMPARE(savedLanguage(), QString());
    switchLanguage(0);
    QCOMPARE(savedLanguage(), QStringLiteral("en"));

    m_window.reopen();
    QCOMPARE(CurrentUiLanguage(), UiLanguage::English);
    QCOMPARE(shownText(QStringLiteral("SmartPagingBtn")), QStringLiteral("Smart Paging"));
    QCOMPARE(shownText(QStringLiteral("MainMenu2Btn")), QStringLiteral("History"));

    switchLanguage(0);
    QCOMPARE(savedLanguage(), QStringLiteral("zh_TW"));
    m_window.reopen();
    QCOMPARE(CurrentUiLanguage(), UiLanguage::TraditionalChinese);
    QCOMPARE(shownText(QStringLiteral("SmartPagingBtn")), QStringLiteral("智慧分頁"));
}

QTEST_MAIN(TestGuiLanguage)
#include "TestGuiLanguage.moc"
