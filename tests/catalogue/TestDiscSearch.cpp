#include "catalogue/DiscSearch.h"

#include <QTest>

namespace {

// A set of two CD books, two books that share the first member's layout (one
// exactly, one 2 s off), a near miss 3 s off, and lines that are never offered.
const QStringList Catalogue{
    QStringLiteral("0201,第一冊,英文套書,@9789860000201,@9789860000900,C,N,1,1~3,3,4,9,15"),
    QStringLiteral("0202,第二冊,英文套書,@9789860000202,@9789860000900,K,N,2,1~2,2,7,99,9"),
    QStringLiteral("0301,聽力本,,@9789860000301,,A,N,,1~3,3,5,9,16"),
    QChar(0xFEFF) + QStringLiteral("0302,\"聽力, 二\",,@9789860000302,,B,N,,1~3, 3 ,4,9,15"),
    QStringLiteral("0401,差一點,,@9789860000401,,J,N,,1~3,3,4,9,18"),
    QStringLiteral("0501,自選音檔,,@9789860000501,,E,N,,,3,4,9,15"),
    QStringLiteral("0502,小寫,,@9789860000502,,c,N,,,3,4,9,15"),
    QStringLiteral("0601,沒有條碼,,,,A,N,,1~3,3,4,9,15"),
    QStringLiteral("0701,損壞,,@9789860000701,,A,N,,1~3,3,4,x,15"),
    QStringLiteral("0801,欄位不足,,@9789860000801,,A,N,,1~3,3,4,9"),
};

QStringList Tracks(const QList<int> &seconds)
{
    QStringList lines;
    for (int i = 0; i < seconds.size(); ++i)
        lines << QStringLiteral("%1=_:%2").arg(i + 1).arg(seconds.at(i));
    return lines;
}

} // namespace

// Find by CD on the catalogue: which books a listed disc is, best match first.
class TestDiscSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findBooksByDisc_data();
    void findBooksByDisc();
    void bookFields();
};

void TestDiscSearch::findBooksByDisc_data()
{
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QStringList>("found"); // ISBN and difference, best first

    QTest::newRow("layout of three books: equal ones in catalogue order")
        << QList<int>{4, 9, 15}
        << QStringList{"9789860000201 0", "9789860000302 0", "9789860000301 2"};
    QTest::newRow("1 s off each: the farther book last")
        << QList<int>{5, 10, 16}
        << QStringList{"9789860000301 1", "9789860000201 3", "9789860000302 3", "9789860000401 4"};
    QTest::newRow("second member of the set, matched on first and last")
        << QList<int>{7, 9} << QStringList{"9789860000202 0"};
    QTest::newRow("near miss is found on its own disc")
        << QList<int>{4, 9, 19} << QStringList{"9789860000401 1"};
    QTest::newRow("3 s off every record") << QList<int>{4, 9, 12} << QStringList{};
    QTest::newRow("other track count") << QList<int>{4, 9, 9, 15} << QStringList{};
    QTest::newRow("no tracks") << QList<int>{} << QStringList{};
}

void TestDiscSearch::findBooksByDisc()
{
    QFETCH(QList<int>, seconds);
    QFETCH(QStringList, found);
    QStringList books;
    for (const DiscBook &book : FindBooksByDisc(Catalogue, Tracks(seconds)))
        books << book.isbn + QLatin1Char(' ') + QString::number(book.difference);
    QCOMPARE(books, found);
}

void TestDiscSearch::bookFields()
{
    const QList<DiscBook> books = FindBooksByDisc(Catalogue, Tracks({4, 9, 15}));
    QCOMPARE(books.size(), 3);
    QCOMPARE(books.at(0).title, QStringLiteral("第一冊"));
    QCOMPARE(books.at(0).setTitle, QStringLiteral("英文套書"));
    QCOMPARE(books.at(0).discNo, QStringLiteral("1"));
    QCOMPARE(books.at(0).record, Catalogue.at(0));
    // A quoted title keeps its comma; the record loses its byte-order mark.
    QCOMPARE(books.at(1).title, QStringLiteral("聽力, 二"));
    QCOMPARE(books.at(1).setTitle, QString());
    QCOMPARE(books.at(1).discNo, QString());
    QCOMPARE(books.at(1).record, Catalogue.at(3).mid(1));
}

QTEST_GUILESS_MAIN(TestDiscSearch)
#include "TestDiscSearch.moc"
