// Writes a PNG of the window in each of its states into the folder given as the
// first argument. Run by `make screenshots` under Xvfb.
#include "AutogenPanel.h"
#include "LogForm.h"
#include "MainForm.h"
#include "MessageDialog.h"
#include "NoDiscNotice.h"
#include "ProgressOverlay.h"
#include "Theme.h"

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
    for (int i = 0; i < tabs->count(); ++i) {
        if (i == 4)
            MessageDialog::setNextAnswer(
                0); // without a server the database update reports an error
        tabs->setCurrentIndex(i);
        Save(form, folder, QStringLiteral("page-%1").arg(tabs->currentWidget()->objectName()));
    }
    tabs->setCurrentIndex(0);

    auto *dialog = form.findChild<MessageDialog *>(QStringLiteral("DlgLayout"));
    const QList<std::pair<int, QString>> kinds{
        {2, QStringLiteral("資料下載中...")},
        {3, {}},
        {4, {}},
        {5, QStringLiteral("QUPO未接上！")},
        {6, QStringLiteral("點讀筆中有相同編號的檔案。確定要覆蓋？")},
        {7, QStringLiteral("新版安裝程式下載中...")},
        {8, QStringLiteral(
                "請確認點讀筆是否滿電？\r（若無法確定，請勿更新，電量不足更新會造成無法開機）")},
        {9, QStringLiteral("點讀筆韌體有新版本，請到設定中更新")},
    };
    for (const auto &[kind, message] : kinds) {
        dialog->ShowDlg(kind, message);
        if (kind == 2 || kind == 7)
            dialog->setProgress(40);
        Save(form, folder, QStringLiteral("dialog-kind-%1").arg(kind));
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
