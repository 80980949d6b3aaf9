/*
 * Takes an ISBN lookup from search to chosen books and checks what it leaves in the shared state
 * and which dialogs it raises. A test builds the lookup over a small in-memory catalogue with
 * lookup(), calls find() to fill the candidates and, where a book is chosen, confirm() with a
 * candidate's index. confirm() puts the choice into m_state.Catalogue, on which KeepThisBook(),
 * KeepBooks() and settleKeptBooks() then work. Discs are image files named by an environment
 * variable and answers come from a script, so neither a drive nor a user is needed.
 */
#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/WorkingFolder.h"
#include "catalogue/BookSelection.h"
#include "catalogue/IsbnLookup.h"
#include "support/CdImage.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Three CD books sharing one barcode; the disc of the second is {4, 9, 15} s.
const QStringList ThreeCdBooks{
    QStringLiteral("101,聽力一,,@9789860000100,,C,N,1,1~3,3,4,9,19"),
    QStringLiteral("102,聽力二,,@9789860000100,,C,N,2,1~3,3,4,9,15"),
    QStringLiteral("103,聽力三,,@9789860000100,,A,N,,1~4,4,4,9,15"),
};

// A set of three books (set ISBN ...900) and a lone printed-code book.
const QStringList SetAndLone{
    QStringLiteral("0201,第一冊,英文套書,@9789860000201,@9789860000900,C,N,1,1~2,2,60,60,60"),
    QStringLiteral("0202,第二冊,英文套書,@9789860000202,@9789860000900,C,N,2,1~2,2,60,60,60"),
    QStringLiteral("0203,第三冊,英文套書,@9789860000203,@9789860000900,C,N,3,1~2,2,60,60,60"),
    QStringLiteral("300,自學本,,@9789860000300,,D,Y,,files/a.mp3,,,,"),
};

} // namespace

// The ISBN lookup: candidates, the disc check against a disc image in the drive,
// the confirm step and the make modes.
class TestIsbnLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after each test function and each data row, so no
    // row sees the disc, dialogs or selection of an earlier one.
    void init();
    void cleanup();

    void loneBook();
    void setIsbn();
    void setMemberLoadsTheWholeSet();
    void discOfTheSecondBookDecides();
    void discCheckAsksUntilCancelled_data();
    void discCheckAsksUntilCancelled();
    void findByDisc_data();
    void findByDisc();
    void aFileBookAmongThemSkipsTheDiscCheck();
    void damagedRecordsAreNotOffered();
    void setWithoutUsableMemberIsNotInTheDatabase();
    void makeModes();
    void mixedSelectionIsRefused_data();
    void mixedSelectionIsRefused();

private:
    // The returned reference holds until the next lookup() or cleanup(), since both destroy the
    // object behind it.
    IsbnLookup &lookup(const QStringList &pagesDb);
    QStringList logText() const;

    std::unique_ptr<QTemporaryDir> m_tmp;
    WorkingFolder m_work;
    AppState m_state;
    ScriptedInteraction m_ui;
    std::unique_ptr<IsbnLookup> m_lookup;
};

void TestIsbnLookup::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QString error;
    QVERIFY2(m_work.create(m_tmp->path(), &error), qPrintable(error));
    SetDebugLogPath(m_work.debugLog());
    // An empty mount table and a drive path that does not exist make "no disc" the starting point.
    // Environment variables outlive a test, so both are set again here; a test that needs a disc
    // overwrites QUPO_CD_DRIVE afterwards.
    QVERIFY(TestPens::WriteFile(m_tmp->filePath(QStringLiteral("mountinfo")), {}));
    qputenv("QUPO_MOUNT_TABLE", m_tmp->filePath(QStringLiteral("mountinfo")).toLocal8Bit());
    qputenv("QUPO_CD_DRIVE", m_tmp->filePath(QStringLiteral("no-drive")).toLocal8Bit());
    m_state = AppState{};
    m_ui.dialogs.clear();
    m_ui.answers.clear();
    m_ui.defaultAnswer = Answer::Left;
}

void TestIsbnLookup::cleanup()
{
    // The lookup was built on m_state, m_ui and m_work, so it goes first. The log path is cleared
    // before the folder that holds the log is removed.
    m_lookup.reset();
    SetDebugLogPath({});
    m_work.remove();
    m_tmp.reset();
}

IsbnLookup &TestIsbnLookup::lookup(const QStringList &pagesDb)
{
    // The records are in place before the lookup is built on the same state. The tests read the
    // outcome back from m_state.Catalogue, not from the lookup.
    m_state.Paging.PagesDB = pagesDb;
    m_lookup = std::make_unique<IsbnLookup>(m_state.Paging, m_state.Catalogue, m_state.Devices,
                                            m_state.Tracks, m_ui, m_work);
    return *m_lookup;
}

QStringList TestIsbnLookup::logText() const
{
    // With one list entry per log line, filter(record).size() tells how many lines mention a
    // record.
    return QString::fromUtf8(TestPens::ReadFile(m_work.debugLog())).split('\n');
}

void TestIsbnLookup::loneBook()
{
    IsbnLookup &find = lookup(SetAndLone);
    // The blanks around the number are dropped before the search.
    QCOMPARE(find.find(QStringLiteral(" 9789860000300 ")), IsbnLookup::Found::Candidates);
    QCOMPARE(find.candidates().size(), 1);
    QCOMPARE(find.candidates().at(0).shown, QStringLiteral("自學本"));
    QCOMPARE(find.confirm(0), IsbnLookup::Confirmed::LoneBook);
    const CatalogueSelection &chosen = m_state.Catalogue;
    QCOMPARE(chosen.ISBN_List_No, QStringList{"300"});
    QCOMPARE(chosen.ISBN_List_Title, QStringList{"自學本"});
    // For this type D book the list takes the field after the disc number, files/a.mp3. For the
    // type C books in setIsbn() the same list takes the disc number itself, such as 1.
    QCOMPARE(chosen.ISBN_List_CD, QStringList{"files/a.mp3"});
    QCOMPARE(chosen.ISBN_List_Str, QStringList{SetAndLone.at(3)});
    QCOMPARE(chosen.ISBN_Type, QStringLiteral("D"));
    QVERIFY(chosen.BooksCarryPrintedCodes);
    QVERIFY(m_ui.dialogs.isEmpty());

    // Blank input is a case of its own, not a failed search. The next number is the first 12
    // digits of 9789860000300, so it shows that a prefix does not match. The two searches together
    // leave one notice.
    QCOMPARE(find.find(QStringLiteral("   ")), IsbnLookup::Found::Nothing);
    QCOMPARE(find.find(QStringLiteral("978986000030")), IsbnLookup::Found::NotFound);
    QCOMPARE(m_ui.dialogs.size(), 1);
    QCOMPARE(m_ui.dialogs.at(0).kind, Interaction::NoBookNotice);
}

void TestIsbnLookup::setIsbn()
{
    IsbnLookup &find = lookup(SetAndLone);
    QCOMPARE(find.find(QStringLiteral("9789860000900")), IsbnLookup::Found::Candidates);
    // Three records carry this set ISBN, yet the set is offered once.
    QCOMPARE(find.candidates().size(), 1);
    QCOMPARE(find.candidates().at(0).shown, QStringLiteral("(套書) 英文套書"));
    QCOMPARE(find.confirm(0), IsbnLookup::Confirmed::SetChosen);
    QCOMPARE(m_state.Catalogue.ISBN_List_No, (QStringList{"0201", "0202", "0203"}));
    QCOMPARE(m_state.Catalogue.ISBN_List_CD, (QStringList{"1", "2", "3"}));
    QVERIFY(m_ui.dialogs.isEmpty()); // no disc check for a set
}

void TestIsbnLookup::setMemberLoadsTheWholeSet()
{
    IsbnLookup &find = lookup(SetAndLone);
    QCOMPARE(find.find(QStringLiteral("9789860000202")), IsbnLookup::Found::Candidates);
    QCOMPARE(find.candidates().at(0).shown, QStringLiteral("第二冊 (英文套書)"));
    QCOMPARE(find.confirm(0), IsbnLookup::Confirmed::SetMember);
    // ISBN_No remembers which member was asked for, while the lists hold the whole set.
    // KeepThisBook() needs it later to cut the lists down to that book.
    QCOMPARE(m_state.Catalogue.ISBN_No, QStringLiteral("0202"));
    QCOMPARE(m_state.Catalogue.ISBN_List_Title, (QStringList{"第一冊", "第二冊", "第三冊"}));
}

void TestIsbnLookup::discOfTheSecondBookDecides()
{
    // The disc has three tracks of 4, 9 and 15 s. Record 101 ends with a 19 s track, 4 s off, and
    // record 103 counts four tracks, so 102 alone fits.
    const QString cue = MakeAudioCdImage(m_tmp->filePath(QStringLiteral("disc")), {4, 9, 15});
    QVERIFY(!cue.isEmpty());
    qputenv("QUPO_CD_DRIVE", cue.toLocal8Bit());
    IsbnLookup &find = lookup(ThreeCdBooks);
    QCOMPARE(find.find(QStringLiteral("9789860000100")), IsbnLookup::Found::Candidates);
    QCOMPARE(find.candidates().size(), 1);
    QCOMPARE(find.candidates().at(0).shown, QStringLiteral("聽力二"));
    QCOMPARE(find.candidates().at(0).record, ThreeCdBooks.at(1));
    QVERIFY(m_ui.dialogs.isEmpty());
    QCOMPARE(find.confirm(0), IsbnLookup::Confirmed::LoneBook);
    QCOMPARE(m_state.Catalogue.ISBN_List_CD, QStringList{"2"});
}

void TestIsbnLookup::discCheckAsksUntilCancelled_data()
{
    QTest::addColumn<QList<int>>("tracks"); // empty: no disc
    QTest::addColumn<QString>("message");
    QTest::newRow("no disc") << QList<int>{} << IsbnLookup::insertDiscText();
    // Track 3 is 6 s longer than in record 101 and 10 s longer than in record 102, and record 103
    // has another track count, so no book fits.
    QTest::newRow("disc of no book") << QList<int>{4, 9, 25} << IsbnLookup::wrongDiscText();
}

void TestIsbnLookup::discCheckAsksUntilCancelled()
{
    QFETCH(QList<int>, tracks);
    QFETCH(QString, message);
    if (!tracks.isEmpty()) {
        const QString cue = MakeAudioCdImage(m_tmp->filePath(QStringLiteral("disc")), tracks);
        qputenv("QUPO_CD_DRIVE", cue.toLocal8Bit());
    }
    // Each Left asks for another look at the drive and Right gives up. Nothing changes in the
    // drive meanwhile, so the same question comes three times and the search ends as Cancelled.
    m_ui.answers = {Answer::Left, Answer::Left, Answer::Right};
    IsbnLookup &find = lookup(ThreeCdBooks);
    QCOMPARE(find.find(QStringLiteral("9789860000100")), IsbnLookup::Found::Cancelled);
    QCOMPARE(m_ui.dialogs.size(), 3);
    for (const ScriptedInteraction::Dialog &dialog : std::as_const(m_ui.dialogs)) {
        QCOMPARE(dialog.kind, Interaction::OkCancel);
        QCOMPARE(dialog.message, message);
    }
    // A cancelled check leaves no candidates behind, even though three records carry the barcode.
    QVERIFY(find.candidates().isEmpty());
}

void TestIsbnLookup::findByDisc_data()
{
    QTest::addColumn<QList<int>>("tracks"); // empty: no disc
    QTest::addColumn<bool>("dataTrackFirst");
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QString>("message");
    QTest::newRow("no disc") << QList<int>{} << false << QStringList{}
                             << IsbnLookup::insertDiscText();
    // The first book's last track is 4 s longer: not its disc.
    QTest::newRow("disc of the second book")
        << QList<int>{4, 9, 15} << false << QStringList{"聽力二 2 0"} << QString();
    // Were the data track counted, the disc would have four tracks and no longer fit record 102,
    // which counts three.
    QTest::newRow("mixed-mode disc: its audio tracks count")
        << QList<int>{4, 9, 15} << true << QStringList{"聽力二 2 0"} << QString();
    // This search has its own text for an unknown disc, different from the one used when an ISBN
    // is already given.
    QTest::newRow("disc of no book")
        << QList<int>{4, 9, 25} << false << QStringList{} << IsbnLookup::noBookForDiscText();
}

void TestIsbnLookup::findByDisc()
{
    QFETCH(QList<int>, tracks);
    QFETCH(bool, dataTrackFirst);
    QFETCH(QStringList, books);
    QFETCH(QString, message);
    if (!tracks.isEmpty()) {
        CdImageSpec spec;
        spec.seconds = tracks;
        spec.dataTrackFirst = dataTrackFirst;
        const QString image = MakeCdImage(m_tmp->filePath(QStringLiteral("disc")), spec);
        QVERIFY(!image.isEmpty());
        qputenv("QUPO_CD_DRIVE", image.toLocal8Bit());
    }
    IsbnLookup &find = lookup(ThreeCdBooks);
    // Each book becomes title, disc number and difference, so "聽力二 2 0" is disc 2 with every
    // compared length equal.
    QStringList found;
    const QList<DiscBook> onDisc = find.findByDisc();
    for (const DiscBook &book : onDisc)
        found << QStringLiteral("%1 %2 %3").arg(book.title, book.discNo).arg(book.difference);
    QCOMPARE(found, books);
    // One message at most: unlike the disc check in find(), this search reports and returns
    // without asking again.
    QCOMPARE(m_ui.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    if (onDisc.isEmpty())
        return;
    // Its barcode, shared by three CD books, finds the same book through the disc.
    QCOMPARE(find.find(onDisc.at(0).isbn), IsbnLookup::Found::Candidates);
    QCOMPARE(find.candidates().size(), 1);
    QCOMPARE(find.candidates().at(0).record, onDisc.at(0).record);
}

void TestIsbnLookup::aFileBookAmongThemSkipsTheDiscCheck()
{
    QStringList books = ThreeCdBooks;
    // Turning the third record from type A into type E makes it a book that needs no disc. The
    // drive is still empty, so a disc check would have raised a dialog; instead all three records
    // are offered.
    books[2].replace(QStringLiteral(",A,N,"), QStringLiteral(",E,N,"));
    IsbnLookup &find = lookup(books);
    QCOMPARE(find.find(QStringLiteral("9789860000100")), IsbnLookup::Found::Candidates);
    QCOMPARE(find.candidates().size(), 3);
    QVERIFY(m_ui.dialogs.isEmpty());
    QCOMPARE(find.confirm(2), IsbnLookup::Confirmed::LoneBook);
    QCOMPARE(m_state.Catalogue.ISBN_Type, QStringLiteral("E"));
}

void TestIsbnLookup::damagedRecordsAreNotOffered()
{
    // The first record has 12 fields where the others have 13, and the second has a word in place
    // of a track length. The third is a type E book, for which empty disc fields are no damage;
    // its byte-order mark is removed, hence mid(1) below.
    const QStringList books{
        QStringLiteral("1,短,,@9789860000500,,C,N,1,1~2,2,60,60"),
        QStringLiteral("2,壞長度,,@9789860000500,,C,N,1,1~2,2,60,sixty,60"),
        QChar(0xFEFF) + QStringLiteral("3,好書,,@9789860000500,,E,N,,,,,,"),
    };
    IsbnLookup &find = lookup(books);
    QCOMPARE(find.find(QStringLiteral("9789860000500")), IsbnLookup::Found::Candidates);
    QCOMPARE(find.candidates().size(), 1);
    QCOMPARE(find.candidates().at(0).record, books.at(2).mid(1));
    const QStringList log = logText();
    // A damaged record is not dropped silently: the log holds it in full, exactly once.
    for (const QString &bad : {books.at(0), books.at(1)})
        QCOMPARE(log.filter(bad).size(), 1);
}

void TestIsbnLookup::setWithoutUsableMemberIsNotInTheDatabase()
{
    // The set is offered through its first line, whose set ISBN carries a tab
    // (trimmed for the offer, compared as stored for the members); the other
    // member is damaged. No book loads.
    const QStringList books{
        QStringLiteral("1,一,套,@9789860000900,@9789860000900\t,E,N,,,,,,"),
        QStringLiteral("2,二,套,@9789860000602,@9789860000900,C,N,1,1,1,x,1,1"),
    };
    IsbnLookup &find = lookup(books);
    QCOMPARE(find.find(QStringLiteral("9789860000900")), IsbnLookup::Found::Candidates);
    // The first line's own ISBN equals its set ISBN once trimmed, so it yields two candidates: the
    // set at index 0 and then the book alone.
    QCOMPARE(find.candidates().size(), 2);
    QCOMPARE(find.candidates().at(0).shown, QStringLiteral("(套書) 套"));
    QCOMPARE(find.confirm(0), IsbnLookup::Confirmed::NotFound);
    QCOMPARE(m_state.Catalogue.size(), 0);
    QCOMPARE(m_ui.dialogs.size(), 1);
    QCOMPARE(m_ui.dialogs.at(0).kind, Interaction::NoBookNotice);
    // The damaged member is met by the search and again by the confirm step, but is logged once.
    QCOMPARE(logText().filter(books.at(1)).size(), 1);
}

void TestIsbnLookup::makeModes()
{
    IsbnLookup &find = lookup(SetAndLone);
    QCOMPARE(find.find(QStringLiteral("9789860000202")), IsbnLookup::Found::Candidates);
    find.confirm(0);
    // The keep functions cut the selection in place, so each case below starts again from this
    // copy of the full set.
    const CatalogueSelection whole = m_state.Catalogue;

    KeepThisBook(m_state.Catalogue);
    QCOMPARE(m_state.Catalogue.ISBN_List_No, QStringList{"0202"});
    QCOMPARE(m_state.Catalogue.ISBN_List_Str, QStringList{SetAndLone.at(1)});

    m_state.Catalogue = whole;
    // No book has number 999. KeepThisBook() then falls back to the last book of the list, 0203,
    // rather than leaving the selection empty.
    m_state.Catalogue.ISBN_No = QStringLiteral("999");
    KeepThisBook(m_state.Catalogue);
    QCOMPARE(m_state.Catalogue.ISBN_List_No, QStringList{"0203"});

    m_state.Catalogue = whole;
    // Flags go by position: true, false, true keeps entries 0 and 2. The four lists are parallel,
    // so each must lose the same entry or a title would end up beside another book's record.
    KeepBooks(m_state.Catalogue, {true, false, true});
    QCOMPARE(m_state.Catalogue.ISBN_List_No, (QStringList{"0201", "0203"}));
    QCOMPARE(m_state.Catalogue.ISBN_List_Title, (QStringList{"第一冊", "第三冊"}));
    QCOMPARE(m_state.Catalogue.ISBN_List_CD, (QStringList{"1", "3"}));
    QCOMPARE(m_state.Catalogue.ISBN_List_Str, (QStringList{SetAndLone.at(0), SetAndLone.at(2)}));
    QVERIFY(find.settleKeptBooks());
    QCOMPARE(m_state.Catalogue.ISBN_Type, QStringLiteral("C"));
}

void TestIsbnLookup::mixedSelectionIsRefused_data()
{
    QTest::addColumn<QString>("second"); // type and printed-code fields of the second book
    // This column doubles as the verdict: the test takes an empty type to mean that the selection
    // must be refused.
    QTest::addColumn<QString>("type");   // ISBN_Type when accepted, empty when refused
    QTest::addColumn<bool>("printed");
    QTest::newRow("CD types go together") << "C,N"
                                          << "C" << false;
    // The books are of types A, K and J. The result is K although K is neither first nor last, so
    // position does not decide.
    QTest::newRow("disc-numbered type decides") << "K,N"
                                                << "K" << false;
    QTest::newRow("CD book and file book") << "D,N"
                                           << "" << false;
    // A lower-case y also marks printed codes. The other two books have N, and such a mixture is
    // refused even though the types A, A and J would go together.
    QTest::newRow("printed codes and stickers") << "A,y"
                                                << "" << false;
}

void TestIsbnLookup::mixedSelectionIsRefused()
{
    QFETCH(QString, second);
    QFETCH(QString, type);
    QFETCH(bool, printed);
    const QStringList books{
        QStringLiteral("1,甲書,套,@9789860000701,@9789860000900,A,N,1,1,1,1,1,1"),
        QStringLiteral("2,乙書,套,@9789860000702,@9789860000900,%1,1,1,1,1,1,1").arg(second),
        QStringLiteral("3,丙書,套,@9789860000703,@9789860000900,J,N,1,1,1,1,1,1"),
    };
    IsbnLookup &find = lookup(books);
    find.find(QStringLiteral("9789860000900"));
    QCOMPARE(find.confirm(0), IsbnLookup::Confirmed::SetChosen);
    // Loading the whole set succeeds even when its books do not go together; the mixture is judged
    // here, once the user has settled which books to keep.
    const bool accepted = find.settleKeptBooks();
    QCOMPARE(accepted, !type.isEmpty());
    if (accepted) {
        QCOMPARE(m_state.Catalogue.ISBN_Type, type);
        QCOMPARE(m_state.Catalogue.BooksCarryPrintedCodes, printed);
        QVERIFY(m_ui.dialogs.isEmpty());
        return;
    }
    QCOMPARE(m_ui.dialogs.size(), 1);
    QCOMPARE(m_ui.dialogs.at(0).kind, Interaction::Information);
    // The refusal names all three books, so the user can see which ones to leave out.
    for (const char *title : {"甲書", "乙書", "丙書"})
        QVERIFY(m_ui.dialogs.at(0).message.contains(QString::fromUtf8(title)));

    // The type comes from the books kept, not from the last one loaded.
    KeepBooks(m_state.Catalogue, {false, true, false});
    // With the second book alone nothing is mixed any more. The row "D,N" gives type D without
    // printed codes, and "A,y" gives type A with them.
    QVERIFY(find.settleKeptBooks());
    QCOMPARE(m_state.Catalogue.ISBN_Type, second.left(1));
    QCOMPARE(m_state.Catalogue.BooksCarryPrintedCodes, second.endsWith(QLatin1Char('y')));
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestIsbnLookup)
#include "TestIsbnLookup.moc"
