#include "online/UpdateServer.h"
#include "support/TestPens.h"
#include "transfer/PenNaming.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// The tool pages in the window: typing rules, the write and install buttons.
class TestGuiTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void totalPlayPage();
    void cardPageRefusesSeventeen();
    void textbookPage();

private:
    template <typename T> T *child(TMainForm &form, const char *name)
    {
        T *widget = form.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    void type(TMainForm &form, const char *field, const QString &text);
    // Shows the window and waits for the home page, as a user would.
    void open(TMainForm &form, PageIndex index);
    int page(TMainForm &form)
    {
        return child<QStackedWidget>(form, "MainTabControl")->currentIndex();
    }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_pen;
    UpdateServer m_server;
};

void TestGuiTools::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    QStandardPaths::setTestModeEnabled(true);
}

void TestGuiTools::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("TMPDIR", m_home->path().toLocal8Bit());
    qputenv("QUPO_MOUNT_TABLE", m_home->filePath(QStringLiteral("mountinfo")).toLocal8Bit());
    m_pen = TestPens::MakePen(m_home->filePath(QStringLiteral("pen")));
    qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
}

void TestGuiTools::open(TMainForm &form, PageIndex index)
{
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(form, "SplashLayout")->isHidden(), 5000);
    form.goToPage(index);
}

void TestGuiTools::type(TMainForm &form, const char *field, const QString &text)
{
    auto *edit = child<QLineEdit>(form, field);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void TestGuiTools::totalPlayPage()
{
    TMainForm form;
    open(form, PageIndex::PlayEdit);
    auto *end = child<QLineEdit>(form, "PlayEdit1EndEdit");
    auto *endLabel = child<QLabel>(form, "PlayEdit1EndLabel");
    QVERIFY(!end->isEnabled());
    type(form, "PlayEdit1StartEdit", QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(form, "PlayEdit1StartEdit")->text(), QString());
    type(form, "PlayEdit1StartEdit", QStringLiteral("10"));
    QVERIFY(end->isEnabled());
    type(form, "PlayEdit1EndEdit", QStringLiteral("9"));
    QVERIFY(!endLabel->isHidden());
    QCOMPARE(endLabel->text(), QStringLiteral("終止號不得小於起始號"));
    type(form, "PlayEdit1NumEdit", QStringLiteral("469"));
    QVERIFY(!child<QLabel>(form, "PlayEdit1NumLabel")->isHidden());

    // The write button refuses while a label shows.
    QTest::mouseClick(child<QWidget>(form, "DoPlayEditBtn"), Qt::LeftButton);
    QVERIFY(child<QWidget>(form, "DlgLayout")->isHidden());
    QVERIFY(!QFile::exists(m_pen + "MEMO/00005.memo"));

    type(form, "PlayEdit1EndEdit", QStringLiteral("12"));
    QVERIFY(endLabel->isHidden());
    type(form, "PlayEdit1NumEdit", QStringLiteral("5"));
    MessageDialog::setNextAnswer(Answer::Centre); // "總播放編輯完成"
    QTest::mouseClick(child<QWidget>(form, "DoPlayEditBtn"), Qt::LeftButton);
    QString error;
    QCOMPARE(TestPens::ReadFile(m_pen + "MEMO/00005.memo"),
             PenNaming::EncodeCodeList({10, 11, 12}, &error));
    QCOMPARE(page(form), 10);
    QVERIFY(child<QWidget>(form, "DlgLayout")->isHidden());
    QVERIFY(child<QWidget>(form, "DoPlayEditBtn")->isEnabled());

    // Entering the page again clears it; column 3 shows its range.
    form.goToPage(PageIndex::PlayEdit);
    QCOMPARE(child<QLineEdit>(form, "PlayEdit1StartEdit")->text(), QString());
    type(form, "PlayEdit3StartEdit", QStringLiteral("100"));
    auto *musicLabel = child<QLabel>(form, "PlayEdit3StartLabel");
    QVERIFY(!musicLabel->isHidden());
    QCOMPARE(musicLabel->text(), QStringLiteral("範圍為 59501~59900 號"));
}

void TestGuiTools::cardPageRefusesSeventeen()
{
    TMainForm form;
    open(form, PageIndex::Card);
    type(form, "CardStartEdit", QStringLiteral("100"));
    type(form, "CardEndEdit", QStringLiteral("116"));
    type(form, "CardNumEdit", QStringLiteral("3"));
    QCOMPARE(child<QLabel>(form, "CardEndLabel")->text(),
             QStringLiteral("起始號到終止號不得超過 16 個"));
    QTest::mouseClick(child<QWidget>(form, "DoCardBtn"), Qt::LeftButton);
    QVERIFY(!QDir(m_pen + "MAGC").exists());
    type(form, "CardEndEdit", QStringLiteral("115"));
    MessageDialog::setNextAnswer(Answer::Centre);
    QTest::mouseClick(child<QWidget>(form, "DoCardBtn"), Qt::LeftButton);
    QCOMPARE(QDir(m_pen + "MAGC").entryList(QDir::Files).size(), 16);
    QCOMPARE(page(form), 10);
}

void TestGuiTools::textbookPage()
{
    const QString base = m_server.url() + "/QUPO/books/";
    QVERIFY(m_server.serve("/QUPO/gmp.list",
                           ("國語-->" + base + "a.gmp\n英語-->" + base + "b.gmp\n").toUtf8()));
    QVERIFY(m_server.serve("/QUPO/books/a.gmp", "AAAA"));
    QVERIFY(m_server.serve("/QUPO/books/b.gmp", "BBBB"));
    TMainForm form;
    open(form, PageIndex::Textbook);
    auto *grid = child<QTableWidget>(form, "TextbookGrid");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("英語"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("2"));

    // The check column's header ticks every row, then unticks them.
    QHeaderView *header = grid->horizontalHeader();
    const QPoint checkHeader(header->sectionPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    QCOMPARE(grid->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(grid->item(1, 0)->checkState(), Qt::Checked);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    QCOMPARE(grid->item(1, 0)->checkState(), Qt::Unchecked);

    grid->item(1, 0)->setCheckState(Qt::Checked);
    MessageDialog::setNextAnswer(Answer::Centre); // "教材音檔安裝完成"
    QTest::mouseClick(child<QWidget>(form, "DoTextbookBtn"), Qt::LeftButton);
    QCOMPARE(TestPens::ReadFile(m_pen + "BOOK/b.gmp"), QByteArray("BBBB"));
    QVERIFY(!QFile::exists(m_pen + "BOOK/a.gmp"));
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("已安裝"));
    QCOMPARE(page(form), 10);
    QVERIFY(child<QWidget>(form, "DoTextbookBtn")->isEnabled());
}

QTEST_MAIN(TestGuiTools)
#include "TestGuiTools.moc"
