// The real file and folder choosers, answered by clicking as a user would: they
// speak the interface language and open where the user last picked files.
#include "app/LastFolder.h"
#include "app/QtTranslations.h"
#include "app/Settings.h"
#include "transfer/AudioFilePick.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Runs `answer` on the modal dialog that `open` shows, then returns what `open` returned.
template <typename Result>
Result WithModal(const std::function<Result()> &open, const std::function<void(QDialog *)> &answer)
{
    // `open` blocks until its dialog closes, so the answer is queued first. The timer fires inside
    // the dialog's own event loop, and `answer` must close the dialog or `open` does not return.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Reports the failure from inside the timer, where returning cannot end the test
            // function itself.
            QTest::qFail("no dialog was opened", __FILE__, __LINE__);
            return;
        }
        answer(dialog);
    });
    return open();
}

// These labels carry the object names of Qt's own dialog. A missing one gives a text such as "(no
// lookInLabel)", so the comparison that follows fails and names it.
QString Text(const QWidget *dialog, const char *name)
{
    if (const auto *label = dialog->findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    return QStringLiteral("(no %1)").arg(QLatin1String(name));
}

// Texts keep their mnemonic, as in "&Open". The order is the button box's own and differs between
// platforms, so callers sort before comparing.
QStringList ButtonTexts(const QWidget *dialog)
{
    QStringList texts;
    for (const QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
        texts << button->text();
    return texts;
}

} // namespace

// All tests share one temporary home with a Music folder, while each starts without a settings
// file and in Chinese. A test that removes the folder or changes the language has to undo it for
// those that follow.
class TestFileDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void speaksTheInterfaceLanguage_data();
    void speaksTheInterfaceLanguage();
    void opensInMusicFolderFirst();
    void remembersLastFolderAcrossRestart();
    void forgottenFolderFallsBack();
    void cancelKeepsTheRememberedFolder();
    void audioChooserOffersAllAudioFirst_data();
    void audioChooserOffersAllAudioFirst();
    void folderChooserOpensWhereTheUserLastPicked();

private:
    QString music() const { return m_home->filePath(QStringLiteral("Music")); }
    QString pickFile(const QString &file, QString *startFolder);

    // Made in initTestCase and deleted with the test object, which also removes the folder from
    // disk.
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestFileDialogs::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    // Set before any chooser opens, so that home and its Music folder resolve inside the temporary
    // home.
    qputenv("HOME", m_home->path().toLocal8Bit());
    // QStandardPaths reads custom folder names from user-dirs.dirs under this path. With no such
    // file there, the music location is HOME/Music, the folder that music() names.
    qputenv("XDG_CONFIG_HOME", m_home->filePath(QStringLiteral("config")).toLocal8Bit());
    QVERIFY(QDir().mkpath(music()));
}

void TestFileDialogs::init()
{
    SetSettingsFile(m_home->filePath(QStringLiteral("settings/qupo.ini")));
    // Forgets the folder remembered by the test before. A missing file is fine, so the result is
    // not checked.
    QFile::remove(SettingsFile());
    QVERIFY(LoadQtTranslations(UiLanguage::TraditionalChinese));
}

void TestFileDialogs::cleanupTestCase()
{
    // The temporary home is deleted soon after this, so the settings stop pointing into it first.
    SetSettingsFile({});
}

// Picks `file` (an empty name cancels) in the audio-file chooser; reports the folder
// the chooser opened in.
QString TestFileDialogs::pickFile(const QString &file, QString *startFolder)
{
    // Opens the real chooser and lets the second function act as the user. A cancelled chooser
    // returns an empty list, which value(0) turns into an empty name.
    return WithModal<QStringList>(
               [] {
                   return FileDialogs::OpenFiles(nullptr, QStringLiteral("選擇音檔"),
                                                 QStringLiteral("Audio (*.mp3 *.wav)"));
               },
               [file, startFolder](QDialog *dialog) {
                   auto *chooser = qobject_cast<QFileDialog *>(dialog);
                   *startFolder = chooser->directory().absolutePath();
                   if (file.isEmpty()) {
                       chooser->reject();
                       return;
                   }
                   chooser->selectFile(file);
                   // QFileDialog::accept is protected, so the call goes through the QDialog
                   // pointer; being virtual, it still ends in the chooser's version.
                   dialog->accept(); // the chooser's own accept, as its Open button
               })
        .value(0);
}

// Each row lists the words expected in three dialogs: the file chooser, the folder chooser and a
// message box.
void TestFileDialogs::speaksTheInterfaceLanguage_data()
{
    QTest::addColumn<UiLanguage>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<QStringList>("fileButtons");
    QTest::addColumn<QString>("folderLabel");
    QTest::addColumn<QStringList>("boxButtons");
    // The Chinese Open button carries its mnemonic in brackets, and the ampersand is part of the
    // text compared.
    QTest::newRow("traditional chinese")
        << UiLanguage::TraditionalChinese << QStringLiteral("尋找於：")
        << QStringLiteral("檔案型態：")
        << QStringList{QStringLiteral("開啟(&O)"), QStringLiteral("取消")}
        << QStringLiteral("目錄：") << QStringList{QStringLiteral("確定"), QStringLiteral("取消")};
    QTest::newRow("english") << UiLanguage::English << QStringLiteral("Look in:")
                             << QStringLiteral("Files of type:")
                             << QStringList{QStringLiteral("&Open"), QStringLiteral("Cancel")}
                             << QStringLiteral("Directory:")
                             << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")};
}

// Opens the three dialogs one after another and collects their words in `seen`, which is emptied
// in between. The checks come after each dialog has closed.
void TestFileDialogs::speaksTheInterfaceLanguage()
{
    QFETCH(UiLanguage, language);
    QFETCH(QString, lookIn);
    QFETCH(QString, fileType);
    QFETCH(QStringList, fileButtons);
    QFETCH(QString, folderLabel);
    QFETCH(QStringList, boxButtons);
    QVERIFY(LoadQtTranslations(language));

    QStringList seen;
    // `seen` can be captured by reference because WithModal returns only after the answer has run.
    WithModal<QStringList>(
        [] { return FileDialogs::OpenFiles(nullptr, QStringLiteral("選擇音檔"), {}); },
        [&](QDialog *dialog) {
            // The two labels go first and the buttons after them; the split at position 2 below
            // depends on this.
            seen << Text(dialog, "lookInLabel") << Text(dialog, "fileTypeLabel")
                 << ButtonTexts(dialog);
            dialog->reject();
        });
    // Both button lists are sorted, so the platform's button order does not matter. The labels are
    // compared in the order they were read.
    fileButtons.sort();
    const QStringList labels = seen.mid(0, 2);
    QStringList buttons = seen.mid(2);
    buttons.sort();
    QCOMPARE(labels, QStringList({lookIn, fileType}));
    QCOMPARE(buttons, fileButtons);

    seen.clear();
    WithModal<QString>(
        [] {
            return FileDialogs::ChooseFolder(nullptr, QStringLiteral("請選擇要用來備份的目錄"), {});
        },
        [&](QDialog *dialog) {
            // Choosing folders changes the label beside the name field, so here it must read as a
            // directory label.
            seen << Text(dialog, "fileNameLabel");
            dialog->reject();
        });
    QCOMPARE(seen, QStringList{folderLabel});

    seen.clear();
    // A message box takes its button words from Qt's translations as well. Its StandardButton
    // result converts to the int that WithModal is asked for.
    WithModal<int>(
        [] {
            return QMessageBox::information(nullptr, QStringLiteral("QUPO"), QStringLiteral("!"),
                                            QMessageBox::Ok | QMessageBox::Cancel);
        },
        [&](QDialog *dialog) {
            seen << ButtonTexts(dialog);
            dialog->reject();
        });
    seen.sort();
    boxButtons.sort();
    QCOMPARE(seen, boxButtons);
}

// With no settings file, nothing is remembered and the Music folder is the start.
void TestFileDialogs::opensInMusicFolderFirst()
{
    QString start;
    QVERIFY(pickFile({}, &start).isEmpty());
    QCOMPARE(start, music());
}

void TestFileDialogs::remembersLastFolderAcrossRestart()
{
    // Chinese characters and a space in the path check that it survives being written to the
    // settings file and read back.
    const QString lessons = m_home->filePath(QStringLiteral("教材/第一冊 Unit 1"));
    QVERIFY(QDir().mkpath(lessons));
    // The file has to exist, since the chooser accepts only existing files when opening.
    QFile song(lessons + QStringLiteral("/第一課.mp3"));
    QVERIFY(song.open(QIODevice::WriteOnly));
    song.close();

    QString start;
    QCOMPARE(pickFile(song.fileName(), &start), song.fileName());
    // Picking changes the start of the next chooser; this first one still opened in Music.
    QCOMPARE(start, music());

    // A later run reads the folder from the settings file it was written to.
    QCOMPARE(QSettings(SettingsFile(), QSettings::IniFormat).value("dialogs/lastFolder").toString(),
             lessons);
    // Cancelled this time, as only the folder it opens in matters.
    QCOMPARE(pickFile({}, &start), QString());
    QCOMPARE(start, lessons);
}

// Removes one candidate after another to see the next take over: the remembered folder, then
// Music, then home.
void TestFileDialogs::forgottenFolderFallsBack()
{
    const QString gone = m_home->filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(gone));
    // Takes a file path and remembers its folder. The file a.mp3 is never created; only the folder
    // has to exist.
    RememberFileDialogFolder(gone + QStringLiteral("/a.mp3"));
    QCOMPARE(FileDialogStartFolder(), gone);
    QVERIFY(QDir(gone).removeRecursively());
    QCOMPARE(FileDialogStartFolder(), music());
    QVERIFY(QDir(music()).removeRecursively());
    QCOMPARE(FileDialogStartFolder(), QDir::homePath());
    // The home is shared, so the Music folder is put back for the tests that run later.
    QVERIFY(QDir().mkpath(music()));
}

// Opens in the remembered folder and cancels. The second check asks for the start folder again, so
// a cancel that overwrote it would show.
void TestFileDialogs::cancelKeepsTheRememberedFolder()
{
    const QString kept = m_home->filePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkpath(kept));
    RememberFileDialogFolder(kept + QStringLiteral("/a.wav"));
    QString start;
    QVERIFY(pickFile({}, &start).isEmpty());
    QCOMPARE(start, kept);
    QCOMPARE(FileDialogStartFolder(), kept);
}

// Only the combined entry is given per language; the test expects the entries for single types to
// read the same in both.
void TestFileDialogs::audioChooserOffersAllAudioFirst_data()
{
    QTest::addColumn<UiLanguage>("language");
    QTest::addColumn<QString>("allAudio");
    QTest::newRow("traditional chinese")
        << UiLanguage::TraditionalChinese << QStringLiteral("所有音檔 (*.mp3 *.aac *.m4a *.wav)");
    QTest::newRow("english") << UiLanguage::English
                             << QStringLiteral("All audio files (*.mp3 *.aac *.m4a *.wav)");
}

// The chooser lists every audio type at once, keeps one entry per type, and shows
// its size, type and date columns whole.
void TestFileDialogs::audioChooserOffersAllAudioFirst()
{
    QFETCH(UiLanguage, language);
    QFETCH(QString, allAudio);
    QVERIFY(ApplyUiLanguage(language));
    QFile song(music() + QStringLiteral("/第一課 Hello.mp3"));
    // WriteOnly empties an existing file, so the second row rewrites the same song and the folder
    // still lists one entry.
    QVERIFY(song.open(QIODevice::WriteOnly));
    // 65000 bytes give the size column a text of some length to measure.
    QVERIFY(song.write(QByteArray(65000, 'x')) == 65000);
    song.close();

    QStringList filters;
    QStringList cut;
    WithModal<QStringList>(
        [] {
            return FileDialogs::OpenFiles(nullptr, QStringLiteral("選擇音檔"),
                                          AudioFilePick::Filter());
        },
        [&](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            filters = chooser->nameFilters();
            auto *list = chooser->findChild<QTreeView *>(QStringLiteral("treeView"));
            // The chooser's model reads the folder in the background, so the row count is awaited.
            // Exactly one row is expected, which means the other tests must leave nothing in
            // Music.
            QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
            // The room a cell's text has: the item's margins on both sides.
            const int margin =
                list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            // Starts at 1 because column 0 holds the file name, whose width is not under test.
            for (int column = 1; column < list->header()->count(); ++column) {
                const QModelIndex cell = list->model()->index(0, column, list->rootIndex());
                const int needed = list->fontMetrics().horizontalAdvance(cell.data().toString());
                // With a style margin of 2, `margin` is 3, and a text 60 pixels wide needs a
                // section of at least 66. Texts with less room are collected for the failure
                // message.
                if (list->header()->sectionSize(column) < needed + 2 * margin)
                    cut << cell.data().toString();
            }
            dialog->reject();
        });
    // Goes back to Chinese before the comparisons, because a failing one leaves the function at
    // once.
    QVERIFY(ApplyUiLanguage(UiLanguage::TraditionalChinese));
    QCOMPARE(filters.value(0), allAudio);
    QCOMPARE(filters.mid(1), QStringList({"MP3 files (*.mp3)", "AAC files (*.aac)",
                                          "M4A files (*.m4a)", "WAV files (*.wav)"}));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

// A folder chooser without a folder of its own opens where the user last picked, and
// the folder chosen there is where the next chooser opens.
void TestFileDialogs::folderChooserOpensWhereTheUserLastPicked()
{
    const QString lessons = m_home->filePath(QStringLiteral("教材"));
    const QString book = lessons + QStringLiteral("/第二冊");
    QVERIFY(QDir().mkpath(book));
    RememberFileDialogFolder(lessons + QStringLiteral("/a.mp3"));

    QString start;
    const QString chosen = WithModal<QString>(
        [] { return FileDialogs::ChooseFolder(nullptr, QStringLiteral("請選擇"), {}); },
        [&](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            // Read before selectFile, as in pickFile, so that it is the opening folder and not the
            // chosen one.
            start = chooser->directory().absolutePath();
            chooser->selectFile(book);
            dialog->accept();
        });
    QCOMPARE(start, lessons);
    QCOMPARE(chosen, book);
    // For a folder the choice itself is remembered, not its parent; for a file it is the folder
    // that holds it.
    QCOMPARE(FileDialogStartFolder(), book);

    // A folder of its own still wins.
    WithModal<QString>(
        [this] { return FileDialogs::ChooseFolder(nullptr, QStringLiteral("請選擇"), music()); },
        [&](QDialog *dialog) {
            start = qobject_cast<QFileDialog *>(dialog)->directory().absolutePath();
            dialog->reject();
        });
    // The remembered folder is still `book` here, so Music can only come from the argument.
    QCOMPARE(start, music());
}

// Supplies a main with a QApplication, which the dialogs need. The moc file is included because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFileDialogs)
#include "TestFileDialogs.moc"
