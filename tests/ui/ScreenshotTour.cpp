// Writes a PNG of the window in each of its states into the folder given as the
// first argument; the pages again in English, named "en-...". Run by
// `make screenshots` under Xvfb.
#include "app/QtTranslations.h"
#include "support/CdImage.h"
#include "support/TestPens.h"
#include "ui/AutogenPanel.h"
#include "ui/FileDialogs.h"
#include "ui/LogForm.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/NoDiscNotice.h"
#include "ui/ProgressOverlay.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

void Save(TMainForm &form, const QString &folder, const QString &name)
{
    QTest::qWait(150);
    form.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    QTextStream(stdout) << name << ".png\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: qupo-screenshots FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Keep the user's real settings and backup folder out of the tour.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    // A pen with a firmware version and an audio CD image, and no update server.
    qputenv("QUPO_SERVER", "https://127.0.0.1:9");
    qputenv("QUPO_MOUNT_TABLE", (home.path() + QStringLiteral("/mountinfo")).toLocal8Bit());
    const QString pen = TestPens::MakePen(home.path() + QStringLiteral("/pen"));
    TestPens::WriteFile(pen + QStringLiteral("MEMO/00000.memo"),
                        QByteArray::fromHex("020000000000010003000200000000000500"));
    qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit());
    const QString cue =
        MakeAudioCdImage(home.path() + QStringLiteral("/disc"), {185, 242, 96, 201},
                         {QStringLiteral("Hello Song"), QStringLiteral("Twinkle Twinkle"),
                          QString(), QStringLiteral("Colors and Shapes")});
    qputenv("QUPO_CD_DRIVE", cue.toLocal8Bit());
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
    Theme::Apply();

    TMainForm form;
    TLogForm logForm;
    form.setLogForm(&logForm);
    form.show();
    Save(form, folder, QStringLiteral("00-splash"));
    auto *splash = form.findChild<QWidget *>(QStringLiteral("SplashLayout"));
    if (!QTest::qWaitFor([splash] { return splash->isHidden(); }, 5000))
        return 1;

    auto *tabs = form.findChild<QStackedWidget *>(QStringLiteral("MainTabControl"));
    // Every page, a listed CD and chosen files, in the language of the moment.
    const auto pages = [&](const QString &prefix) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == 4)
                MessageDialog::setNextAnswer(
                    Answer::Centre); // without a server the database update reports an error
            tabs->setCurrentIndex(i);
            Save(form, folder,
                 prefix + QStringLiteral("page-%1").arg(tabs->currentWidget()->objectName()));
        }
        tabs->setCurrentIndex(1);
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("CDBtn")), Qt::LeftButton);
        Save(form, folder, prefix + QStringLiteral("work-cd-tracks"));
        tabs->setCurrentIndex(1);
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MP3Btn")), Qt::LeftButton);
        FileDialogs::setNextFileNames({QStringLiteral("/music/第一課 Hello.mp3"),
                                       QStringLiteral("/music/第二課 Colors.m4a"),
                                       QStringLiteral("/music/第三課 Numbers.wav")});
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MP3SelBtn")), Qt::LeftButton);
        Save(form, folder, prefix + QStringLiteral("work-mp3-files"));
    };
    ApplyUiLanguage(UiLanguage::English);
    pages(QStringLiteral("en-"));
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
    pages({});

    // The pages at work: the sticker and layer menus, the open menu.
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MP3StkBtn")), Qt::LeftButton);
    Save(form, folder, QStringLiteral("work-mp3-sticker-menu"));
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("StkMenu2Btn")), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MP3LayerBtn")), Qt::LeftButton);
    Save(form, folder, QStringLiteral("work-mp3-layer-menu"));
    form.findChild<QWidget *>(QStringLiteral("LayerMenuLayout"))->hide();
    tabs->setCurrentIndex(0);
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MainMenuBtn")), Qt::LeftButton);
    Save(form, folder, QStringLiteral("work-menu"));
    form.findChild<QWidget *>(QStringLiteral("MainMenuPanel"))->hide();

    auto *dialog = form.findChild<MessageDialog *>(QStringLiteral("DlgLayout"));
    const QList<std::pair<DlgKind, QString>> kinds{
        {DlgKind::ProgressMessage, QStringLiteral("資料下載中...")},
        {DlgKind::NoBookNotice, {}},
        {DlgKind::PrepareStickersNotice, {}},
        {DlgKind::Information, QStringLiteral("QUPO未接上！")},
        {DlgKind::OkCancel, QStringLiteral("點讀筆中有相同編號的檔案。確定要覆蓋？")},
        {DlgKind::CancellableDownload, QStringLiteral("新版安裝程式下載中...")},
        {DlgKind::YesNoWithNote,
         QStringLiteral(
             "請確認點讀筆是否滿電？\r（若無法確定，請勿更新，電量不足更新會造成無法開機）")},
        {DlgKind::GoNowAskLater, QStringLiteral("點讀筆韌體有新版本，請到設定中更新")},
    };
    for (const auto &[kind, message] : kinds) {
        dialog->ShowDlg(kind, message);
        if (kind == DlgKind::ProgressMessage || kind == DlgKind::CancellableDownload)
            dialog->setProgress(40);
        Save(form, folder, QStringLiteral("dialog-kind-%1").arg(int(kind)));
        dialog->HideDlg();
        form.findChild<QWidget *>(QStringLiteral("MainLayout"))->setEnabled(true);
    }

    auto *progress = form.findChild<ProgressOverlay *>(QStringLiteral("ProgressLayout"));
    progress->ShowProgress(3, 12, 25);
    Save(form, folder, QStringLiteral("progress-running"));
    progress->ShowProgress(12, 12, 100);
    Save(form, folder, QStringLiteral("progress-finished"));
    progress->HideProgress();

    form.findChild<AutogenPanel *>(QStringLiteral("AutogenLayout"))->ask();
    Save(form, folder, QStringLiteral("autogen"));
    form.findChild<AutogenPanel *>(QStringLiteral("AutogenLayout"))->hide();

    tabs->setCurrentIndex(1);
    form.findChild<NoDiscNotice *>(QStringLiteral("NoCDDlgLayout"))->showNotice();
    Save(form, folder, QStringLiteral("no-disc-notice"));
    return 0;
}
