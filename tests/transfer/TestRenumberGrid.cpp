/*
 * Checks how checked grid rows get their layers and numbers, and how the label records that start
 * those numbers are stored. Checked rows take the letters of the layer string in turn, and one
 * round of letters is a group that shares a number. A record names a row and a number, and may
 * count on from there group by group. Records are applied in list order, so a later one wins,
 * which is why labelRecords also checks the order in the store. Rows, Records and Column translate
 * between grids and the short texts of the data table.
 */
#include "support/TestPens.h"
#include "transfer/LabelRecords.h"
#include "transfer/RenumberGrid.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// "1101": one row per character, '1' checked.
QList<TrackRow> Rows(const QString &checks)
{
    QList<TrackRow> rows;
    for (QChar c : checks) {
        TrackRow row;
        row.checked = c == QLatin1Char('1');
        // The size is read before the append, so titles run t0, t1, t2. renumber() uses them to
        // see that each row stayed in its place.
        row.title = QStringLiteral("t%1").arg(rows.size());
        // Stale cells must not survive renumbering.
        row.layer = QStringLiteral("X");
        row.number = QStringLiteral("999");
        row.status = QStringLiteral("old");
        rows.append(row);
    }
    return rows;
}

// "0:7:a,2:20" -> records (pos 0, num 7, auto), (pos 2, num 20).
QList<TLabelRec> Records(const QString &text)
{
    QList<TLabelRec> records;
    // Empty text gives no records. Each item needs at least a position and a number, as parts 0
    // and 1 are read directly.
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        records.append({parts.at(0).toInt(), parts.at(1).toInt(),
                        parts.size() > 2 && parts.at(2) == QLatin1String("a")});
    }
    return records;
}

// Joins one chosen field of every row, so a whole column compares as one text. Five empty cells
// give "||||", one bar fewer than there are rows. One empty cell and no rows at all both give an
// empty text, which is why renumber() compares the row counts first.
QString Column(const QList<TrackRow> &rows, QString TrackRow::*field)
{
    QStringList cells;
    for (const TrackRow &row : rows)
        cells << row.*field;
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TestRenumberGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layerTable();
    void renumber_data();
    void renumber();
    void largeGrid();
    void existingFilesOnEitherPen();
    void existingAndSameNumberTogether();
    void labelRecords();
    void labelRecordsRefuseBeyondCapacity();
};

void TestRenumberGrid::layerTable()
{
    // Ordered by the number of letters and then by alphabet, not as a bit pattern: index 3 is C,
    // and AB comes at 5.
    const QStringList expected{"",   "A",  "B",  "C",   "D",   "AB",  "AC",  "AD",
                               "BC", "BD", "CD", "ABC", "ABD", "ACD", "BCD", "ABCD"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(LayerStringAt(i), expected.at(i));
    QCOMPARE(LayerStringAt(16), QString());
    QCOMPARE(LayerStringAt(-1), QString());
}

void TestRenumberGrid::renumber_data()
{
    QTest::addColumn<QString>("checks");
    QTest::addColumn<QString>("records");
    // Kinds 1 and 2 number by layer groups, kind 3 gives each checked row a number of its own
    // without a layer, and 0 numbers nothing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("layers");
    QTest::addColumn<QString>("layerCells");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("statuses");

    const QString same = SameNumberText();
    // Rows 0 and 1 form the group with 7, rows 2 and 3 the one with 8. Row 4 starts a third group
    // that lacks its B and still gets 9.
    QTest::newRow("AB five rows, 7 in sequence") << "11111"
                                                 << "0:7:a" << 1 << "AB"
                                                 << "A|B|A|B|A"
                                                 << "7|7|8|8|9"
                                                 << "||||";
    QTest::newRow("AB four rows, 7 in sequence") << "1111"
                                                 << "0:7:a" << 2 << "AB"
                                                 << "A|B|A|B"
                                                 << "7|7|8|8"
                                                 << "|||";
    // Without the "a" the number reaches only the group that starts at the record's row. The rows
    // after it keep their layers but get no number.
    QTest::newRow("AB without sequence numbers one group") << "1111"
                                                           << "0:7" << 1 << "AB"
                                                           << "A|B|A|B"
                                                           << "7|7||"
                                                           << "|||";
    // With three layers, groups start at rows 0 and 3. A record at row 1 isn't moved to a start
    // but skipped, so no row gets a number.
    QTest::newRow("ABC record off a group start is skipped") << "1111"
                                                             << "1:5:a" << 1 << "ABC"
                                                             << "A|B|C|A"
                                                             << "|||"
                                                             << "|||";
    // Row 1 is left out of the round of letters, so the first group is rows 0 and 2. Positions in
    // records still count every row of the grid.
    QTest::newRow("unchecked row skipped and keeps nothing") << "10111"
                                                             << "0:7:a" << 1 << "AB"
                                                             << "A||B|A|B"
                                                             << "7||7|8|8"
                                                             << "||||";
    // Row 2 is the second checked row and therefore a B, so it can't start a group and its record
    // has no effect.
    QTest::newRow("unchecking shifts a record off its group start") << "1011"
                                                                    << "2:5:a" << 1 << "AB"
                                                                    << "A||B|A"
                                                                    << "|||"
                                                                    << "|||";
    QTest::newRow("record on an unchecked row is skipped") << "101"
                                                           << "1:5:a" << 1 << "A"
                                                           << "A||A"
                                                           << "||"
                                                           << "||";
    QTest::newRow("kind 3 sequence one row per number") << "11011"
                                                        << "0:59501:a" << 3 << ""
                                                        << "||||"
                                                        << "59501|59502||59503|59504"
                                                        << "||||";
    QTest::newRow("kind 3 ignores a stray layer string") << "11"
                                                         << "0:59510:a" << 3 << "AB"
                                                         << "|"
                                                         << "59510|59511"
                                                         << "|";
    QTest::newRow("kind 3 single number") << "111"
                                          << "1:59600" << 3 << ""
                                          << "||"
                                          << "|59600|"
                                          << "||";
    // The first record fills in 5, 6, 7, 8, 9, and the second then replaces only the 7. The
    // sequence isn't restarted, so row 3 keeps its 8.
    QTest::newRow("later record overwrites the sequence") << "11111"
                                                          << "0:5:a,2:20" << 1 << "A"
                                                          << "A|A|A|A|A"
                                                          << "5|6|20|8|9"
                                                          << "||||";
    // The single record comes last but touches row 0 only. Row 1 stays empty because no record
    // covers it, and the sequence from row 2 is left alone.
    QTest::newRow("later record wins over an earlier sequence") << "11111"
                                                                << "2:20:a,0:5" << 1 << "A"
                                                                << "A|A|A|A|A"
                                                                << "5||20|21|22"
                                                                << "||||";
    QTest::newRow("sequence continues after a later sequence") << "11111"
                                                               << "0:5:a,2:20:a" << 1 << "A"
                                                               << "A|A|A|A|A"
                                                               << "5|6|20|21|22"
                                                               << "||||";
    // The sequence is applied last and turns row 2 from 6 into 7. Duplicates are judged on the
    // final numbers, so the 6 in row 1 has no partner and no mark appears.
    QTest::newRow("two sequences meet: same-number marks") << "1111"
                                                           << "2:6,0:5:a" << 1 << "A"
                                                           << "A|A|A|A"
                                                           << "5|6|7|8"
                                                           << "|||";
    QTest::newRow("same key on two rows marked on both") << "111"
                                                         << "0:12,2:12" << 1 << "A"
                                                         << "A|A|A"
                                                         << "12||12" << QString(same + "||" + same);
    QTest::newRow("same key on three rows marked once each")
        << "111"
        << "0:12,1:12,2:12" << 2 << "A"
        << "A|A|A"
        << "12|12|12" << QString(same + "|" + same + "|" + same);
    // Layer and number together make the key for a duplicate, so A12 and B12 don't clash.
    QTest::newRow("same number on different layers is no mark") << "11"
                                                                << "0:12" << 1 << "AB"
                                                                << "A|B"
                                                                << "12|12"
                                                                << "|";
    // Row 1 gets 6 from the sequence, and row 3 gets 6 from its own record in place of 8. Both are
    // marked, the earlier one too.
    QTest::newRow("typed number repeats an earlier group")
        << "1111"
        << "0:5:a,3:6" << 1 << "A"
        << "A|A|A|A"
        << "5|6|7|6" << QString("|" + same + "||" + same);
    QTest::newRow("kind 1 without layers numbers nothing") << "11"
                                                           << "0:5:a" << 1 << ""
                                                           << "|"
                                                           << "|"
                                                           << "|";
    QTest::newRow("no kind numbers nothing") << "11"
                                             << "0:5:a" << 0 << ""
                                             << "|"
                                             << "|"
                                             << "|";
    // A position past the last row or below 0 matches no row. Such records are passed over, and
    // the layers are still filled in.
    QTest::newRow("record beyond the grid ignored") << "11"
                                                    << "5:5:a,-1:3" << 1 << "A"
                                                    << "A|A"
                                                    << "|"
                                                    << "|";
    QTest::newRow("ABCD last group incomplete") << "111111"
                                                << "0:1:a" << 2 << "ABCD"
                                                << "A|B|C|D|A|B"
                                                << "1|1|1|1|2|2"
                                                << "|||||";
    // The count simply goes on through 59900 and 59901; it is neither cut off nor wrapped.
    QTest::newRow("sequence runs past the kind's range") << "111"
                                                         << "0:59899:a" << 3 << ""
                                                         << "||"
                                                         << "59899|59900|59901"
                                                         << "||";
}

void TestRenumberGrid::renumber()
{
    QFETCH(QString, checks);
    QFETCH(QString, records);
    QFETCH(int, kind);
    QFETCH(QString, layers);
    QFETCH(QString, layerCells);
    QFETCH(QString, numbers);
    QFETCH(QString, statuses);

    const QList<TrackRow> rows = Rows(checks);
    const QList<TLabelRec> recs = Records(records);
    const RenumberResult result = RenumberGrid(rows, recs, kind, layers, {}, true);

    QCOMPARE(result.rows.size(), rows.size());
    QCOMPARE(Column(result.rows, &TrackRow::layer), layerCells);
    QCOMPARE(Column(result.rows, &TrackRow::number), numbers);
    QCOMPARE(Column(result.rows, &TrackRow::status), statuses);
    QVERIFY(!result.existingFiles);
    // Renumbering may change only layer, number and status. Check marks, titles and the order of
    // the rows have to come back untouched.
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(result.rows.at(i).checked, rows.at(i).checked);
        QCOMPARE(result.rows.at(i).title, rows.at(i).title);
    }
}

void TestRenumberGrid::largeGrid()
{
    // Longer than the 1001 rows the position tables of old had room for.
    const QList<TrackRow> rows = Rows(QString(2500, QLatin1Char('1')));
    // Row 2498 lies in group 2498 / 2 = 1249, counted from 0. Numbering starts at 1, so it gets
    // 1250, and so does the B row after it.
    const RenumberResult result = RenumberGrid(rows, Records("0:1:a"), 1, "AB", {}, false);
    QCOMPARE(result.rows.at(2498).layer, QStringLiteral("A"));
    QCOMPARE(result.rows.at(2498).number, QStringLiteral("1250"));
    QCOMPARE(result.rows.at(2499).layer, QStringLiteral("B"));
    QCOMPARE(result.rows.at(2499).number, QStringLiteral("1250"));
}

void TestRenumberGrid::existingFilesOnEitherPen()
{
    QTemporaryDir tmp;
    const QString pen1 = TestPens::MakePen(tmp.filePath("pen1"));
    const QString pen2 = TestPens::MakePen(tmp.filePath("pen2"));
    // A recording counts as well as an MP3; one file per pen.
    QVERIFY(TestPens::WriteFile(pen2 + "REC/A/A002/00150.wav", "rec"));
    QVERIFY(TestPens::WriteFile(pen1 + "REC/B/B002/00151.mp3", "mp3"));
    const QString existing = ExistingFileText();

    const QList<TrackRow> rows = Rows("1111");
    // The sequence gives A150, B150, A151 and B151. Pen 2 holds A150 and pen 1 holds B151, so rows
    // 0 and 3 are marked, each because of a different pen.
    const QList<TLabelRec> recs = Records("0:150:a");
    const RenumberResult checked = RenumberGrid(rows, recs, 1, "AB", {pen1, pen2}, true);
    QCOMPARE(Column(checked.rows, &TrackRow::number), QStringLiteral("150|150|151|151"));
    QCOMPARE(Column(checked.rows, &TrackRow::status), QString(existing + "|||" + existing));
    QVERIFY(checked.existingFiles);

    // Without the check the statuses are the same but the answer is no.
    const RenumberResult unchecked = RenumberGrid(rows, recs, 1, "AB", {pen1, pen2}, false);
    QCOMPARE(Column(unchecked.rows, &TrackRow::status), Column(checked.rows, &TrackRow::status));
    QVERIFY(!unchecked.existingFiles);

    // Four-colour names differ: nothing there.
    const RenumberResult fourColour = RenumberGrid(rows, recs, 2, "AB", {pen1, pen2}, true);
    QCOMPARE(Column(fourColour.rows, &TrackRow::status), QStringLiteral("|||"));
    QVERIFY(!fourColour.existingFiles);

    // Unchecking the third row moves B151 off the grid: nothing on pen 1 then.
    const RenumberResult partial = RenumberGrid(Rows("1101"), recs, 1, "AB", {pen1}, true);
    QCOMPARE(Column(partial.rows, &TrackRow::number), QStringLiteral("150|150||151"));
    QCOMPARE(Column(partial.rows, &TrackRow::status), QStringLiteral("|||"));
    QVERIFY(!partial.existingFiles);
}

void TestRenumberGrid::existingAndSameNumberTogether()
{
    QTemporaryDir tmp;
    const QString pen = TestPens::MakePen(tmp.filePath("pen"));
    QVERIFY(TestPens::WriteFile(pen + "MUSIC/001/59505.mp3", "mp3"));
    const RenumberResult result =
        RenumberGrid(Rows("111"), Records("0:59505,2:59505"), 3, "", {pen}, true);
    // The two texts are joined in a fixed order, the existing file first. Row 1 has no record and
    // so gets neither.
    const QString both = ExistingFileText() + ", " + SameNumberText();
    QCOMPARE(Column(result.rows, &TrackRow::status), QString(both + "||" + both));
    QVERIFY(result.existingFiles);
}

void TestRenumberGrid::labelRecords()
{
    TrackState state;
    QVERIFY(SetLabelRec(state, 4, 10, false));
    QVERIFY(SetLabelRec(state, 1, 20, true));
    QVERIFY(SetLabelRec(state, 7, 30, false));
    // Re-entering row 4 moves its record to the end.
    QVERIFY(SetLabelRec(state, 4, 11, true));
    QCOMPARE(state.LabelRecCount, 3);
    auto recs = LabelRecords(state);
    QCOMPARE(recs[0].pos, 1);
    QCOMPARE(recs[1].pos, 7);
    QCOMPARE(recs[2].pos, 4);
    QCOMPARE(recs[2].num, 11);
    QVERIFY(recs[2].isAuto);

    RemoveLabelRec(state, 7);
    RemoveLabelRec(state, 99); // none: nothing happens
    QCOMPARE(state.LabelRecCount, 2);
    recs = LabelRecords(state);
    QCOMPARE(recs[0].pos, 1);
    QCOMPARE(recs[1].pos, 4);
}

void TestRenumberGrid::labelRecordsRefuseBeyondCapacity()
{
    TrackState state;
    for (int row = 0; row < LabelRecCapacity; ++row)
        QVERIFY(SetLabelRec(state, row, row + 1, false));
    // The plain 501 pins the capacity itself, so a changed LabelRecCapacity shows up here.
    QCOMPARE(state.LabelRecCount, 501);

    QString error;
    // Row 600 has no record yet and would need a new place. The call is refused as a whole: the
    // message is set, while count, lookup and order show that nothing was stored.
    QVERIFY(!SetLabelRec(state, 600, 5, true, &error));
    QCOMPARE(error, LabelRecFullMessage());
    QVERIFY(!error.isEmpty());
    QCOMPARE(state.LabelRecCount, 501);
    QCOMPARE(FindLabelRec(state, 600), -1);
    QCOMPARE(LabelRecords(state)[0].pos, 0); // nothing moved

    // A row that has a record may still change it.
    QVERIFY(SetLabelRec(state, 3, 77, true));
    QCOMPARE(state.LabelRecCount, 501);
    // Changing a record moves it to the end, here from index 3 to 500, just as re-entering row 4
    // does in labelRecords.
    QCOMPARE(LabelRecords(state)[500].num, 77);
    RemoveLabelRec(state, 0);
    // Removing the record of row 0 frees one place, so row 600, refused before, now fits.
    QVERIFY(SetLabelRec(state, 600, 5, false));
}

QTEST_GUILESS_MAIN(TestRenumberGrid)
#include "TestRenumberGrid.moc"
