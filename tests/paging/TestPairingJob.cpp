/*
 * Runs the whole pairing on small label files in a temporary folder and checks the returned rows,
 * the prepared copies and the dialogs shown. A test adds books to the selection, puts their label
 * files in the database folder, then calls pair(), which builds a new job and hands it an
 * extraction that copies from that folder. Selection, folders and dialogs are members shared by
 * all tests, so init() resets them before each one. Within a test they carry over from one pair()
 * call to the next, which some tests rely on and others undo by clearing the dialogs.
 */
#include "app/CatalogueSelection.h"
#include "app/WorkingFolder.h"
#include "catalogue/BookSelection.h"
#include "catalogue/CatalogueRecord.h"
#include "paging/LabelFile.h"
#include "paging/PairingJob.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A label file of 24 bytes: words 0 and 1 and the tail are the pen's own and
// must come through unchanged.
QByteArray Label(int marker, int first, int count)
{
    QByteArray data(24, '\0');
    // The words are 16 bits, little-endian: the marker lies at bytes 4 and 5, the first code at 6
    // and 7 and the number of codes at 8 and 9.
    const quint16 words[] = {0xBEEF, 0x0102, quint16(marker), quint16(first), quint16(count)};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<quint16>(words[i], data.data() + 2 * i);
    // Each tail byte gets its own value, 0xAA at byte 10 up to 0xB7 at byte 23, so a byte that is
    // moved or overwritten shows in a comparison.
    for (int i = 10; i < data.size(); ++i)
        data[i] = char(0xA0 + i);
    return data;
}

// The index counts words, not bytes, and is not checked: the data must hold at least 2 * index + 2
// bytes.
int Word(const QByteArray &data, int index)
{
    return qFromLittleEndian<quint16>(data.constData() + 2 * index);
}

QString Record(const QString &number, const QString &title, const QString &type,
               const QString &printed)
{
    // The four-argument arg() replaces all places in one pass, so the number fills both of its
    // places and a percent sign in a title is not expanded again. Nothing is quoted, so a title
    // must not contain a comma.
    return QStringLiteral("%1,%2,套書,@97898600%1,@9789860000900,%3,%4,1,1~2,2,60,60,60")
        .arg(number, title, type, printed);
}

} // namespace

// Pairing on real label files: paging numbers and code names, the prepared copies
// byte for byte, the sticker numbering across a set, and the copies on the pens.
class TestPairingJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void stickerBook_data();
    void stickerBook();
    void printedCodeBookIsCopiedUnchanged();
    void missingSecondBookLeavesMakeDisabled();
    void userPickedLabelFile();
    void unusableLabelFileIsNamed();
    void stickersPastTheLastNumberAreRefused_data();
    void stickersPastTheLastNumberAreRefused();
    void pagingNumbersPast3000AreRefused_data();
    void pagingNumbersPast3000AreRefused();
    void stopsBeforePairing();

private:
    void addBook(const QString &number, const QString &title, const QString &type = "C",
                 const QString &printed = "N");
    void putInDatabase(const QString &number, const QByteArray &label);
    PairingJob::Result pair(const QString &start, const QString &single, const QString &four,
                            const QStringList &labPaths = {});
    QByteArray prepared(const QString &codeName) const;

    std::unique_ptr<QTemporaryDir> m_tmp;
    WorkingFolder m_work;
    CatalogueSelection m_selection;
    ScriptedInteraction m_ui;
    QString m_database; // label files by book number, as the archive would give them
    // Paths of the copies handed to the job, kept so that a test can check that the job deleted
    // them.
    QStringList m_extracted;
};

void TestPairingJob::init()
{
    // The order matters: the working folder is created inside this temporary folder, so the new
    // one has to exist first.
    m_tmp = std::make_unique<QTemporaryDir>();
    QString error;
    QVERIFY2(m_work.create(m_tmp->path(), &error), qPrintable(error));
    // The slash at the end is needed because file names are appended to this path directly.
    m_database = m_tmp->filePath(QStringLiteral("database/"));
    QDir().mkpath(m_database);
    m_selection = CatalogueSelection{};
    m_ui.dialogs.clear();
    m_extracted.clear();
}

void TestPairingJob::cleanup()
{
    // The working folder lies inside the temporary one, so it is removed while its parent still
    // exists.
    m_work.remove();
    m_tmp.reset();
}

void TestPairingJob::addBook(const QString &number, const QString &title, const QString &type,
                             const QString &printed)
{
    const QString line = Record(number, title, type, printed);
    AddBook(m_selection, SplitRecord(line), line);
}

void TestPairingJob::putInDatabase(const QString &number, const QByteArray &label)
{
    // A failing QVERIFY in a helper records the failure but returns from the helper alone; the
    // calling test goes on.
    QVERIFY(TestPens::WriteFile(m_database + number, label));
}

PairingJob::Result TestPairingJob::pair(const QString &start, const QString &single,
                                        const QString &four, const QStringList &labPaths)
{
    PairingJob job(m_selection, m_ui, m_work);
    job.extractBookLabs = [this](const QStringList &keys) {
        // A fresh temporary copy per book, as the extraction gives.
        QMap<QString, QString> found;
        for (const QString &key : keys) {
            const QString source = m_database + key;
            // A book without a file is left out of the map, which is how the job learns that its
            // label file is missing.
            if (!QFileInfo::exists(source))
                continue;
            const QString copy = m_work.lab() + key + QStringLiteral("_1.lab");
            QDir().mkpath(m_work.lab());
            // QFile::copy() does not overwrite, so a copy left by an earlier pair() call in the
            // same test has to go first.
            QFile::remove(copy);
            QFile::copy(source, copy);
            m_extracted << copy;
            found.insert(key, copy);
        }
        return found;
    };
    PairingJob::Request request{start, single, four, labPaths};
    // The request carries one path per book. Tests may pass fewer, and the rest are filled with
    // empty strings, meaning that no file was picked.
    while (request.labPaths.size() < m_selection.size())
        request.labPaths << QString();
    return job.run(request);
}

QByteArray TestPairingJob::prepared(const QString &codeName) const
{
    return TestPens::ReadFile(m_work.labStaging() + codeName + QStringLiteral(".lab"));
}

void TestPairingJob::stickerBook_data()
{
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("four");
    QTest::addColumn<QList<int>>("words3");
    QTest::addColumn<QStringList>("ranges");
    // The three books hold 16, 1 and 0 codes. Starting at 120, the first takes 120 to 135 and the
    // second 136; the third shows the next number, 137, without using it up.
    QTest::newRow("single-colour 120")
        << "120"
        << "" << QList<int>{120, 136, 137} << QStringList{"120~135", "136", "137"};
    // Four-colour stickers are written to the file as 20001 + 4 * (sticker - 1): 10 gives 20037,
    // 26 gives 20101 and 27 gives 20105. The range shown keeps the plain sticker numbers. The
    // spaces check that the field is trimmed.
    QTest::newRow("four-colour 10")
        << ""
        << " 10 " << QList<int>{20037, 20101, 20105} << QStringList{"10~25", "26", "27"};
}

void TestPairingJob::stickerBook()
{
    QFETCH(QString, single);
    QFETCH(QString, four);
    QFETCH(QList<int>, words3);
    QFETCH(QStringList, ranges);
    addBook(QStringLiteral("0098"), QStringLiteral("第一冊"));
    addBook(QStringLiteral("0099"), QStringLiteral("第二冊"));
    addBook(QStringLiteral("0100"), QStringLiteral("第三冊"));
    // All three files start with marker 0 and first code 7, so a value the job failed to replace
    // would stand out.
    const QList<QByteArray> labels{Label(0, 7, 16), Label(0, 7, 1), Label(0, 7, 0)};
    // The books were added as 0098 and 0099, but the job asks for them without the leading zeros,
    // so the files are named that way.
    putInDatabase(QStringLiteral("98"), labels.at(0));
    putInDatabase(QStringLiteral("99"), labels.at(1));
    putInDatabase(QStringLiteral("100"), labels.at(2));
    // A copy from an earlier run has a name that this run does not produce. It would survive
    // unless the job empties the staging folder before pairing.
    const QString staleCopy = m_work.labStaging() + QStringLiteral("SB0001.lab");
    QVERIFY(TestPens::WriteFile(staleCopy, "from an earlier pairing"));

    const PairingJob::Result result = pair(QStringLiteral("98"), single, four);
    QCOMPARE(result.outcome, PairingJob::Outcome::Paired);
    QVERIFY(result.makeEnabled);
    QVERIFY(m_ui.dialogs.isEmpty());
    QVERIFY(!QFileInfo::exists(staleCopy));
    const QStringList names{"SB0098", "SB0099", "SB0100"};
    QCOMPARE(result.rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const PairingJob::Row &row = result.rows.at(i);
        // Paging numbers count up from the start, one per book. The code name pads them to four
        // digits, so 98 becomes SB0098 and 100 becomes SB0100.
        QCOMPARE(row.paging, 98 + i);
        QCOMPARE(row.codeName, names.at(i));
        QCOMPARE(row.range, ranges.at(i));
        QVERIFY(row.ready);
        const QByteArray copy = prepared(row.codeName);
        // The expected file is the original with bytes 4 to 7 replaced: the marker becomes 3000
        // and the next word the first code. Comparing whole files proves that the count, the first
        // two words and the tail were left alone.
        QByteArray expected = labels.at(i);
        qToLittleEndian<quint16>(3000, expected.data() + 4);
        qToLittleEndian<quint16>(quint16(words3.at(i)), expected.data() + 6);
        QCOMPARE(copy, expected);
        QCOMPARE(Word(copy, 3), words3.at(i));
    }
    // The database's extracted files are temporary; the disc entries stay.
    for (const QString &extracted : std::as_const(m_extracted))
        QVERIFY(!QFileInfo::exists(extracted));
    QCOMPARE(m_selection.ISBN_List_CD, (QStringList{"1", "1", "1"}));
}

void TestPairingJob::printedCodeBookIsCopiedUnchanged()
{
    // The printed flag is read without regard to case or spaces, so " y " counts as yes.
    addBook(QStringLiteral("12"), QStringLiteral("印碼書"), QStringLiteral("D"),
            QStringLiteral(" y "));
    const QByteArray label = Label(1234, 500, 8);
    putInDatabase(QStringLiteral("12"), label);
    const QString placeholder = PairingJob::stickerPlaceholder();
    // Both sticker fields hold the placeholder, which stops a set that needs stickers. A set of
    // printed-code books needs none, so pairing goes ahead.
    const PairingJob::Result result = pair(QStringLiteral("1"), placeholder, placeholder);
    QCOMPARE(result.outcome, PairingJob::Outcome::Paired);
    QVERIFY(result.makeEnabled);
    // The range comes from the file itself: first code 500 and 8 codes give 500 + 8 - 1 = 507.
    QCOMPARE(result.rows.at(0).range, QStringLiteral("500~507"));
    QCOMPARE(result.rows.at(0).codeName, QStringLiteral("SB0001"));
    QCOMPARE(prepared(QStringLiteral("SB0001")), label);
}

void TestPairingJob::missingSecondBookLeavesMakeDisabled()
{
    addBook(QStringLiteral("1"), QStringLiteral("第一冊"));
    addBook(QStringLiteral("2"), QStringLiteral("第二冊"));
    addBook(QStringLiteral("3"), QStringLiteral("第三冊"));
    putInDatabase(QStringLiteral("1"), Label(0, 0, 4));
    putInDatabase(QStringLiteral("3"), Label(0, 0, 2));
    // One missing file does not end the run: the remaining books are still paired, but the set as
    // a whole must not be made.
    const PairingJob::Result result = pair(QStringLiteral("5"), QStringLiteral("100"), {});
    QVERIFY(!result.makeEnabled);
    QCOMPARE(m_ui.messages(), QStringList{"第二冊 的標記檔找不到！"});
    QCOMPARE(result.rows.at(0).range, QStringLiteral("100~103"));
    QCOMPARE(result.rows.at(1).paging, 6);
    QVERIFY(result.rows.at(1).range.isEmpty());
    QVERIFY(!result.rows.at(1).ready);
    QVERIFY(!QFileInfo::exists(m_work.labStaging() + "SB0006.lab"));
    // The missing book uses up a paging number but no stickers. The third book therefore becomes
    // SB0007, while its stickers follow directly on the first book's 103.
    QCOMPARE(result.rows.at(2).range, QStringLiteral("104~105"));
    QCOMPARE(Word(prepared(QStringLiteral("SB0007")), 3), 104);
}

void TestPairingJob::userPickedLabelFile()
{
    addBook(QStringLiteral("41"), QStringLiteral("自選一"), QStringLiteral("E"));
    addBook(QStringLiteral("42"), QStringLiteral("自選二"), QStringLiteral("E"));
    const QString kept = m_tmp->filePath(QStringLiteral("mine/Book1.Lab"));
    const QByteArray label = Label(0, 0, 3);
    QVERIFY(TestPens::WriteFile(kept, label));
    // Written and then removed, so the path lies in an existing folder and the file alone is
    // missing.
    const QString deleted = m_tmp->filePath(QStringLiteral("mine/Book2.Lab"));
    QVERIFY(TestPens::WriteFile(deleted, label));
    QVERIFY(QFile::remove(deleted));

    const PairingJob::Result result =
        pair(QStringLiteral("20"), QStringLiteral("7"), {}, {kept, deleted});
    QVERIFY(!result.makeEnabled);
    QCOMPARE(m_ui.messages(), QStringList{"自選二 的標記檔找不到！"});
    QCOMPARE(result.rows.at(0).labPath, kept);
    QCOMPARE(result.rows.at(0).range, QStringLiteral("7~9"));
    // For picked files the disc entry changes: the paired book gets its code name and the missing
    // one an empty entry. Books from the database keep theirs, as stickerBook() checks.
    QCOMPARE(m_selection.ISBN_List_CD, (QStringList{"SB0020", ""}));
    QCOMPARE(TestPens::ReadFile(kept), label); // the user's own file is left as it was
    QCOMPARE(Word(prepared(QStringLiteral("SB0020")), 3), 7);

    // A folder where a file is expected counts as missing too.
    m_ui.dialogs.clear();
    // The folder does exist, so a test for mere existence would accept it as a label file.
    const PairingJob::Result again =
        pair(QStringLiteral("20"), QStringLiteral("7"), {}, {kept, m_tmp->path()});
    QCOMPARE(m_ui.messages(), QStringList{"自選二 的標記檔找不到！"});
    QVERIFY(!again.makeEnabled);
}

void TestPairingJob::unusableLabelFileIsNamed()
{
    addBook(QStringLiteral("1"), QStringLiteral("短檔書"));
    // The number of codes ends at byte 9, so a file needs at least ten bytes for it; nine cut that
    // word in half.
    putInDatabase(QStringLiteral("1"), QByteArray(9, '\x01'));
    const PairingJob::Result result = pair(QStringLiteral("1"), QStringLiteral("1"), {});
    QVERIFY(!result.makeEnabled);
    QCOMPARE(m_ui.dialogs.size(), 1);
    const QString message = m_ui.dialogs.at(0).message;
    QVERIFY2(message.startsWith(QStringLiteral("短檔書 的標記檔無法使用")), qPrintable(message));
    // The file was found but cannot be used, so the message must differ from the one for a missing
    // file.
    QVERIFY(!message.contains(QStringLiteral("找不到")));
    QVERIFY(result.rows.at(0).range.isEmpty());
    QVERIFY(!QFileInfo::exists(m_work.labStaging() + "SB0001.lab"));
}

void TestPairingJob::stickersPastTheLastNumberAreRefused_data()
{
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("four");
    QTest::addColumn<int>("codes");
    QTest::addColumn<bool>("fits");
    // The last sticker is start + codes - 1: 19985 + 16 - 1 is exactly 20000, and starting one
    // later gives 20001. That number already belongs to the first four-colour sticker, as the
    // formula in stickerBook_data() shows.
    QTest::newRow("single-colour up to 20000") << "19985"
                                               << "" << 16 << true;
    QTest::newRow("single-colour past 20000") << "19986"
                                              << "" << 16 << false;
    QTest::newRow("four-colour up to 10000") << ""
                                             << "9999" << 2 << true;
    QTest::newRow("four-colour past 10000") << ""
                                            << "10000" << 2 << false;
    // With no codes the last number used would be 19999, so a start on the limit still fits.
    QTest::newRow("no codes at the last number") << "20000"
                                                 << "" << 0 << true;
}

void TestPairingJob::stickersPastTheLastNumberAreRefused()
{
    QFETCH(QString, single);
    QFETCH(QString, four);
    QFETCH(int, codes);
    QFETCH(bool, fits);
    addBook(QStringLiteral("1"), QStringLiteral("長書"));
    putInDatabase(QStringLiteral("1"), Label(0, 0, codes));
    const PairingJob::Result result = pair(QStringLiteral("1"), single, four);
    QCOMPARE(result.makeEnabled, fits);
    // A refused book must leave no prepared copy behind, or it could reach a pen although making
    // is disabled.
    QCOMPARE(QFileInfo::exists(m_work.labStaging() + "SB0001.lab"), fits);
    QCOMPARE(m_ui.dialogs.size(), fits ? 0 : 1);
    if (!fits)
        QVERIFY(m_ui.dialogs.at(0).message.contains(QStringLiteral("長書")));
}

void TestPairingJob::pagingNumbersPast3000AreRefused_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("firstPast"); // the book named, empty when the set fits
    // Three books from 2998 end on 3000. From 2999 the third would get 3001, and from 3000 the
    // second would.
    QTest::newRow("last book on 3000") << "2998" << QString();
    QTest::newRow("third book past") << "2999"
                                     << "丙";
    QTest::newRow("second book past") << "3000"
                                      << "乙";
}

void TestPairingJob::pagingNumbersPast3000AreRefused()
{
    QFETCH(QString, start);
    QFETCH(QString, firstPast);
    int number = 0;
    for (const QString &title :
         {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}) {
        const QString key = QString::number(++number);
        addBook(key, title);
        putInDatabase(key, Label(0, 0, 1));
    }
    const PairingJob::Result result = pair(start, QStringLiteral("1"), {});
    if (firstPast.isEmpty()) {
        QCOMPARE(result.outcome, PairingJob::Outcome::Paired);
        QVERIFY(result.makeEnabled);
        QCOMPARE(result.rows.constLast().codeName, QStringLiteral("SB3000"));
        QVERIFY(m_ui.dialogs.isEmpty());
        return;
    }
    QCOMPARE(result.outcome, PairingJob::Outcome::PastLastPagingNumber);
    QVERIFY(!result.makeEnabled);
    // Unlike a missing label file, a paging number past the end refuses the whole set before any
    // row is filled.
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(m_ui.dialogs.size(), 1);
    const QString message = m_ui.dialogs.at(0).message;
    // The message has to name the first book that does not fit, with the number it would have
    // received.
    QVERIFY2(message.contains(QStringLiteral("「%1」").arg(firstPast)) &&
                 message.contains(QStringLiteral("3001")),
             qPrintable(message));
    // Nothing was paired: no prepared copy.
    QVERIFY(QDir(m_work.labStaging()).entryList(QDir::Files).isEmpty());
}

void TestPairingJob::stopsBeforePairing()
{
    addBook(QStringLiteral("1"), QStringLiteral("甲"));
    putInDatabase(QStringLiteral("1"), Label(0, 0, 1));
    // The opposite of the leftover copy in stickerBook(): a run that stops early must not have
    // emptied the staging folder.
    const QString staleCopy = m_work.labStaging() + QStringLiteral("SB0009.lab");
    QVERIFY(TestPens::WriteFile(staleCopy, "kept"));

    QCOMPARE(pair({}, QStringLiteral("1"), {}).outcome, PairingJob::Outcome::NoStart);
    QCOMPARE(m_ui.messages(), QStringList{"智慧分頁起始號未填寫"});
    m_ui.dialogs.clear();
    // A missing sticker number is reported through the outcome alone, without a dialog, whereas a
    // missing start number shows one.
    QCOMPARE(pair(QStringLiteral("1"), {}, PairingJob::stickerPlaceholder()).outcome,
             PairingJob::Outcome::NoSticker);
    QVERIFY(m_ui.dialogs.isEmpty());

    // The second book is added only now because the two checks above need a set of one kind. The
    // first book is type C, so type F makes the set mixed and the message names this book.
    addBook(QStringLiteral("2"), QStringLiteral("乙"), QStringLiteral("F"));
    const PairingJob::Result mixed = pair(QStringLiteral("1"), QStringLiteral("1"), {});
    QCOMPARE(mixed.outcome, PairingJob::Outcome::MixedBooks);
    QVERIFY(!mixed.makeEnabled);
    QCOMPARE(m_ui.dialogs.size(), 1);
    QVERIFY(m_ui.dialogs.at(0).message.contains(QStringLiteral("乙")));
    // Checked at the end, so it covers all three early stops at once.
    QVERIFY(QFileInfo::exists(staleCopy));
}

QTEST_GUILESS_MAIN(TestPairingJob)
#include "TestPairingJob.moc"
