/*
 * Exercises the track grid and its two popup menus by driving real widgets and checking what they
 * show, store and emit. The grid tests build a small object graph of state, model, scripted
 * dialogs and view, change it through the model or through simulated clicks and keys, then read
 * back cell text or rendered pixels. Cell colours and text are also checked as a plain function,
 * without a window. The menu tests need no grid and watch signals, visibility and hover state.
 * Results that arrive through the event loop are polled with the QTRY macros rather than compared
 * at once.
 */
#include "app/AppState.h"
#include "support/ScriptedInteraction.h"
#include "transfer/RenumberGrid.h"
#include "transfer/StickerChoice.h"
#include "transfer/TrackGridModel.h"
#include "ui/LayerMenuLayout.h"
#include "ui/StkMenuLayout.h"
#include "ui/TrackGridView.h"
#include "ui/pages/TrackGridQuestions.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Declaration order matters here: the model is built from parts of the state, the questions from
// the model and the dialogs, and the view is declared last so that it is destroyed before the
// model it displays. Each test makes its own fixture, so no rows or choices leak between tests.
struct Fixture
{
    AppState state;
    ScriptedInteraction dialogs;
    TrackGridModel model{TrackGridModel::Files, state.Tracks, state.Devices};
    TrackGridQuestions questions{model, dialogs};
    StickerChoice choice{state.Tracks};
    TrackGridView view{QStringLiteral("MP3Grid")};

    Fixture()
    {
        // Makes this model the one the sticker choice acts on, so later chooseKind and chooseLayer
        // calls reach the grid under test.
        choice.setActiveGrid(&model);
        model.addFiles({"/m/one.mp3", "/m/two.mp3", "/m/three.mp3"});
        view.setModel(&model);
        view.resize(900, 400);
        view.show();
    }

    // Counts pixels of a cell that are clearly of one hue.
    int pixels(int row, int column, bool (*match)(QColor))
    {
        // Grabbing the viewport rather than the whole view leaves out headers and frame, so the
        // image has the same origin as visualRect and the cell rectangle can index it directly.
        const QImage image = view.viewport()->grab().toImage();
        const QRect cell = view.visualRect(model.index(row, column));
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += match(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    }
};

// Accepts a pixel only if green clearly dominates. The placeholder colour (0, 128, 0) passes,
// since 128 exceeds 90 and beats the other channels by more than 60, while black, grey and white
// fail because their channels are equal.
bool Green(QColor c)
{
    return c.green() > 90 && c.green() > c.red() + 60 && c.green() > c.blue() + 60;
}

// The same idea for red: (255, 0, 0) passes, and the equal channels of black, grey and white text
// or background never do.
bool Red(QColor c)
{
    return c.red() > 150 && c.red() > c.green() + 80 && c.red() > c.blue() + 80;
}

} // namespace

// Qt Test runs the private slots in declaration order, except that cellLooks_data is not a test
// itself: it supplies the rows for which cellLooks is repeated.
class TestTrackGridView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnWidths();
    void cellLooks_data();
    void cellLooks();
    void placeholderDrawnNotStored();
    void headerAndCheckClicks();
    void editingThroughTheView();
    void stickerMenu();
    void layerMenuHover();
};

// Checks that columns 0 to 6 keep fixed widths and that the status column, 7, takes what is left
// of the viewport.
void TestTrackGridView::columnWidths()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QCOMPARE(f.view.objectName(), QStringLiteral("MP3Grid"));
    const QList<int> widths{36, 36, 40, 302, 71, 47, 87};
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(f.view.columnWidth(c), widths.at(c));
    // The fixed widths add up to 619 (36 + 36 + 40 + 302 + 71 + 47 + 87), so the last column must
    // be exactly the viewport width minus that. Changing any fixed width means changing this
    // number too.
    QCOMPARE(f.view.columnWidth(7), f.view.viewport()->width() - 619);
    QVERIFY(f.view.columnWidth(7) > 200);

    f.view.resize(1100, 400);
    // Polled because the new size may reach the header only once events are processed.
    QTRY_COMPARE(f.view.columnWidth(7), f.view.viewport()->width() - 619);
    QCOMPARE(f.view.columnWidth(3), 302);

    // Enough rows for a vertical scroll bar: the status column gives way.
    const int before = f.view.columnWidth(7);
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("/m/%1.mp3").arg(i);
    f.model.addFiles(many);
    QTRY_VERIFY(f.view.columnWidth(7) < before);
    // The scroll bar narrows the viewport itself, so the same subtraction still holds.
    QCOMPARE(f.view.columnWidth(7), f.view.viewport()->width() - 619);

    TrackGridView cd(QStringLiteral("CDGrid"));
    QCOMPARE(cd.objectName(), QStringLiteral("CDGrid"));
}

// Each row gives the inputs of one cell and the look expected for it. The order of the values must
// match the order of the addColumn calls.
void TestTrackGridView::cellLooks_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<bool>("leading");

    const QColor white(0xFFFFFFFF), blue = QColor::fromRgba(0xFFADD8E6);
    const QColor black = QColor::fromRgba(0xFF000000), grey = QColor::fromRgba(0xFF808080);
    const QColor red = QColor::fromRgba(0xFFFF0000), green = QColor::fromRgba(0xFF008000);
    // The first three rows fix when the placeholder appears: the number is empty and the row is
    // checked, even with kind 0. Unchecking the row removes it and turns the colour grey.
    QTest::newRow("empty number, checked")
        << true << 6 << "" << 1 << false << "請輸入編號" << green << white << true << false;
    QTest::newRow("empty number, no kind yet")
        << true << 6 << "" << 0 << false << "請輸入編號" << green << white << true << false;
    QTest::newRow("empty number, unchecked")
        << false << 6 << "" << 1 << false << "" << grey << white << false << false;
    // Limits depend on the kind: 20000 is still black for kind 1 and 20001 is red, while kind 2
    // already rejects 10001 and kind 3 rejects 59500 from below.
    QTest::newRow("number in range")
        << true << 6 << "20000" << 1 << false << "20000" << black << white << false << false;
    QTest::newRow("number beyond kind 1")
        << true << 6 << "20001" << 1 << false << "20001" << red << white << false << false;
    QTest::newRow("number beyond kind 2")
        << true << 6 << "10001" << 2 << false << "10001" << red << white << false << false;
    QTest::newRow("number below kind 3")
        << true << 6 << "59500" << 3 << false << "59500" << red << white << false << false;
    QTest::newRow("status red") << true << 7 << "x" << 1 << false << "x" << red << white << false
                                << true;
    // Unchecked wins over the red of the status column. The selected rows below show that
    // selection changes the background and leaves the text colour alone.
    QTest::newRow("status unchecked grey")
        << false << 7 << "x" << 1 << false << "x" << grey << white << false << true;
    QTest::newRow("title selected")
        << true << 3 << "a.mp3" << 1 << true << "a.mp3" << black << blue << false << true;
    QTest::newRow("layer unchecked selected")
        << false << 5 << "" << 1 << true << "" << grey << blue << false << false;
}

void TestTrackGridView::cellLooks()
{
    QFETCH(bool, checked);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(bool, selected);
    QFETCH(QString, shown);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(bool, placeholder);
    QFETCH(bool, leading);

    TrackRow row;
    row.checked = checked;
    // The look is computed from the arguments alone, so no model or view is needed. Only the
    // checked flag of the row is varied.
    const TrackCellLook look = TrackGridDelegate::CellLook(row, column, text, kind, selected);
    QCOMPARE(look.text, shown);
    QCOMPARE(look.foreground, foreground);
    QCOMPARE(look.background, background);
    QCOMPARE(look.placeholder, placeholder);
    QCOMPARE(look.alignment.testFlag(Qt::AlignLeading), leading);
    // Alignment is either leading or centred, so one expected flag covers both checks.
    QCOMPARE(look.alignment.testFlag(Qt::AlignHCenter), !leading);
}

// Compares painted pixels with model text, to prove that the placeholder exists only on screen and
// never becomes a stored number.
void TestTrackGridView::placeholderDrawnNotStored()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    // Kind 3 is chosen first because it decides the range that the numbers below are judged by.
    f.choice.chooseKind(3);
    f.model.setData(f.model.index(0, TrackGridModel::CheckColumn), Qt::Unchecked,
                    Qt::CheckStateRole);
    f.model.setData(f.model.index(2, TrackGridModel::LabelColumn), "59899");
    QTRY_COMPARE(f.model.cellText(2, TrackGridModel::LabelColumn), QStringLiteral("59899"));

    // Row 1 is checked and empty: green placeholder on screen, nothing in the model.
    QVERIFY(f.pixels(1, TrackGridModel::LabelColumn, Green) > 10);
    QCOMPARE(f.model.cellText(1, TrackGridModel::LabelColumn), QString());
    // Read through the display role as well, since that is what a view would ask for.
    QCOMPARE(f.model.data(f.model.index(1, TrackGridModel::LabelColumn)).toString(), QString());
    // Row 0 is unchecked: no placeholder.
    QCOMPARE(f.pixels(0, TrackGridModel::LabelColumn, Green), 0);
    // A number in range is not red; the status of a checked row is red text.
    QCOMPARE(f.pixels(2, TrackGridModel::LabelColumn, Red), 0);

    // Beyond the range: red number and the status text.
    f.model.setData(f.model.index(2, TrackGridModel::LabelColumn), "59900");
    QTRY_COMPARE(f.model.cellText(2, TrackGridModel::LabelColumn), QStringLiteral("59900"));
    // Entering a number in row 1 renumbers the row after it: row 1 takes 59900, so row 2 moves on
    // to 59901, which is out of range.
    f.model.setData(f.model.index(1, TrackGridModel::LabelColumn), "59900");
    QTRY_COMPARE(f.model.cellText(2, TrackGridModel::LabelColumn), QStringLiteral("59901"));
    QCOMPARE(f.model.cellText(2, TrackGridModel::StatusColumn), OutOfRangeText());
    // A threshold is used instead of an exact count because the number of coloured pixels depends
    // on font and smoothing.
    QVERIFY(f.pixels(2, TrackGridModel::LabelColumn, Red) > 10);
    QVERIFY(f.pixels(2, TrackGridModel::StatusColumn, Red) > 10);
}

// Clicking the header of column 1 switches all three rows off and then on again, while a click on
// one row's check box changes that row.
void TestTrackGridView::headerAndCheckClicks()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QHeaderView *header = f.view.horizontalHeader();
    QCOMPARE(f.model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("貼紙號碼"));
    // Section 1 is 36 pixels wide, so an offset of 18 hits its middle.
    const QPoint checkHeader(header->sectionViewportPosition(1) + 18, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    QCOMPARE(f.model.cellText(0, 1) + f.model.cellText(1, 1) + f.model.cellText(2, 1),
             QStringLiteral("FalseFalseFalse"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    QCOMPARE(f.model.cellText(2, 1), QStringLiteral("True"));
    // Another header does nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 10, header->height() / 2));
    QCOMPARE(f.model.cellText(0, 1), QStringLiteral("True"));

    // Clicking the check box of a row unchecks it.
    QStyleOptionViewItem option;
    // initFrom also fills in the rectangle, with that of the whole viewport, so the cell's
    // rectangle has to be assigned after it.
    option.initFrom(f.view.viewport());
    option.rect = f.view.visualRect(f.model.index(1, 1));
    // Without this flag the style reserves no space for a check box and the click would have no
    // proper target.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        f.view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &f.view);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(f.model.cellText(1, 1), QStringLiteral("False"));
}

void TestTrackGridView::editingThroughTheView()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    f.choice.chooseKind(1);
    f.choice.chooseLayer(5); // AB
    // The scripted answer must be in place before the edit, because committing the number asks
    // whether to number in sequence.
    f.dialogs.sequentialAnswers = {true};
    const QModelIndex cell = f.model.index(1, TrackGridModel::LabelColumn);
    f.view.setCurrentIndex(cell);
    f.view.edit(cell);
    // Item views create their editors as children of the viewport, so the open editor is found
    // there.
    auto *editor = f.view.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The B row's entry lands on the A row above, in sequence.
    QTRY_COMPARE(f.model.cellText(0, TrackGridModel::LabelColumn), QStringLiteral("12"));
    QCOMPARE(f.model.cellText(2, TrackGridModel::LabelColumn), QStringLiteral("13"));
    // An empty list shows that the question was really asked and used up the answer.
    QVERIFY(f.dialogs.sequentialAnswers.isEmpty());
}

// The menu starts hidden, opens on request, and closes itself after reporting the tag of the
// clicked button.
void TestTrackGridView::stickerMenu()
{
    QWidget page;
    page.resize(400, 300);
    auto *menu = new StkMenuLayout(&page);
    page.show();
    QVERIFY(menu->isHidden());
    menu->open();
    QVERIFY(menu->isVisible());
    QSignalSpy chosen(menu, &StkMenuLayout::kindChosen);
    const QStringList texts{"單色貼紙", "四色貼紙", "隨 身 聽"};
    for (int tag = 1; tag <= 3; ++tag) {
        QPushButton *button =
            page.findChild<QPushButton *>(QStringLiteral("StkMenu%1Btn").arg(tag));
        QVERIFY(button);
        QCOMPARE(button->text(), texts.at(tag - 1));
        QCOMPARE(button->property("Tag").toInt(), tag);
    }
    QTest::mouseClick(menu->button(3), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 3);
    QVERIFY(menu->isHidden());
}

// Follows the hover state through opening, moving, leaving, choosing and closing. The menu must
// close on the page background only after something was hovered since it opened.
void TestTrackGridView::layerMenuHover()
{
    QWidget page;
    page.resize(500, 400);
    auto *menu = new LayerMenuLayout(&page);
    page.show();
    QSignalSpy chosen(menu, &LayerMenuLayout::layerChosen);
    QCOMPARE(page.findChildren<LayerMenuItem *>().size(), 15);
    QCOMPARE(page.findChild<LayerMenuItem *>("LayerMenuImg05")->text(), QStringLiteral("AB"));
    QCOMPARE(page.findChild<LayerMenuItem *>("LayerMenuImg15")->text(), QStringLiteral("ABCD"));

    menu->highlightItem(4); // hover left over from an earlier opening
    menu->open();
    QVERIFY(menu->isVisible());
    // Opening clears the leftover highlight's effects; otherwise the next closeIfSelecting call
    // would close the menu at once.
    QVERIFY(!menu->layerSelecting());
    QCOMPARE(menu->lastLayerTag(), 0);

    menu->closeIfSelecting(); // nothing hovered yet: stays open
    QVERIFY(menu->isVisible());

    menu->highlightItem(3);
    QVERIFY(menu->isHighlighted(3));
    // The stored tag is not the item number: item 3 gives 5 and item 5 gives 9, which fits twice
    // the number minus one. The signal further down carries the plain item number.
    QCOMPARE(menu->lastLayerTag(), 5);
    QVERIFY(menu->layerSelecting());
    menu->highlightItem(5); // the previous item turns back
    QVERIFY(!menu->isHighlighted(3));
    QVERIFY(menu->isHighlighted(5));
    QCOMPARE(menu->lastLayerTag(), 9);
    menu->dropHighlight(5);
    QVERIFY(!menu->isHighlighted(5));
    QCOMPARE(menu->lastLayerTag(), 0);
    // Leaving an item resets the tag to 0 but keeps the selecting state, which is what lets the
    // background close the menu afterwards.
    QVERIFY(menu->layerSelecting());

    // A release on an item that is not highlighted is no click.
    menu->chooseItem(5);
    QCOMPARE(chosen.size(), 0);

    // The real pointer: hover, then release on the highlighted item.
    LayerMenuItem *ab = menu->item(5);
    // Item 5 lost its highlight above, so it is set again before the click; a release on it would
    // otherwise be ignored.
    menu->highlightItem(5);
    QTest::mouseClick(ab, Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 5);
    QVERIFY(menu->isHidden());
    QCOMPARE(menu->lastLayerTag(), 0);
    QVERIFY(!menu->isHighlighted(5));

    // After hovering, entering the page background closes the menu.
    menu->open();
    menu->highlightItem(1);
    menu->closeIfSelecting();
    QVERIFY(menu->isHidden());
}

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTrackGridView)
#include "TestTrackGridView.moc"
