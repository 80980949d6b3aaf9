/*
 * Checks the track grid through the same calls a view makes, and reads the outcome from its cells
 * and from the shared AppState. Page ties two grids, their dialogs and the sticker choice to one
 * state, so an edit in a grid can be followed into the label records. Answers for the dialogs are
 * queued before an edit; one that is still queued afterwards shows that no question was asked.
 * Column flattens a column into one string, so most expectations read as rows separated by bars.
 */
#include "app/AppState.h"
#include "support/ScriptedInteraction.h"
#include "support/UnreadableWav.h"
#include "transfer/LabelRecords.h"
#include "transfer/NumberEntry.h"
#include "transfer/RenumberGrid.h"
#include "transfer/StickerChoice.h"
#include "transfer/TrackGridModel.h"
#include "ui/pages/TrackGridQuestions.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Empty cells still leave their bars: "||" stands for three empty rows and "7|7||" for four rows
// with numbers in the first two. A grid without rows gives the same empty string as one empty row.
QString Column(const TrackGridModel &model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.cellText(row, column);
    return cells.join(QLatin1Char('|'));
}

// Makes names only, counted from 1, such as "/music/song 1.mp3". Nothing is created on disk.
QStringList Files(int count, const QString &prefix = QStringLiteral("/music/song"))
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QStringLiteral("%1 %2.mp3").arg(prefix).arg(i + 1);
    return files;
}

// An MP3 page with files, a sticker kind and layers, as the window sets it up.
struct Page
{
    // Members are built in the order written here. The state and the dialogs must stay above the
    // grids and questions that are constructed from them.
    AppState state;
    ScriptedInteraction dialogs;
    TrackGridModel grid{TrackGridModel::Files, state.Tracks, state.Devices};
    TrackGridModel cdGrid{TrackGridModel::CdTracks, state.Tracks, state.Devices};
    // The page's side of the grids: the file chooser and the questions.
    TrackGridQuestions questions{grid, dialogs};
    TrackGridQuestions cdQuestions{cdGrid, dialogs};
    StickerChoice choice{state.Tracks};

    // A kind or layerIndex of 0 leaves that choice open. The tests use kind 1 for single colour, 2
    // for four colour and 3 for the music player, and layer 1 for A, 5 for AB and 11 for ABC. The
    // kind is chosen before the layer, because the layer menu is shut until there is a kind.
    Page(int rows, int kind, int layerIndex)
    {
        choice.addGrid(&cdGrid);
        choice.setActiveGrid(&grid);
        grid.enterPage();
        choice.reset();
        grid.addFiles(Files(rows));
        if (kind)
            choice.chooseKind(kind);
        if (layerIndex)
            choice.chooseLayer(layerIndex);
    }

    // Passes on what setData returns: false for a read-only cell, but true for a number that is
    // refused with a message.
    bool type(int row, const QString &text)
    {
        return grid.setData(grid.index(row, TrackGridModel::LabelColumn), text);
    }
    void setChecked(int row, bool checked)
    {
        // Going through setData makes the grid update layers, records and numbers, as a click on
        // the box would.
        grid.setData(grid.index(row, TrackGridModel::CheckColumn),
                     checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
};

} // namespace

class TestTrackGridModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columns();
    void entryValidation_data();
    void entryValidation();
    void entryInLowerLayerGoesToGroupRow();
    void groupRowSkipsUncheckedRows();
    void lastRowNeverAsks();
    void sequentialAnswerIsKept();
    void clearingEntryRemovesRecord();
    void entryBeyondRecordCapacityIsRefused();
    void sequenceOutOfRangeMarked();
    void uncheckingRemovesRecordAndRenumbers();
    void headerClick_data();
    void headerClick();
    void chooseFilesTwice();
    void lengthsFromTheProbe();
    void cdGridFromTracks();
    void numberColumnEditability();
    void kindAndLayerChoices();
    void deferredEditingRunsFromEventLoop();
};

void TestTrackGridModel::columns()
{
    AppState state;
    TrackGridModel grid(TrackGridModel::Files, state.Tracks, state.Devices);
    const QStringList headers{"", "口", "#", "標題", "長度", "分層", "貼紙號碼", ""};
    QCOMPARE(grid.columnCount(), 8);
    for (int c = 0; c < 8; ++c)
        QCOMPARE(grid.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    QCOMPARE(TrackGridModel::ColumnName(TrackGridModel::Files, 1),
             QStringLiteral("MP3CheckColumn"));
    QCOMPARE(TrackGridModel::ColumnName(TrackGridModel::CdTracks, 7),
             QStringLiteral("CDStatusColumn"));

    // The title is the file name with its extension but without the folders.
    grid.addFiles({"/a/b/First Song.m4a", "/c/second.wav"});
    QCOMPARE(Column(grid, TrackGridModel::CheckColumn), QStringLiteral("True|True"));
    QCOMPARE(Column(grid, TrackGridModel::NumColumn), QStringLiteral("1|2"));
    QCOMPARE(Column(grid, TrackGridModel::TitleColumn),
             QStringLiteral("First Song.m4a|second.wav"));
    // One bar means two empty cells. Lengths arrive after addFiles has returned, and this test
    // does not wait for them.
    QCOMPARE(Column(grid, TrackGridModel::LenColumn), QStringLiteral("|"));
    // The same mark is available in two forms: as a check state for the box and as the text "True"
    // for the edit role.
    QCOMPARE(grid.data(grid.index(0, 1), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(grid.data(grid.index(0, 1), Qt::EditRole).toString(), QStringLiteral("True"));
}

void TestTrackGridModel::entryValidation_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("layerIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The number column expected for all three rows after typing into the first.
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<int>("records");

    QTest::newRow("no sticker") << 0 << 0 << "5"
                                << "請先選擇貼紙"
                                << "||" << 0;
    QTest::newRow("no layer") << 1 << 0 << "5"
                              << "請先選擇分層"
                              << "||" << 0;
    QTest::newRow("abc single colour") << 1 << 1 << "abc"
                                       << "請輸入 1 ~ 20000 的數字"
                                       << "||" << 0;
    QTest::newRow("20001 single colour") << 1 << 1 << "20001"
                                         << "請輸入 1 ~ 20000 的數字"
                                         << "||" << 0;
    QTest::newRow("0 single colour") << 1 << 1 << "0"
                                     << "請輸入 1 ~ 20000 的數字"
                                     << "||" << 0;
    // 10001 would be accepted for single colour; the upper limit depends on the kind.
    QTest::newRow("10001 four colour") << 2 << 2 << "10001"
                                       << "請輸入 1 ~ 10000 的數字"
                                       << "||" << 0;
    QTest::newRow("59500 music player") << 3 << 0 << "59500"
                                        << "請輸入 59501 ~ 59900 的數字"
                                        << "||" << 0;
    // The value lies inside the range, so it is refused for not being a whole number.
    QTest::newRow("1.5 music player") << 3 << 0 << "59501.5"
                                      << "請輸入 59501 ~ 59900 的數字"
                                      << "||" << 0;
    // Only the typed number is checked against the range. The rows after it run on to 20001 and
    // 20002 without a message.
    QTest::newRow("20000 single colour") << 1 << 1 << "20000"
                                         << ""
                                         << "20000|20001|20002" << 1;
    QTest::newRow("blanks trimmed") << 2 << 3 << " 12 "
                                    << ""
                                    << "12|13|14" << 1;
    // Kind 3 works without a layer, unlike the "no layer" row above with kind 1.
    QTest::newRow("music player sequence") << 3 << 0 << "59501"
                                           << ""
                                           << "59501|59502|59503" << 1;
    // Clearing a cell that has no number is accepted silently, with no message, no question and no
    // record.
    QTest::newRow("empty entry") << 1 << 1 << ""
                                 << ""
                                 << "||" << 0;
}

void TestTrackGridModel::entryValidation()
{
    QFETCH(int, kind);
    QFETCH(int, layerIndex);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, numbers);
    QFETCH(int, records);

    Page page(3, kind, layerIndex);
    // The cell is typed into even while read-only for the first two rows.
    page.grid.setNumberColumnEditable(true);
    // The answer is queued for the refused entries too, so that the last check can tell whether it
    // was used.
    page.dialogs.sequentialAnswers = {true};
    QVERIFY(page.type(0, typed));

    if (message.isEmpty()) {
        QVERIFY(page.dialogs.dialogs.isEmpty());
    } else {
        QCOMPARE(page.dialogs.dialogs.size(), 1);
        QCOMPARE(page.dialogs.dialogs.first().kind, DlgKind::Information);
        QCOMPARE(page.dialogs.dialogs.first().message, message);
    }
    // A refused text does not stay in the cell: the column is as empty as before.
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), numbers);
    QCOMPARE(page.state.Tracks.LabelRecCount, records);
    // The question is asked only for an accepted number.
    QCOMPARE(page.dialogs.sequentialAnswers.isEmpty(), records == 1);
}

void TestTrackGridModel::entryInLowerLayerGoesToGroupRow()
{
    // With AB, two rows in turn share one number: rows 0 and 1 form the first group, rows 2 and 3
    // the second.
    Page page(4, 1, 5); // AB
    QCOMPARE(Column(page.grid, TrackGridModel::LayerColumn), QStringLiteral("A|B|A|B"));
    page.dialogs.sequentialAnswers = {false};
    page.type(1, "7");
    QCOMPARE(page.state.Tracks.LabelRecCount, 1);
    // Row 1 was typed into, but the record belongs to row 0, where its group starts. Both rows
    // then show the 7.
    QCOMPARE(page.state.Tracks.LabelRec[0].pos, 0);
    QCOMPARE(page.state.Tracks.LabelRec[0].num, 7);
    // The answer was no, so the record is not automatic and the second group stays empty.
    QVERIFY(!page.state.Tracks.LabelRec[0].isAuto);
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("7|7||"));

    // The last row's entry belongs to row 2, which is not the last row: asked.
    page.dialogs.sequentialAnswers = {true};
    page.type(3, "9");
    QVERIFY(page.dialogs.sequentialAnswers.isEmpty());
    QCOMPARE(page.state.Tracks.LabelRec[1].pos, 2);
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("7|7|9|9"));
}

void TestTrackGridModel::groupRowSkipsUncheckedRows()
{
    // Row 1 gets no letter, like a row that is not checked.
    QList<TrackRow> rows(4);
    rows[0].layer = "A";
    rows[2].layer = "B";
    rows[3].layer = "C";
    // The search goes up from the given row, that row included, to the first letter of the layer
    // string. From row 3 with "ABC" it passes C, B and the blank row and stops at the A in row 0.
    // With "C" it stops where it began.
    QCOMPARE(GroupRowOf(rows, 3, 1, "ABC"), 0);
    QCOMPARE(GroupRowOf(rows, 2, 1, "BC"), 2);
    QCOMPARE(GroupRowOf(rows, 3, 1, "C"), 3);
    // With kind 3 there are no layers to group by, so a row is its own group.
    QCOMPARE(GroupRowOf(rows, 3, 3, ""), 3);
    // No row with the first letter above: row 0.
    QCOMPARE(GroupRowOf(rows, 3, 1, "DA"), 0);
}

void TestTrackGridModel::lastRowNeverAsks()
{
    Page page(3, 1, 1);
    page.dialogs.sequentialAnswers = {true};
    // Set in advance to show that the last row ignores it: the record is not automatic even though
    // the flag is on.
    page.state.Tracks.Autogen = true;
    page.type(2, "40");
    QCOMPARE(page.dialogs.sequentialAnswers.size(), 1); // not consumed
    QVERIFY(page.dialogs.dialogs.isEmpty());
    QCOMPARE(page.state.Tracks.LabelRecCount, 1);
    QVERIFY(!page.state.Tracks.LabelRec[0].isAuto);
    QVERIFY(page.state.Tracks.Autogen); // untouched
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("||40"));
}

void TestTrackGridModel::sequentialAnswerIsKept()
{
    Page page(3, 1, 1);
    page.dialogs.sequentialAnswers = {false};
    // Starts as the opposite of the coming answer, so the check below shows that the answer itself
    // was stored.
    page.state.Tracks.Autogen = true;
    page.type(0, "5");
    QVERIFY(!page.state.Tracks.Autogen);
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("5||"));
    page.dialogs.sequentialAnswers = {true};
    // The second record takes over from row 1, giving 8 and then 9, while row 0 keeps its own 5.
    page.type(1, "8");
    QVERIFY(page.state.Tracks.Autogen);
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("5|8|9"));
}

void TestTrackGridModel::clearingEntryRemovesRecord()
{
    Page page(3, 3, 0);
    page.type(0, "59501");
    QCOMPARE(page.state.Tracks.LabelRecCount, 1);
    // The refused text gives way to the number the row had from the sequence, 59502.
    page.type(1, "abc"); // refused: the row's group loses nothing it did not have
    QCOMPARE(page.state.Tracks.LabelRecCount, 1);
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("59501|59502|59503"));
    // Blanks are trimmed, so this counts as an empty entry. It removes the one record, and the
    // numbers derived from it in rows 1 and 2 go with it.
    page.type(0, "  ");
    QCOMPARE(page.state.Tracks.LabelRecCount, 0);
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("||"));
}

void TestTrackGridModel::entryBeyondRecordCapacityIsRefused()
{
    Page page(600, 3, 0);
    // The remainder keeps the numbers within 59501 to 59900: row 399 gets 59900 and row 400 starts
    // again at 59501. The records fill the rows from 0 up, and the test relies on row 550 lying
    // beyond them.
    for (int row = 0; row < LabelRecCapacity; ++row)
        QVERIFY(SetLabelRec(page.state.Tracks, row, 59501 + row % 400, false));
    page.dialogs.sequentialAnswers = {true};
    page.type(550, "59700");
    QCOMPARE(page.dialogs.messages(), QStringList{LabelRecFullMessage()});
    // The lack of space is reported before the question about a sequence, so the queued answer
    // stays.
    QCOMPARE(page.dialogs.sequentialAnswers.size(), 1); // no question
    QCOMPARE(page.state.Tracks.LabelRecCount, LabelRecCapacity);
    QCOMPARE(FindLabelRec(page.state.Tracks, 550), -1);
    QCOMPARE(page.grid.cellText(550, TrackGridModel::LabelColumn), QString());

    // A row that already has a number can still change it.
    page.dialogs.dialogs.clear();
    // Replacing a number needs no new record, so a full table does not stand in the way.
    page.type(10, "59800");
    QVERIFY(page.dialogs.dialogs.isEmpty());
    QCOMPARE(page.grid.cellText(10, TrackGridModel::LabelColumn), QStringLiteral("59800"));
}

void TestTrackGridModel::sequenceOutOfRangeMarked()
{
    Page page(3, 3, 0);
    page.type(0, "59899");
    // The third number passes the upper limit of 59900. It is still shown, and only that row is
    // marked in the status column.
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("59899|59900|59901"));
    QCOMPARE(Column(page.grid, TrackGridModel::StatusColumn), QString("||" + OutOfRangeText()));
}

void TestTrackGridModel::uncheckingRemovesRecordAndRenumbers()
{
    Page page(5, 1, 5); // AB
    page.type(0, "7");
    page.dialogs.sequentialAnswers = {false};
    page.type(2, "20");
    // The first entry alone gives 7|7|8|8|9. The 20 replaces the second group's number, but the
    // sequence still counts that group, so the last row stays 9 and does not become 8.
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("7|7|20|20|9"));

    // Rows 0, 2, 3 and 4 remain and are lettered A, B, A, B. The groups are now rows 0 and 2 with
    // 7, and rows 3 and 4 with 8.
    page.setChecked(1, false);
    // Row 2 now starts at position 1: its record no longer starts a group, but
    // the sequence from row 0 still covers the rows after it.
    QCOMPARE(Column(page.grid, TrackGridModel::LayerColumn), QStringLiteral("A||B|A|B"));
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("7||7|8|8"));
    // The record with 20 is kept, although its row is now the second of a group and its number is
    // not shown.
    QCOMPARE(page.state.Tracks.LabelRecCount, 2);

    // Unchecking row 0 deletes its record and moves row 2 back to the start of a group, so the
    // kept 20 takes effect again. It was entered without a sequence, so row 4, which starts the
    // next group, has no number.
    page.setChecked(0, false);
    QCOMPARE(page.state.Tracks.LabelRecCount, 1);
    QCOMPARE(page.state.Tracks.LabelRec[0].pos, 2);
    QCOMPARE(Column(page.grid, TrackGridModel::LayerColumn), QStringLiteral("||A|B|A"));
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("||20|20|"));
}

void TestTrackGridModel::headerClick_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("after");
    // The first row decides: all rows get the opposite of its mark, whatever they had before.
    QTest::newRow("first unchecked, rest checked") << "False|True|True" << 1 << "True|True|True";
    QTest::newRow("first checked, rest unchecked")
        << "True|False|False" << 1 << "False|False|False";
    QTest::newRow("all checked") << "True|True|True" << 1 << "False|False|False";
    // A click on any header but the check column's must leave the marks alone; column 3 is the
    // title.
    QTest::newRow("another column") << "False|True|True" << 3 << "False|True|True";
}

void TestTrackGridModel::headerClick()
{
    QFETCH(QString, before);
    QFETCH(int, column);
    QFETCH(QString, after);

    Page page(3, 1, 1);
    page.type(0, "5");
    const QStringList marks = before.split('|');
    for (int row = 0; row < marks.size(); ++row)
        page.setChecked(row, marks.at(row) == "True");
    // The values to compare are taken after the marks are set, because setChecked changes them
    // itself. Unchecking row 0, for example, removes the record that was just typed.
    const QString numbers = Column(page.grid, TrackGridModel::LabelColumn);
    const QString layers = Column(page.grid, TrackGridModel::LayerColumn);
    const int records = page.state.Tracks.LabelRecCount;

    page.grid.headerClicked(column);
    QCOMPARE(Column(page.grid, TrackGridModel::CheckColumn), after);
    // Neither records nor layers nor numbers change.
    QCOMPARE(page.state.Tracks.LabelRecCount, records);
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), numbers);
    QCOMPARE(Column(page.grid, TrackGridModel::LayerColumn), layers);
}

void TestTrackGridModel::chooseFilesTwice()
{
    Page page(0, 0, 0);
    page.choice.chooseKind(1);
    page.choice.chooseLayer(1);
    // These names serve one call of chooseFiles; the next call needs its own.
    page.dialogs.nextFiles = {"/m/a.mp3", "/m/b.wav"};
    QVERIFY(page.questions.chooseFiles());
    page.type(0, "3");
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("3|4"));
    // Unchecked so that the second choice of files has a mark to restore.
    page.setChecked(1, false);

    page.dialogs.nextFiles = {"/n/c.m4a"};
    QVERIFY(page.questions.chooseFiles());
    // The new file is added after the old ones. The choice of layer stays and is applied to all
    // three rows, but the marks go back to checked and the records are emptied.
    QCOMPARE(page.state.Tracks.MP3List, QStringList({"/m/a.mp3", "/m/b.wav", "/n/c.m4a"}));
    QCOMPARE(Column(page.grid, TrackGridModel::TitleColumn), QStringLiteral("a.mp3|b.wav|c.m4a"));
    QCOMPARE(Column(page.grid, TrackGridModel::CheckColumn), QStringLiteral("True|True|True"));
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("||"));
    QCOMPARE(Column(page.grid, TrackGridModel::LayerColumn), QStringLiteral("A|A|A"));
    QCOMPARE(page.state.Tracks.LabelRecCount, 0);

    // Cancelling the dialog changes nothing.
    QVERIFY(!page.questions.chooseFiles());
    QCOMPARE(page.grid.rowCount(), 3);

    // Entering the page again starts from nothing.
    page.grid.enterPage();
    QCOMPARE(page.grid.rowCount(), 0);
    QVERIFY(page.state.Tracks.MP3List.isEmpty());
}

// The length column shows what the transfer's probe finds: the length of each file
// the encoder reads, nothing for one it cannot read; a file chosen again keeps it.
void TestTrackGridModel::lengthsFromTheProbe()
{
    QTemporaryDir tmp;
    const QString wav = tmp.filePath("two seconds.wav");
    const QString m4a = tmp.filePath("long.m4a");
    const QString vorbis = tmp.filePath("vorbis.wav");
    // The two durations cover a length below a minute and one above it: 75 s must read 01:15.
    for (const auto &[file, seconds] : {std::pair{wav, 2}, std::pair{m4a, 75}}) {
        QCOMPARE(
            QProcess::execute("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                         QStringLiteral("sine=duration=%1").arg(seconds), file}),
            0);
    }
    // A file with a usual ending that the encoder cannot read; its cell has to stay empty without
    // holding up the others.
    QVERIFY(WriteUnreadableWav(vorbis));
    AppState state;
    TrackGridModel grid(TrackGridModel::Files, state.Tracks, state.Devices);
    // The spy is connected before the files are added, so the signal cannot be missed.
    QSignalSpy probed(&grid, &TrackGridModel::lengthsProbed);
    grid.addFiles({wav, vorbis, m4a});
    // Waiting runs the event loop, which lets the results of the probe reach the grid.
    QVERIFY(probed.wait(60000));
    QVERIFY(!grid.probingLengths());
    QCOMPARE(Column(grid, TrackGridModel::LenColumn), QStringLiteral("00:02||01:15"));
    // The length of a file that is already known appears at once, with no wait and without a new
    // probe being started.
    grid.addFiles({m4a});
    QCOMPARE(Column(grid, TrackGridModel::LenColumn), QStringLiteral("00:02||01:15|01:15"));
    QVERIFY(!grid.probingLengths());
}

void TestTrackGridModel::cdGridFromTracks()
{
    AppState state;
    state.Tracks.TrackList = {"Intro", "CD音軌 2"};
    // The times are taken over as text, so the form with hours stays as it is.
    state.Tracks.TimeList = {"04:05", "1:02:05"};
    // A count left over from earlier; filling the grid must set it back to 0.
    state.Tracks.LabelRecCount = 3;
    TrackGridModel grid(TrackGridModel::CdTracks, state.Tracks, state.Devices);
    grid.fillFromTracks();
    QCOMPARE(state.Tracks.LabelRecCount, 0);
    QCOMPARE(Column(grid, TrackGridModel::TitleColumn), QStringLiteral("Intro|CD音軌 2"));
    QCOMPARE(Column(grid, TrackGridModel::LenColumn), QStringLiteral("04:05|1:02:05"));
    QCOMPARE(Column(grid, TrackGridModel::CheckColumn), QStringLiteral("True|True"));
    QCOMPARE(grid.sourceCount(), 2);
}

void TestTrackGridModel::numberColumnEditability()
{
    Page page(2, 0, 0);
    const QModelIndex number = page.grid.index(0, TrackGridModel::LabelColumn);
    // Asks for the flags anew at each call, because they change with the choices made in between.
    auto editable = [&] { return page.grid.flags(number).testFlag(Qt::ItemIsEditable); };
    QVERIFY(!editable());
    // A read-only cell refuses the text in setData itself, before any check or message.
    QVERIFY(!page.type(0, "5"));
    QVERIFY(page.grid.flags(page.grid.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
    QVERIFY(!page.grid.flags(page.grid.index(0, 3)).testFlag(Qt::ItemIsEditable));

    page.choice.chooseKind(2);
    QVERIFY(!editable()); // four colour needs layers
    page.choice.chooseLayer(3);
    QVERIFY(editable());
    // The choice was made for the page's active grid, but the CD grid follows because it was
    // registered with addGrid.
    QVERIFY(page.cdGrid.numberColumnEditable()); // both grids
    page.choice.reset();
    QVERIFY(!editable());
    // Kind 3 opens the column at once, since it has no layer to wait for.
    page.choice.chooseKind(3);
    QVERIFY(editable());
    QVERIFY(page.cdGrid.numberColumnEditable());
}

void TestTrackGridModel::kindAndLayerChoices()
{
    Page page(4, 0, 0);
    // Both signals carry the label text first and the chosen index second.
    QSignalSpy stk(&page.choice, &StickerChoice::stkLabelChanged);
    QSignalSpy layer(&page.choice, &StickerChoice::layerLabelChanged);
    QCOMPARE(page.choice.stkLabelText(), QStringLiteral("選擇貼紙"));
    QCOMPARE(page.choice.layerLabelText(), QStringLiteral("選擇分層"));
    QVERIFY(!page.choice.layerMenuAllowed());
    QVERIFY(page.choice.stickerMenuAllowed());

    page.choice.chooseKind(1);
    QCOMPARE(stk.last().at(0).toString(), QStringLiteral("單色貼紙"));
    QCOMPARE(stk.last().at(1).toInt(), 1);
    QVERIFY(page.choice.layerMenuAllowed());
    page.choice.chooseLayer(5);
    QCOMPARE(layer.last().at(0).toString(), QStringLiteral("AB"));
    QCOMPARE(layer.last().at(1).toInt(), 5);
    page.type(0, "7");
    // Layer AB over four rows makes two groups, so the sequence from 7 needs only one more number.
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("7|7|8|8"));

    // The same layer again keeps the numbers; another one empties them.
    page.choice.chooseLayer(5);
    QCOMPARE(page.state.Tracks.LabelRecCount, 1);
    // Layer 11 is ABC. The fourth row starts a second group with A, and the number typed under AB
    // is dropped because its groups no longer exist.
    page.choice.chooseLayer(11);
    QCOMPARE(page.state.Tracks.LabelRecCount, 0);
    QCOMPARE(Column(page.grid, TrackGridModel::LayerColumn), QStringLiteral("A|B|C|A"));
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("|||"));

    // The same kind keeps everything.
    page.type(0, "9");
    // Choosing the current kind again must not count as a change, or the 9 typed above would be
    // lost.
    page.choice.chooseKind(1);
    QCOMPARE(page.state.Tracks.LabelRecCount, 1);

    // Kind 3 empties the layer string and the layer column at once, and the
    // status column of both grids.
    page.cdGrid.addFiles({}); // no effect on the CD grid's rows
    page.state.Tracks.TrackList = {"t"};
    page.cdGrid.fillFromTracks();
    page.cdGrid.RenumberGrid(false);
    page.choice.chooseKind(3);
    QCOMPARE(page.choice.stkLabelText(), QStringLiteral("隨身聽"));
    // Kind 3 clears the layer choice in all its forms: the index, the string and the label. The
    // label is empty here, while reset brings the prompt back.
    QCOMPARE(page.choice.LayerIndex(), 0);
    QCOMPARE(page.choice.LayerString(), QString());
    QCOMPARE(layer.last().at(0).toString(), QString());
    QVERIFY(!page.choice.layerMenuAllowed());
    QCOMPARE(page.state.Tracks.LabelRecCount, 0);
    QCOMPARE(Column(page.grid, TrackGridModel::LayerColumn), QStringLiteral("|||"));
    QCOMPARE(Column(page.grid, TrackGridModel::LabelColumn), QStringLiteral("|||"));

    page.choice.reset();
    QCOMPARE(page.choice.StickerKind(), 0);
    QCOMPARE(page.choice.layerLabelText(), QStringLiteral("選擇分層"));

    // No rows: the sticker menu stays shut.
    page.grid.enterPage();
    QVERIFY(!page.choice.stickerMenuAllowed());
}

void TestTrackGridModel::deferredEditingRunsFromEventLoop()
{
    Page page(2, 1, 1);
    // In this mode setData only stores the text. The checks and their message wait for the event
    // loop, so no dialog opens while the edit is still in progress.
    page.grid.setDeferredEditing(true);
    page.dialogs.sequentialAnswers = {true};
    page.type(0, "abc");
    // The typed text stays until the checks run.
    QCOMPARE(page.grid.cellText(0, TrackGridModel::LabelColumn), QStringLiteral("abc"));
    QVERIFY(page.dialogs.dialogs.isEmpty());
    // QTRY_COMPARE runs the event loop until the message arrives, which lets the postponed checks
    // take place. The plain comparison above must come first, while the loop has not yet run.
    QTRY_COMPARE(page.dialogs.messages(), QStringList{"請輸入 1 ~ 20000 的數字"});
    QCOMPARE(page.grid.cellText(0, TrackGridModel::LabelColumn), QString());
}

// Provides a main function with a core application and no display. That is enough here, because
// the grids are used as models without a view and the dialogs are scripted.
QTEST_GUILESS_MAIN(TestTrackGridModel)
#include "TestTrackGridModel.moc"
