/*
 * Runs ListWriteJob against two throwaway pen folders and checks what lands there, in the backup
 * folder and in the scripted dialogs. One test object serves all rows, so init() rebuilds the
 * folders and clears the recorded state before each of them. run() wires a fresh job to that
 * state: prepared discovery results go in, reported paths and the outcome come out. A test
 * therefore has to set its answers, discovery results and files on the pens before it calls run().
 */
#include "app/AppState.h"
#include "pen/PenNaming.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"
#include "tools/CodeLists.h"
#include "tools/ListWriteJob.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The expected bytes come from PenNaming's own encoder, so the tests pin which codes a list holds
// and in what order, not how the bytes are laid out.
QByteArray ListBytes(const QList<int> &codes)
{
    QString error;
    return PenNaming::EncodeCodeList(codes, &error);
}

} // namespace

Q_DECLARE_METATYPE(ListWriteJob::Request)

class TestListWriteJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void totalPlayOnTwoPens_data();
    void totalPlayOnTwoPens();
    void existingList_data();
    void existingList();
    void cancelledPenWaitSaysNothingMore();
    void failedCopyNamesPenAndFile();
    void cardRewrittenShorter();
    void numbersOutsideTheKindAreRefused_data();
    void numbersOutsideTheKindAreRefused();

private:
    ListWriteJob::Outcome run(const ListWriteJob::Request &request,
                              ListWriteJob::Existing existing = ListWriteJob::Existing::Ask);

    std::unique_ptr<QTemporaryDir> m_dir;
    AppState m_state;
    ScriptedInteraction m_ui;
    QStringList m_pens;
    QString m_work;
    // Paths in the order the job reports them. After a Failed outcome run() adds one entry with
    // the job's message, so the size counts files only when the job did not fail.
    QStringList m_written;
    QList<QStringList> m_findResults; // answers of pen discovery before m_pens
};

void TestListWriteJob::init()
{
    // Assigning the new folder deletes the previous one with its pens, so no list left by an
    // earlier row can raise an overwrite question.
    m_dir = std::make_unique<QTemporaryDir>();
    m_state = AppState();
    m_state.Folders.BackupDir = m_dir->filePath(QStringLiteral("backup"));
    m_state.Folders.AutoBackup = true;
    m_ui.dialogs.clear();
    m_ui.answers.clear();
    m_ui.hideDialogCalls = 0;
    m_ui.dialogVisible = false;
    // The returned roots end in a slash, which is why tests append "MEMO/..." to them directly.
    m_pens = {TestPens::MakePen(m_dir->filePath(QStringLiteral("pen1"))),
              TestPens::MakePen(m_dir->filePath(QStringLiteral("pen2")))};
    m_work = m_dir->filePath(QStringLiteral("work"));
    QDir().mkpath(m_work);
    m_written.clear();
    m_findResults.clear();
}

ListWriteJob::Outcome TestListWriteJob::run(const ListWriteJob::Request &request,
                                            ListWriteJob::Existing existing)
{
    ListWriteJob job(m_state.Folders, m_ui, m_work);
    job.existing = existing;
    // Each look takes one prepared result; once the queue is empty, further looks find both pens.
    // With one empty list queued, the first look finds no pen and a second would find two.
    job.findPens = [this] { return m_findResults.isEmpty() ? m_pens : m_findResults.takeFirst(); };
    connect(&job, &ListWriteJob::fileWritten, this,
            [this](const QString &path) { m_written << path; });
    const ListWriteJob::Outcome outcome = job.run(request);
    if (outcome == ListWriteJob::Outcome::Failed)
        m_written << QStringLiteral("message: ") + job.message();
    return outcome;
}

void TestListWriteJob::totalPlayOnTwoPens_data()
{
    QTest::addColumn<bool>("autoBackup");
    QTest::newRow("backup on") << true;
    QTest::newRow("backup off") << false;
}

void TestListWriteJob::totalPlayOnTwoPens()
{
    QFETCH(bool, autoBackup);
    m_state.Folders.AutoBackup = autoBackup;
    // A backup the user made earlier under the same number.
    const QString backupList = m_state.Folders.BackupDir + QStringLiteral("/MEMO/00005.memo");
    // Only the backup folder holds list 5, not the pens, and the exact message list below has no
    // question in it: a list in the backup is replaced without asking.
    QVERIFY(TestPens::WriteFile(backupList, "earlier backup"));

    QCOMPARE(run(ListWriteJob::TotalPlay(5, 1, {}, 10, 12)), ListWriteJob::Outcome::Completed);

    const QByteArray expected = ListBytes({10, 11, 12});
    for (const QString &pen : std::as_const(m_pens))
        QCOMPARE(TestPens::ReadFile(pen + QStringLiteral("MEMO/00005.memo")), expected);
    // One report per pen. The count is 2 with backup on as well, so the copy in the backup folder
    // is not reported.
    QCOMPARE(m_written.size(), 2);
    QCOMPARE(TestPens::ReadFile(backupList), autoBackup ? expected : QByteArray("earlier backup"));
    QVERIFY(QDir(m_work + QStringLiteral("/MEMO")).isEmpty());
    QCOMPARE(m_ui.messages(), (QStringList{"總播放號碼設定中... ", "總播放編輯完成"}));
    QCOMPARE(m_ui.dialogs.first().kind, Interaction::ProgressMessage);
    QCOMPARE(m_ui.dialogs.last().kind, Interaction::Information);
    QVERIFY(m_ui.hideDialogCalls >= 1);
}

void TestListWriteJob::existingList_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("questions");
    QTest::newRow("ask, cancel") << int(ListWriteJob::Existing::Ask) << QList<Answer>{Answer::Right}
                                 << false << 1;
    // Closing the question counts as a no: Centre must leave the old list in place just as Right
    // does.
    QTest::newRow("ask, closed unanswered")
        << int(ListWriteJob::Existing::Ask) << QList<Answer>{Answer::Centre} << false << 1;
    QTest::newRow("ask, ok") << int(ListWriteJob::Existing::Ask) << QList<Answer>{Answer::Left}
                             << true << 1;
    QTest::newRow("keep") << int(ListWriteJob::Existing::Keep) << QList<Answer>{} << false << 0;
    QTest::newRow("replace") << int(ListWriteJob::Existing::Replace) << QList<Answer>{} << true
                             << 0;
}

void TestListWriteJob::existingList()
{
    QFETCH(int, policy);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, replaced);
    QFETCH(int, questions);
    // Only the second pen has the list: the first has nothing written either way.
    QVERIFY(TestPens::WriteFile(m_pens.at(1) + QStringLiteral("MEMO/00007.memo"), "old"));
    m_ui.answers = answers;
    const ListWriteJob::Outcome outcome = run(
        ListWriteJob::TotalPlay(7, 2, QStringLiteral("AC"), 3, 4), ListWriteJob::Existing(policy));

    QCOMPARE(outcome,
             replaced ? ListWriteJob::Outcome::Completed : ListWriteJob::Outcome::Declined);
    const QString question =
        QStringLiteral("點讀筆中有相同的總播放號碼。您要以新的內容覆蓋舊的嗎？");
    QCOMPARE(m_ui.messages().count(question), questions);
    // A four-colour code is 20000 + (number - 1) * 4 + the layer's place, with A = 1 to D = 4.
    // Numbers 3 and 4 on layers A and C thus give 20009, 20011, 20013 and 20015.
    const QByteArray expected = ListBytes({20009, 20011, 20013, 20015});
    QCOMPARE(TestPens::ReadFile(m_pens.at(1) + QStringLiteral("MEMO/00007.memo")),
             replaced ? expected : QByteArray("old"));
    // The question is settled before the first write: after a decline even the pen without the
    // list gets nothing, and no backup is made.
    QCOMPARE(QFile::exists(m_pens.at(0) + QStringLiteral("MEMO/00007.memo")), replaced);
    QCOMPARE(QFile::exists(m_state.Folders.BackupDir + QStringLiteral("/MEMO/00007.memo")),
             replaced);
}

void TestListWriteJob::cancelledPenWaitSaysNothingMore()
{
    // A pen found at a later ask is the shared pen-wait test's (TestJobPenWait).
    m_findResults = {{}};
    // Discovery would find both pens at the next look, so a job that went on after this cancel
    // would leave 00009.memo on the first pen.
    m_ui.answers = {Answer::Right};
    QCOMPARE(run(ListWriteJob::TotalPlay(9, 3, {}, 59501, 59503)), ListWriteJob::Outcome::NoPen);
    QCOMPARE(m_ui.messages(), QStringList{QStringLiteral("QUPO未接上！請接上QUPO後繼續")});
    QVERIFY(!QFile::exists(m_pens.at(0) + QStringLiteral("MEMO/00009.memo")));
}

void TestListWriteJob::failedCopyNamesPenAndFile()
{
    // The second pen's MAGC is a file: no slot can be written there.
    QVERIFY(TestPens::WriteFile(m_pens.at(1) + QStringLiteral("MAGC"), "not a folder"));
    QCOMPARE(run(ListWriteJob::Card(1, 101, 103)), ListWriteJob::Outcome::Failed);
    QVERIFY(!m_ui.dialogVisible);
    const QString message = m_ui.messages().last();
    QCOMPARE(m_ui.dialogs.last().kind, Interaction::Information);
    QVERIFY2(message.contains(m_pens.at(1) + QStringLiteral("MAGC")), qPrintable(message));
    QVERIFY(!m_ui.messages().contains(QStringLiteral("雜誌卡號編輯完成")));
    // The first pen was written whole before the second failed.
    QCOMPARE(TestPens::ReadFile(m_pens.at(0) + QStringLiteral("MAGC/00003.magc")),
             ListBytes({103}));
}

void TestListWriteJob::cardRewrittenShorter()
{
    // Card n starts at slot (n - 1) * 16 + 1, so card 3 starts at 33 and the numbers 201 to 205 go
    // to slots 33 to 37.
    QCOMPARE(run(ListWriteJob::Card(3, 201, 205)), ListWriteJob::Outcome::Completed);
    QCOMPARE(m_ui.messages().last(), QStringLiteral("雜誌卡號編輯完成"));
    // Only the second run needs an answer: by now the pens hold card 3, and the default policy
    // asks before it overwrites.
    m_ui.answers = {Answer::Left};
    QCOMPARE(run(ListWriteJob::Card(3, 301, 302)), ListWriteJob::Outcome::Completed);
    QVERIFY(m_ui.messages().contains(
        QStringLiteral("點讀筆中有相同的雜誌卡卡號。您要以新的內容覆蓋舊的嗎？")));
    for (const QString &pen : std::as_const(m_pens)) {
        // The card's list is replaced as a whole and names just the two new codes, while slots 35
        // to 37 stay on the pen without being in it.
        QCOMPARE(TestPens::ReadFile(pen + QStringLiteral("MEMO/00490.memo")),
                 ListBytes({301, 302}));
        QCOMPARE(TestPens::ReadFile(pen + QStringLiteral("MAGC/00033.magc")), ListBytes({301}));
        QCOMPARE(TestPens::ReadFile(pen + QStringLiteral("MAGC/00034.magc")), ListBytes({302}));
        // Slots of the longer card stay.
        QCOMPARE(TestPens::ReadFile(pen + QStringLiteral("MAGC/00037.magc")), ListBytes({205}));
    }
}

void TestListWriteJob::numbersOutsideTheKindAreRefused_data()
{
    QTest::addColumn<ListWriteJob::Request>("request");
    QTest::addColumn<QString>("message"); // empty: written
    using J = ListWriteJob;
    // The bounds belong to the range: 20000 is still written, and a refusal names the offending
    // number together with the range of its kind.
    QTest::newRow("single colour up to 20000") << J::TotalPlay(1, 1, {}, 19990, 20000) << QString();
    QTest::newRow("single colour past 20000")
        << J::TotalPlay(1, 1, {}, 20000, 20050) << "終止號 20050 超出單色貼紙的範圍 1 ~ 20000";
    QTest::newRow("four colour past 10000")
        << J::TotalPlay(1, 2, "A", 9999, 10001) << "終止號 10001 超出四色貼紙的範圍 1 ~ 10000";
    QTest::newRow("music player below 59501")
        << J::TotalPlay(1, 3, {}, 59500, 59502) << "起始號 59500 超出隨身聽的範圍 59501 ~ 59900";
    QTest::newRow("start 0") << J::TotalPlay(1, 1, {}, 0, 3)
                             << "起始號 0 超出單色貼紙的範圍 1 ~ 20000";
    QTest::newRow("end below start") << J::TotalPlay(1, 1, {}, 12, 10) << "終止號不得小於起始號";
    // 19985 to 20000 is exactly 16 numbers, the longest card and the highest code at once.
    QTest::newRow("card up to 20000") << J::Card(2, 19985, 20000) << QString();
    QTest::newRow("card past 20000")
        << J::Card(2, 19999, 20001) << "終止號 20001 超出單色貼紙的範圍 1 ~ 20000";
    // A 17th number would land in the next card's first slot.
    QTest::newRow("card of 17 numbers") << J::Card(2, 1, 17) << "起始號到終止號不得超過 16 個";
}

void TestListWriteJob::numbersOutsideTheKindAreRefused()
{
    QFETCH(ListWriteJob::Request, request);
    QFETCH(QString, message);
    const ListWriteJob::Outcome outcome = run(request);
    if (message.isEmpty()) {
        QCOMPARE(outcome, ListWriteJob::Outcome::Completed);
        QCOMPARE(m_written.size(), 2 * request.files.size());
        return;
    }
    QCOMPARE(outcome, ListWriteJob::Outcome::Refused);
    QCOMPARE(m_ui.messages(), QStringList{message});
    // A refusal comes before any folder is touched: the pens hold only the marker file they were
    // made with, and no backup folder appears although AutoBackup is on.
    for (const QString &pen : std::as_const(m_pens))
        QCOMPARE(TestPens::FilesBelow(pen), QStringList{"BOOK/OPEN.GMP"});
    QVERIFY(!QFileInfo::exists(m_state.Folders.BackupDir));
}

QTEST_GUILESS_MAIN(TestListWriteJob)
#include "TestListWriteJob.moc"
