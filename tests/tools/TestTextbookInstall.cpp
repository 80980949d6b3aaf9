/*
 * Runs TextbookInstall against a local UpdateServer and two throwaway pen folders. A row is a line
 * of the form title-->address, with further addresses joined by "+". install() turns lines into
 * rows, runs one job and keeps its message, the last status of each row and the installed paths;
 * the tests compare these with the files on the pens, the dialogs and the requests the server saw.
 * The server is started once for all tests, while init() renews the pens and clears the recorded
 * state before each one.
 */
#include "online/HttpClient.h"
#include "online/UpdateServer.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"
#include "tools/BookList.h"
#include "tools/TextbookInstall.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class TestTextbookInstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void pairAndTrailingPlusOnTwoPens();
    void failedRowsAreListed();
    void cancelInDownloadDialog();
    void cancelledPenWaitSkipsTheRow();
    void failedCopyEndsTheInstall();
    void onlyAudioAndNeverTheMarker();

private:
    // The name goes into the URL as it stands, so a test writes its escapes itself:
    // "..%2Fevil.gmp" stands for "../evil.gmp".
    QString address(const QString &name) const { return m_server.url() + "/QUPO/books/" + name; }
    TextbookInstall::Outcome install(const QStringList &lines);
    int gets(const QString &name) const;

    UpdateServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedInteraction m_ui;
    QStringList m_pens;
    QList<QStringList> m_findResults;
    QMap<int, QString> m_status;
    QStringList m_installed;
    QString m_message;
};

void TestTextbookInstall::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    // Each small file repeats its own name 50 times, so a mix-up of files shows in the contents.
    // Files served here or in a test are not taken down again by this class.
    for (const char *name : {"a.gmp", "b.gmp", "c.gmp"})
        QVERIFY(
            m_server.serve(QStringLiteral("/QUPO/books/") + name, QByteArray(name).repeated(50)));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/books/big.gmp"), QByteArray(400 * 1024, 'x')));
    // Slow and 400 KiB long, so that the transfer is still running when cancelInDownloadDialog()
    // cancels it.
    m_server.setMode(QStringLiteral("/QUPO/books/big.gmp"),
                     QJsonObject{{"mode", "slow"}, {"delay", 0.02}});
}

void TestTextbookInstall::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(m_dir->filePath(QStringLiteral("download")));
    m_pens = {TestPens::MakePen(m_dir->filePath(QStringLiteral("pen1"))),
              TestPens::MakePen(m_dir->filePath(QStringLiteral("pen2")))};
    m_ui.dialogs.clear();
    m_ui.answers.clear();
    m_ui.dialogVisible = false;
    m_ui.jobEnds.clear();
    m_findResults.clear();
    m_status.clear();
    m_installed.clear();
    // gets() counts from here on, so downloads of an earlier test do not show up in a later count.
    m_server.clearRequests();
}

TextbookInstall::Outcome TestTextbookInstall::install(const QStringList &lines)
{
    HttpClient http(m_dir->filePath(QStringLiteral("download/")), &m_ui);
    TextbookInstall job(m_ui, http);
    job.findPens = [this] { return m_findResults.isEmpty() ? m_pens : m_findResults.takeFirst(); };
    job.backupFolder = m_dir->filePath(QStringLiteral("backup"));
    connect(&job, &TextbookInstall::rowStatusChanged, this,
            [this](int row, const QString &status) { m_status[row] = status; });
    connect(&job, &TextbookInstall::fileInstalled, this,
            [this](const QString &path) { m_installed << path; });
    QList<TextbookInstall::Row> rows;
    // The row number is the line's index, so m_status.value(i) belongs to lines.at(i).
    for (int i = 0; i < lines.size(); ++i)
        rows.append({i, lines.at(i)});
    const TextbookInstall::Outcome outcome = job.run(rows);
    m_message = job.message();
    return outcome;
}

int TestTextbookInstall::gets(const QString &name) const
{
    int count = 0;
    // The '?' ends the file name and keeps longer names with the same beginning from counting. It
    // relies on the client adding a query to the address.
    for (const QString &request : m_server.requests())
        count += request.startsWith(QStringLiteral("GET /QUPO/books/") + name + '?');
    return count;
}

void TestTextbookInstall::pairAndTrailingPlusOnTwoPens()
{
    // The list as the server sends it: a pair, a trailing "+", a line without "-->".
    const QByteArray list = ("國語 -->  " + address("a.gmp") + " + " + address("b.gmp") +
                             "\r\n英語-->" + address("c.gmp") + "+\r\n只是說明\n")
                                .toUtf8();
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/gmp.list"), list));
    // Without an interaction, the fetch of the list cannot add a dialog to the downloads counted
    // below.
    HttpClient http(m_dir->filePath(QStringLiteral("download/")), nullptr);
    const QStringList lines = BookList::Lines(http.HttpGet(m_server.url() + "/QUPO/gmp.list"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(BookList::Title(lines.at(2)), QStringLiteral("只是說明"));

    QCOMPARE(install(lines.mid(0, 2)), TextbookInstall::Outcome::Completed);
    QStringList expected;
    // The order is file by file, each to both pens before the next: a.gmp on the first pen, a.gmp
    // on the second, then b.gmp. Nothing under the backup folder is reported.
    for (const char *name : {"a.gmp", "b.gmp", "c.gmp"}) {
        for (const QString &pen : std::as_const(m_pens)) {
            expected << pen + "BOOK/" + name;
            QCOMPARE(TestPens::ReadFile(pen + "BOOK/" + name), QByteArray(name).repeated(50));
        }
    }
    QCOMPARE(m_installed, expected);
    QCOMPARE(m_status.value(0), TextbookInstall::InstalledText());
    QCOMPARE(m_status.value(1), TextbookInstall::InstalledText());
    // Every download runs under the cancellable dialog.
    int downloads = 0;
    for (const auto &dialog : std::as_const(m_ui.dialogs))
        downloads += dialog.kind == Interaction::CancellableDownload;
    // One download per file, not per pen: three files make six copies.
    QCOMPARE(downloads, 3);
    QCOMPARE(m_ui.messages().last(), QStringLiteral("教材音檔安裝完成"));
    QVERIFY(!m_ui.dialogVisible);
    // Told done before the completion notice waits for the user.
    QCOMPARE(m_ui.jobEnds.size(), 1);
    QVERIFY(m_ui.jobEnds.at(0).end.kind == JobKind::TextbookInstall);
    QVERIFY(m_ui.jobEnds.at(0).end.result == JobResult::Completed);
    QCOMPARE(m_ui.jobEnds.at(0).dialogsBefore, m_ui.dialogs.size() - 1);
    // The backup folder gets its BOOK folder as the pens do.
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("backup/BOOK"))).isDir());
}

void TestTextbookInstall::failedRowsAreListed()
{
    // Rows 0 to 3 each fail in their own way: no arrow, a file the server does not have, an
    // escaped slash and an escaped line feed in the name. Row 4 must still be installed, because a
    // failed row does not end the job.
    const QStringList lines{
        QStringLiteral("沒有箭頭"),           "缺檔-->" + address("missing.gmp"),
        "逃脫-->" + address("..%2Fevil.gmp"), "控制字元-->" + address("a%0Ab.gmp"),
        "好的-->" + address("a.gmp"),
    };
    QCOMPARE(install(lines), TextbookInstall::Outcome::Incomplete);
    QVERIFY(!m_ui.messages().contains(QStringLiteral("教材音檔安裝完成")));
    QCOMPARE(m_ui.jobEnds.size(), 1);
    QVERIFY(m_ui.jobEnds.at(0).end.result == JobResult::Incomplete);
    QVERIFY(m_message.contains(QStringLiteral("沒有箭頭")));
    QVERIFY(m_message.contains(QStringLiteral("缺檔")));
    QVERIFY(m_message.contains(QStringLiteral("逃脫")));
    QVERIFY(m_message.contains(QStringLiteral("控制字元")));
    QVERIFY(!m_message.contains(QStringLiteral("好的")));
    QCOMPARE(m_status.value(4), TextbookInstall::InstalledText());
    for (int row = 0; row < 4; ++row)
        QVERIFY(!m_status.value(row).isEmpty() &&
                m_status.value(row) != TextbookInstall::InstalledText());
    // Nothing lands beside the BOOK folder.
    for (const QString &pen : std::as_const(m_pens)) {
        // BOOK/../evil.gmp would resolve to this path in the pen's root.
        QVERIFY(!QFile::exists(pen + "evil.gmp"));
        QCOMPARE(QDir(pen + "BOOK").entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"OPEN.GMP", "a.gmp"}));
    }
    QCOMPARE(gets(QStringLiteral("a.gmp")), 1);
}

void TestTextbookInstall::cancelInDownloadDialog()
{
    // The cancel ends only the download it hits: row 0 is given up and named in the message, and
    // the job goes on to install row 1.
    m_ui.cancelOnDownload = true;
    QCOMPARE(install({"大檔-->" + address("big.gmp"), "小檔-->" + address("c.gmp")}),
             TextbookInstall::Outcome::Incomplete);
    QVERIFY(m_status.value(0).contains(QStringLiteral("已取消下載")));
    QCOMPARE(m_status.value(1), TextbookInstall::InstalledText());
    for (const QString &pen : std::as_const(m_pens)) {
        QVERIFY(!QFile::exists(pen + "BOOK/big.gmp"));
        QVERIFY(QFile::exists(pen + "BOOK/c.gmp"));
    }
    QVERIFY(m_message.contains(QStringLiteral("大檔")));
}

void TestTextbookInstall::cancelledPenWaitSkipsTheRow()
{
    // A cancel at the question leaves the rest of that row and goes on with the
    // next row: b.gmp is not even downloaded, c.gmp is installed. A pen found at
    // a later ask is the shared pen-wait test's (TestJobPenWait).
    const QString missing = QStringLiteral("QUPO未接上！請接上QUPO後繼續");
    // The look for a.gmp takes the one empty result, and Right gives that row up. The look for
    // c.gmp finds the queue used up and gets both pens, so no second question comes.
    m_findResults = {{}};
    m_ui.answers = {Answer::Right};
    QCOMPARE(
        install({"t-->" + address("a.gmp") + "+" + address("b.gmp"), "u-->" + address("c.gmp")}),
        TextbookInstall::Outcome::Incomplete);
    QCOMPARE(gets(QStringLiteral("b.gmp")), 0);
    QCOMPARE(m_ui.messages().count(missing), 1);
    for (const QString &pen : std::as_const(m_pens)) {
        QVERIFY(!QFile::exists(pen + "BOOK/a.gmp"));
        QVERIFY(QFile::exists(pen + "BOOK/c.gmp"));
    }
    QVERIFY(m_status.value(0).contains(QStringLiteral("未接上點讀筆")));
    QCOMPARE(m_status.value(1), TextbookInstall::InstalledText());
    // The message lists failed rows by title, followed by a full-width colon; the installed row
    // "u" must not be among them.
    QVERIFY2(m_message.contains(QStringLiteral("t：")) &&
                 !m_message.contains(QStringLiteral("u：")),
             qPrintable(m_message));
}

void TestTextbookInstall::failedCopyEndsTheInstall()
{
    // A folder in the way of the file on the second pen.
    QVERIFY(QDir().mkpath(m_pens.at(1) + "BOOK/a.gmp"));
    // Unlike a failed download, a failed copy ends the whole job: b.gmp is never requested. The
    // same text has to reach message(), the last dialog and the job end.
    QCOMPARE(install({"t-->" + address("a.gmp"), "u-->" + address("b.gmp")}),
             TextbookInstall::Outcome::CopyFailed);
    QVERIFY2(m_message.contains(m_pens.at(1) + "BOOK/a.gmp"), qPrintable(m_message));
    QCOMPARE(m_ui.messages().last(), m_message);
    QVERIFY(!m_ui.dialogVisible);
    QCOMPARE(gets(QStringLiteral("b.gmp")), 0);
    QCOMPARE(m_ui.jobEnds.size(), 1);
    QVERIFY(m_ui.jobEnds.at(0).end.result == JobResult::Failed);
    QCOMPARE(m_ui.jobEnds.at(0).end.message, m_message);
}

void TestTextbookInstall::onlyAudioAndNeverTheMarker()
{
    // The longest name a folder takes: 255 bytes.
    const QString longName = QString(251, QLatin1Char('x')) + QStringLiteral(".gmp");
    // The content is plain words, and the .gmp name lets it pass; similar text is refused below as
    // notes.txt.
    QVERIFY(m_server.serve("/QUPO/books/" + longName, "textbook audio"));
    // HTML is refused whatever the extension says, in page.gmp even behind a byte order mark and
    // white space.
    QVERIFY(m_server.serve("/QUPO/books/err.mp3", "<html><body>Service unavailable</body></html>"));
    QVERIFY(m_server.serve("/QUPO/books/page.gmp", "\xEF\xBB\xBF\n  <!DOCTYPE html><html></html>"));
    QVERIFY(m_server.serve("/QUPO/books/OPEN.GMP", "not the marker"));
    // FAT ignores case in names, so on a pen this would replace OPEN.GMP.
    QVERIFY(m_server.serve("/QUPO/books/open.gmp", "not the marker"));
    // FAT drops the trailing dot: on a pen this is the marker itself.
    QVERIFY(m_server.serve("/QUPO/books/OPEN.GMP.", "not the marker"));
    // %3A stands for a colon, which a FAT file name cannot hold.
    QVERIFY(m_server.serve("/QUPO/books/a%3Ab.gmp", "textbook audio"));
    QVERIFY(m_server.serve("/QUPO/books/notes.txt", "plain words"));
    // With no extension to go by, the ID3 tag at the start makes this one audio.
    QVERIFY(m_server.serve("/QUPO/books/tone", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00")));
    QCOMPARE(install({"長-->" + address(longName), "錯誤頁-->" + address("err.mp3"),
                      "網頁-->" + address("page.gmp"), "標記-->" + address("OPEN.GMP"),
                      "小寫-->" + address("open.gmp"), "句點-->" + address("OPEN.GMP."),
                      "冒號-->" + address("a%3Ab.gmp"), "文字-->" + address("notes.txt"),
                      "無副檔名-->" + address("tone")}),
             TextbookInstall::Outcome::Incomplete);
    QCOMPARE(m_status.value(0), TextbookInstall::InstalledText());
    // These follow the row order: row 5 is OPEN.GMP with a trailing dot, row 6 the name with the
    // colon and row 7 notes.txt.
    const QStringList refusals{"是點讀筆的標記檔", "無法存到點讀筆", "不是音檔"};
    for (int row = 5; row < 8; ++row)
        QVERIFY2(m_status.value(row).contains(refusals.at(row - 5)),
                 qPrintable(m_status.value(row)));
    QCOMPARE(m_status.value(8), TextbookInstall::InstalledText());
    for (const char *name : {"err.mp3", "page.gmp", "OPEN.GMP", "open.gmp"})
        QVERIFY2(m_message.contains(QLatin1String(name)), qPrintable(m_message));
    for (const QString &pen : std::as_const(m_pens)) {
        QCOMPARE(TestPens::ReadFile(pen + "BOOK/" + longName), QByteArray("textbook audio"));
        // Only rows 0 and 8 reached the pens. The sort by name puts capitals first, hence OPEN.GMP
        // before tone.
        QCOMPARE(QDir(pen + "BOOK").entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"OPEN.GMP", "tone", longName}));
        // The marker keeps the content the pen was made with; rows 3 to 5 must not have replaced
        // it.
        QCOMPARE(TestPens::ReadFile(pen + "BOOK/OPEN.GMP"), QByteArray("GMP"));
    }
}

QTEST_GUILESS_MAIN(TestTextbookInstall)
#include "TestTextbookInstall.moc"
