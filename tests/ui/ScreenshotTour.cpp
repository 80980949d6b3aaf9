// Writes a PNG of every page, panel and dialog of the window, in Chinese and in
// English, drawn at the scales 0.875, 1 and 1.25 as the scaled window draws them,
// into FOLDER/<scale>/<language>/. Run by `scripts/screenshots` under Xvfb.
#include "app/AppState.h"
#include "app/QtTranslations.h"
#include "catalogue/DiscSearch.h"
#include "device/PenDetection.h"
#include "history/HistoryLog.h"
#include "support/CdImage.h"
#include "support/TestPens.h"
#include "ui/AutogenPanel.h"
#include "ui/DiscBookDialog.h"
#include "ui/FileDialogs.h"
#include "ui/IsbnCfmDialog.h"
#include "ui/LogForm.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/NoDiscNotice.h"
#include "ui/PageTable.h"
#include "ui/PagingTypeDialog.h"
#include "ui/ProgressOverlay.h"
#include "ui/ScaledWindow.h"
#include "ui/SelBookDialog.h"
#include "ui/SelDirPanel.h"
#include "ui/SettingsPage.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {

// One language at one scale: the window drawn through `view`, pictures into `folder`.
class Tour
{
public:
    // Looks the page stack up by object name once, because goTo and pages both use it; the form
    // must already hold a MainTabControl.
    Tour(TMainForm &form, QWidget &view, TLogForm &logForm, const QString &folder, bool english)
        : m_form(form)
        , m_view(view)
        , m_logForm(logForm)
        , m_folder(folder)
        , m_english(english)
        , m_tabs(form.findChild<QStackedWidget *>(QStringLiteral("MainTabControl")))
    {
        // Creates the missing parent levels too, such as 0.875/zh. QImage::save creates no
        // folders, so this has to come before the first picture.
        QDir().mkpath(folder);
    }

    // The order shows in the pictures: messages ends on the home page, and panels grabs its first
    // overlays over whichever page it finds. Each step also hides what it opened, or that would
    // cover the next pictures.
    void run()
    {
        pages();
        workingPages();
        messages();
        panels();
        pagingDialogs();
        logWindows();
    }

private:
    // Searches the form's whole tree by object name and gives null when the name or the type does
    // not match.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_form.findChild<T *>(name);
    }
    // Takes both wordings at each call, so a sample text stays beside its translation. Both
    // literals are read as UTF-8.
    QString text(const char *chinese, const char *english) const
    {
        return QString::fromUtf8(m_english ? english : chinese);
    }
    void click(const QString &name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    void goTo(int page)
    {
        // Without a server, the database update of the paging page reports an error.
        if (page == int(PageIndex::Paging))
            MessageDialog::setNextAnswer(Answer::Centre);
        // The answer above is queued before this switch, since the report may open as soon as the
        // page changes.
        m_tabs->setCurrentIndex(page);
        // Runs the event loop for a moment, so that work the page change has queued is done before
        // the caller goes on.
        QTest::qWait(50);
        // Drops an answer that no dialog used; otherwise it would answer some later dialog of the
        // tour.
        MessageDialog::clearNextAnswers();
    }

    // Without a widget the whole scaled view is drawn. Only a window that stands outside the view
    // has to be passed in.
    void save(const QString &name, QWidget *widget = nullptr)
    {
        // Gives pending layout and paint events time to run, so the grab shows the settled state.
        QTest::qWait(120);
        const QImage image = (widget ? widget : &m_view)->grab().toImage();
        // A palette of 256 colours keeps the committed pictures small.
        const QString file = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
        // ThresholdDither takes the closest palette colour for each pixel instead of mixing
        // neighbours, so flat areas stay flat.
        image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).save(file);
        QTextStream(stdout) << file << '\n';
    }

    // Visits the pages by stack index, then returns to the settings page for a state that would
    // otherwise need four pens.
    void pages()
    {
        // File names in page order, saying what each page is for.
        static const char *const names[PageCount] = {
            "home",     "source",     "cd-tracks", "audio-files",    "smart-paging",
            "settings", "history",    "backup",    "backup-folders", "restore-folders",
            "tools",    "total-play", "card",      "textbook"};
        // The index picks both the page and its file name, so `names` must follow the order of the
        // stack and have an entry for each of its pages.
        for (int i = 0; i < m_tabs->count(); ++i) {
            goTo(i);
            // The number is padded to two digits to keep the files in page order: index 5 gives
            // page-05-settings, which sorts before page-10-tools.
            save(QStringLiteral("page-%1-%2")
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .arg(QLatin1String(names[i])));
        }
        // The settings page with four pens of different firmware.
        goTo(int(PageIndex::Settings));
        auto *settings = m_form.findChild<SettingsPage *>();
        // The text is put straight into the page, so the simulated pen plays no part in it. Lines
        // end in \r\n, and the fourth has no name in brackets.
        settings->setFirmwareText(QStringLiteral(
            "1: V2.0.31 (QP-2041)\r\n2: V2.0.31 (QP-2042)\r\n3: V2.0.29 (QP-2043)\r\n4: V2.0.31"));
        // The button as pen discovery labels it when a pen lags behind.
        const PenDisplay lagging =
            DecidePenDisplay(true, {QStringLiteral("200131005")}, QStringLiteral("200132005"));
        auto *firmwareButton =
            settings->findChild<QPushButton *>(QStringLiteral("UpgradeFirmwareBtn"));
        // The caption is optional; value_or turns a missing one into an empty text instead of
        // throwing.
        firmwareButton->setText(lagging.UpgradeFirmwareBtnCaption.value_or(QString()));
        firmwareButton->show();
        settings->ChargeWarningLabel()->show();
        save(QStringLiteral("page-05-settings-four-pens"));
        // The pages are reused by the next language and scale, so the warning must not stay on.
        settings->ChargeWarningLabel()->hide();
    }

    // Reaches the states that need input first, by clicking the buttons a user would click. The CD
    // button relies on the disc image that main put in place.
    void workingPages()
    {
        goTo(int(PageIndex::Source));
        click(QStringLiteral("CDBtn"));
        save(QStringLiteral("work-cd-tracks"));
        // The CD button has left the source page, and MP3Btn belongs to that page.
        goTo(int(PageIndex::Source));
        click(QStringLiteral("MP3Btn"));
        // Queued before the click below, because that click is what asks for the files.
        FileDialogs::setNextFileNames({QStringLiteral("/music/第一課 Hello.mp3"),
                                       QStringLiteral("/music/第二課 Colors.m4a"),
                                       QStringLiteral("/music/第三課 Numbers.wav")});
        click(QStringLiteral("MP3SelBtn"));
        save(QStringLiteral("work-mp3-files"));
        click(QStringLiteral("MP3StkBtn"));
        save(QStringLiteral("work-mp3-sticker-menu"));
        // Choosing a sticker also closes the sticker menu, so the next picture shows the layer
        // menu alone.
        click(QStringLiteral("StkMenu2Btn"));
        click(QStringLiteral("MP3LayerBtn"));
        save(QStringLiteral("work-mp3-layer-menu"));
        // No layer is chosen here, so nothing else closes this menu before the next picture.
        find(QStringLiteral("LayerMenuLayout"))->hide();
        goTo(int(PageIndex::Home));
        click(QStringLiteral("MainMenuBtn"));
        save(QStringLiteral("work-menu"));
        find(QStringLiteral("MainMenuPanel"))->hide();
    }

    // Shows one dialog again and again with different kinds and texts. The last two entries test
    // long results: four pen lines, and a backup list of 25 lines.
    void messages()
    {
        goTo(int(PageIndex::Home));
        auto *dialog = find<MessageDialog>(QStringLiteral("DlgLayout"));
        // Pen 3 has its number written into the text; `arg` belongs to the other branch alone,
        // where %1 becomes 1, 2 or 4.
        QStringList pens;
        for (int pen = 1; pen <= 4; ++pen)
            pens << (pen == 3 ? text("第 3 支筆：更新失敗，請重新連接後再試一次",
                                     "Pen 3: the update failed; connect it again and retry")
                              : text("第 %1 支筆：韌體已更新為 V2.0.31",
                                     "Pen %1: firmware updated to V2.0.31")
                                    .arg(pen));
        // One heading and 24 names, REC/1001.mp3 to REC/1024.mp3.
        QStringList backup{text("資料備份完成", "Backup finished")};
        for (int file = 1; file <= 24; ++file)
            backup << QStringLiteral("REC/%1.mp3").arg(1000 + file);
        // One dialog to draw: its kind, the file name part and the message.
        struct Shown
        {
            DlgKind kind;
            const char *name;
            QString message;
        };
        // The position in this list becomes the number in the file name, so an entry added in the
        // middle renumbers the pictures after it. The two notices pass an empty message.
        const QList<Shown> kinds{
            {DlgKind::ProgressMessage, "progress", text("資料下載中...", "Downloading...")},
            {DlgKind::NoBookNotice, "no-book-notice", {}},
            {DlgKind::PrepareStickersNotice, "prepare-stickers-notice", {}},
            {DlgKind::Information, "information", text("QUPO未接上！", "QUPO is not connected!")},
            {DlgKind::OkCancel, "ok-cancel",
             text("點讀筆中有相同編號的檔案。確定要覆蓋？",
                  "The pen has files with the same numbers. Overwrite them?")},
            {DlgKind::CancellableDownload, "download",
             text("新版安裝程式下載中...", "Downloading the new installer...")},
            {DlgKind::YesNoWithNote, "yes-no-with-note",
             text("請確認點讀筆是否滿電？\r（若無法確定，請勿更新，電量不足更新會造成無法開機）",
                  "Is the pen fully charged?\r(If unsure, do not update: an update on a low "
                  "battery can leave the pen unable to start)")},
            {DlgKind::GoNowAskLater, "go-now-ask-later",
             text("點讀筆韌體有新版本，請到設定中更新",
                  "New pen firmware is available; update it in Settings")},
            {DlgKind::Information, "firmware-result", pens.join(QLatin1Char('\n'))},
            {DlgKind::Information, "backup-result", backup.join(QLatin1Char('\n'))},
        };
        int shown = 0;
        for (const auto &[kind, name, message] : kinds) {
            // ShowDlg returns while the dialog is still up, which lets the loop draw it and close
            // it without an answer.
            dialog->ShowDlg(kind, message);
            // These two kinds get a progress value, set once the dialog is shown.
            if (kind == DlgKind::ProgressMessage || kind == DlgKind::CancellableDownload)
                dialog->setProgress(40);
            ++shown;
            // `shown` counts from 1: the first picture is dialog-01-progress and the tenth
            // dialog-10-backup-result.
            save(QStringLiteral("dialog-%1-%2")
                     .arg(shown, 2, 10, QLatin1Char('0'))
                     .arg(QLatin1String(name)));
            dialog->HideDlg();
        }
    }

    void panels()
    {
        auto *progress = find<ProgressOverlay>(QStringLiteral("ProgressLayout"));
        progress->ShowProgress(3, 12, 25);
        save(QStringLiteral("progress-running"));
        // The same overlay moves from running to finished without being hidden in between.
        progress->ShowFinished();
        save(QStringLiteral("progress-finished"));
        progress->HideProgress();

        auto *autogen = find<AutogenPanel>(QStringLiteral("AutogenLayout"));
        autogen->ask();
        save(QStringLiteral("autogen"));
        autogen->hide();

        goTo(int(PageIndex::Source));
        // Opened directly, since a click on the CD button would find the disc image and go to the
        // CD page instead.
        find<NoDiscNotice>(QStringLiteral("NoCDDlgLayout"))->showNotice();
        save(QStringLiteral("no-disc-notice"));
        find(QStringLiteral("NoCDDlgLayout"))->hide();

        goTo(int(PageIndex::Paging));
        auto *folder = find<SelDirPanel>(QStringLiteral("SelDirLayout"));
        // `ask` returns only once the panel is answered, so the picture and the cancelling click
        // are queued first and run in the event loop that `ask` keeps going.
        QTimer::singleShot(0, [this, folder] {
            save(QStringLiteral("source-folder"));
            QTest::mouseClick(folder->findChild<QWidget *>(QStringLiteral("SelDirCancelBtn")),
                              Qt::LeftButton);
        });
        folder->ask(text("英語 第二冊", "English Book 2"),
                    {QStringLiteral("Unit 1.mp3"), QStringLiteral("Unit 2.mp3"),
                     QStringLiteral("songs/Unit 3 Song.mp3"), QStringLiteral("Unit 4.mp3")});
    }

    void pagingDialogs()
    {
        goTo(int(PageIndex::Paging));
        const QStringList books{text("英語 第一冊", "English Book 1"),
                                text("英語 第二冊 習作", "English Book 2 Workbook")};
        // These dialogs are found by type alone. Their `open` does not wait for an answer, so each
        // is drawn and hidden in turn.
        auto *isbn = m_form.findChild<IsbnCfmDialog *>();
        isbn->open(books);
        save(QStringLiteral("paging-isbn-confirm"));
        isbn->hide();
        auto *type = m_form.findChild<PagingTypeDialog *>();
        type->open(true);
        save(QStringLiteral("paging-type"));
        type->hide();
        auto *select = m_form.findChild<SelBookDialog *>();
        select->open(books);
        save(QStringLiteral("paging-select-books"));
        select->hide();
        auto *disc = m_form.findChild<DiscBookDialog *>();
        // This dialog may be missing from the form, and the picture is then left out.
        if (disc) {
            goTo(int(PageIndex::Source));
            // The values are matched to the fields of DiscBook by position, so a change in the
            // order of its fields must be repeated here.
            DiscBook first{
                {}, QStringLiteral("9789860000001"), books.at(0), {}, QStringLiteral("1"), 2};
            DiscBook second{
                {}, QStringLiteral("9789860000002"), books.at(1), books.at(0), QStringLiteral("2"),
                14};
            disc->open({first, second});
            save(QStringLiteral("disc-books"));
            disc->hide();
        }
    }

    void logWindows()
    {
        // The logs go where the form's state says backups are kept, and the log window is pointed
        // at the same folder below.
        const QString backup = m_form.state().Folders.BackupDir;
        // Written before SetPath and SetMode, so the rows are there whenever the window reads
        // them. The first row leaves one column empty.
        TestPens::WriteFile(backup + QStringLiteral("/QupoTransLog.csv"),
                            "2026/12/15 13:39:07,第一課 Hello.mp3,單色貼紙,,201,\n"
                            "2026/12/15 13:39:12,Colors and Shapes,四色貼紙,B,17,\n");
        TestPens::WriteFile(backup + QStringLiteral("/QupoPageLog.csv"),
                            "2026/12/15 14:02:45,英語 第二冊,四色貼紙,12,SB0012,1~48\n");
        for (const auto &[kind, name] : {std::pair{HistoryLog::Transfer, "transfers"},
                                         std::pair{HistoryLog::Paging, "paging"}}) {
            m_logForm.SetPath(backup);
            m_logForm.SetMode(kind);
            m_logForm.show();
            // The log window is a top-level window of its own, so it is passed in; save would
            // otherwise draw the view.
            save(QStringLiteral("log-window-%1").arg(QLatin1String(name)), &m_logForm);
            m_logForm.hide();
        }
    }

    // The tour borrows the form, the view and the log window. All three must outlive it.
    TMainForm &m_form;
    QWidget &m_view;
    TLogForm &m_logForm;
    QString m_folder;
    bool m_english;
    QStackedWidget *m_tabs;
};

} // namespace

// Returns 2 without a folder, 1 when the window does not appear or the splash stays up, and 0
// after the whole tour.
int main(int argc, char *argv[])
{
    // Comes before the argument check because QApplication takes its own options, such as
    // -platform, out of argc and argv. What is left starts with the folder.
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: qupo-screenshots FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Keep the user's real settings and backup folder out of the tour.
    QTemporaryDir home;
    // The environment is prepared before the form is built. `home` is also declared before the
    // form, so its files outlive it.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    // A pen with a firmware version and an audio CD image, and no update server.
    qputenv("QUPO_SERVER", "https://127.0.0.1:9");
    qputenv("QUPO_MOUNT_TABLE", (home.path() + QStringLiteral("/mountinfo")).toLocal8Bit());
    const QString pen = TestPens::MakePen(home.path() + QStringLiteral("/pen"));
    // MakePen's result is joined to MEMO without a slash, so it has to end in one.
    TestPens::WriteFile(pen + QStringLiteral("MEMO/00000.memo"),
                        QByteArray::fromHex("020000000000010003000200000000000500"));
    qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit());
    // Four tracks, the third without a title, so that the track table also shows an unnamed one.
    const QString cue =
        MakeAudioCdImage(home.path() + QStringLiteral("/disc"), {185, 242, 96, 201},
                         {QStringLiteral("Hello Song"), QStringLiteral("Twinkle Twinkle"),
                          QString(), QStringLiteral("Colors and Shapes")});
    qputenv("QUPO_CD_DRIVE", cue.toLocal8Bit());
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
    Theme::Apply();

    // One form and one log window serve all scales and languages; only the scaled view is made
    // anew for each scale.
    TMainForm form;
    TLogForm logForm;
    form.setLogForm(&logForm);
    for (const double scale : {0.875, 1.0, 1.25}) {
        ScaledWindow view(&form, scale);
        view.show();
        form.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return 1;
        auto *splash = form.findChild<QWidget *>(QStringLiteral("SplashLayout"));
        // The splash would cover the first page. The wait lasts at most five seconds and then
        // gives up the tour.
        if (!QTest::qWaitFor([splash] { return splash->isHidden(); }, 5000))
            return 1;
        // The language is switched while the form lives, so three scales in two languages make six
        // tours of the same window.
        for (const bool english : {false, true}) {
            ApplyUiLanguage(english ? UiLanguage::English : UiLanguage::TraditionalChinese);
            // Three decimals give the folders 0.875, 1.000 and 1.250. The texts are filled in by
            // one `arg` call, so a percent sign in FOLDER is not taken for a placeholder.
            const QString where = QStringLiteral("%1/%2/%3")
                                      .arg(folder, QString::number(scale, 'f', 3),
                                           english ? QStringLiteral("en") : QStringLiteral("zh"));
            Tour(form, view, logForm, where, english).run();
        }
        view.hide();
    }
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
    return 0;
}
