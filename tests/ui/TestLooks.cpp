// The window's looks, with its real style: every text shows whole in both languages
// (labels, buttons, picture buttons, check boxes and grid headers measured with their
// own fonts against the room they have, on every page and in the dialogs), and every
// check box, on a page or in a list, looks the same.
#include "app/AppState.h"
#include "app/QtTranslations.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/PictureButton.h"
#include "ui/SettingsPage.h"
#include "ui/Theme.h"
#include "ui/pages/IsbnPage.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

namespace {

// Drawing through the scaled view rounds glyphs differently: a text needs this
// much room to spare.
constexpr int Slack = 2;

// The object name comes first, so that a failure message tells which widget cuts its text.
QString Describe(const QWidget *widget, const QString &text)
{
    return QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
}

// Adds to `cut` the parts of the label's text that its room cannot hold. Rich text is passed over
// because font metrics would count its tags as drawn characters. The test for "<" also covers
// labels that leave the format to Qt's own detection, and with them a plain text that holds that
// sign.
void CheckLabel(const QLabel *label, QStringList *cut)
{
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText || text.contains(QLatin1Char('<')))
        return;
    // contentsRect() does not take off the label's own margin, which lies on both sides: a width
    // of 200 with a margin of 5 leaves 190.
    const int room = label->contentsRect().width() - 2 * qMax(0, label->margin());
    const QFontMetrics metrics = label->fontMetrics();
    if (label->wordWrap()) {
        // Each word fits a line (Chinese breaks between any two characters), and all
        // the lines fit the label's height.
        static const QRegularExpression space(QStringLiteral("\\s+"));
        for (const QString &word : text.split(space, Qt::SkipEmptyParts)) {
            // The wrap flag breaks a word where its script allows it. A Latin word without a break
            // point keeps its full width and so comes out wider than the room. The height of 1000
            // just leaves space for the lines.
            const QRect drawn =
                metrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, word);
            if (drawn.width() + Slack > room)
                *cut << Describe(label, word);
        }
        // Words that fit one by one can still wrap into more lines than the label is tall, so the
        // height needed at the present width is compared as well.
        if (label->heightForWidth(label->width()) > label->height())
            *cut << Describe(label, text) + QStringLiteral(" (too many lines)");
        return;
    }
    // Without word wrap a line shows whole or is cut, so the lines between the breaks are measured
    // one at a time. Both "\n" and "\r\n" end a line.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (metrics.horizontalAdvance(line) + Slack > room)
            *cut << Describe(label, line);
    }
    // Two line breaks make three lines: two line spacings plus the height of the last line. With a
    // spacing of 20 and a height of 18 that is 58 pixels.
    if (text.count(QLatin1Char('\n')) * metrics.lineSpacing() + metrics.height() >
        label->contentsRect().height())
        *cut << Describe(label, text) + QStringLiteral(" (too many lines)");
}

// The texts under `root` that do not show whole.
QStringList CutTexts(const QWidget *root)
{
    QStringList cut;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        // isVisible() is also false when a parent is hidden, so the pages behind the current one
        // are left out. A caller must therefore show what it wants measured first.
        if (!widget->isVisible())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            CheckLabel(label, &cut);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            // The size hint comes from the style and counts padding and the check indicator as
            // well as the text, so no slack is added here.
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
                cut << Describe(button, button->text());
        } else if (const auto *picture = qobject_cast<const PictureButton *>(widget)) {
            if (!picture->caption().isEmpty() && !picture->captionFits())
                cut << Describe(picture, picture->caption());
        } else if (const auto *header = qobject_cast<const QHeaderView *>(widget)) {
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section) || !header->model())
                    continue;
                const QString title =
                    header->model()->headerData(section, header->orientation()).toString();
                QFont font = header->font();
                // The titles are measured at 14 pixels, whatever size the header's own font
                // reports. With the 4 pixels of padding and the slack, a title 94 pixels wide
                // needs a section of 100.
                font.setPixelSize(14);
                if (QFontMetrics(font).horizontalAdvance(title) + 4 + Slack >
                    header->sectionSize(section))
                    cut << Describe(header->parentWidget(), title);
            }
        }
    }
    return cut;
}

// A check box's indicator as `widget` draws it, on white.
QImage Indicator(const QWidget *widget, bool checked)
{
    QImage image(26, 26, QImage::Format_ARGB32);
    // A new image holds undefined pixels. The pictures are compared pixel by pixel, so what the
    // style leaves unpainted must have a known colour.
    image.fill(Qt::white);
    QPainter painter(&image);
    const QStyle::State state =
        QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    if (qobject_cast<const QAbstractItemView *>(widget)) {
        QStyleOptionViewItem option;
        option.initFrom(widget);
        // initFrom() copies the widget's present state, such as focus or being disabled. Setting
        // the state after it keeps these out of the picture, so that two boxes differ by their
        // style alone.
        option.state = state;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = checked ? Qt::Checked : Qt::Unchecked;
        // Replaces the widget's own rectangle: 22 pixels with 2 to spare on both sides fill the 26
        // of the image.
        option.rect = QRect(2, 2, 22, 22);
        widget->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter,
                                       widget);
    } else {
        QStyleOptionButton option;
        option.initFrom(widget);
        option.state = state;
        option.rect = QRect(2, 2, 22, 22);
        widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    }
    return image;
}

// Counts the pixels that are not equal. Both images must have the same size, as the ones from
// Indicator() do, since the bounds are taken from `a`.
int Differing(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for its namesake, and init() and cleanup() run around every row, so a row starts with a
// fresh window.
class TestLooks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pagesShowEveryText_data();
    void pagesShowEveryText();
    void dialogsShowEveryText_data();
    void dialogsShowEveryText();
    void oneCheckBoxLook();

private:
    void useLanguage(bool english);
    void goToPage(PageIndex page);

    WindowFixture m_window;
};

void TestLooks::init()
{
    m_window.init();
}

void TestLooks::cleanup()
{
    m_window.cleanup();
    // The language belongs to the application and outlives the window. It is put back so that a
    // test that sets none, such as oneCheckBoxLook(), does not depend on the one before.
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
}

void TestLooks::useLanguage(bool english)
{
    QVERIFY(ApplyUiLanguage(english ? UiLanguage::English : UiLanguage::TraditionalChinese));
    // Handles what the change of language left in the event queue, so that later measuring sees
    // the new texts.
    QCoreApplication::processEvents();
}

void TestLooks::goToPage(PageIndex page)
{
    // The label database cannot be reached here, and the paging page says so.
    if (page == PageIndex::Paging)
        MessageDialog::setNextAnswer(Answer::Centre);
    // Any answer has to be queued before this call, because the message would otherwise wait for a
    // user.
    m_window.form()->goToPage(page);
    QTRY_VERIFY(m_window.find(QStringLiteral("DlgLayout"))->isHidden());
}

void TestLooks::pagesShowEveryText_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<PageIndex>("page");
    // One row for each language and page, named like "en page 3".
    for (const bool english : {false, true}) {
        for (const PageIndex page : AllPages())
            QTest::addRow("%s page %d", english ? "en" : "zh", int(page)) << english << page;
    }
}

void TestLooks::pagesShowEveryText()
{
    QFETCH(bool, english);
    QFETCH(PageIndex, page);
    useLanguage(english);
    // The page is opened after the language is set, so it is reached with the new texts in place.
    goToPage(page);
    if (page == PageIndex::Settings) {
        // Four pens, an update offered with its note.
        auto *settings = m_window.form()->findChild<SettingsPage *>();
        settings->setFirmwareText(QStringLiteral("1: V2.0.31 (QP-2041)\r\n2: V2.0.31 "
                                                 "(QP-2042)\r\n3: V2.0.29 (QP-2043)\r\n4: "
                                                 "V2.0.31 (QP-2044)"));
        // Shown by hand, since CutTexts() passes over hidden widgets and these texts would go
        // unmeasured.
        m_window.find(QStringLiteral("UpgradeFirmwareBtn"))->show();
        settings->ChargeWarningLabel()->show();
    }
    if (page == PageIndex::Paging) {
        // The grid and the steps of the page once a book with label and MP3 files (the
        // most columns) is chosen.
        CatalogueSelection &chosen = m_window.form()->state().Catalogue;
        chosen.ISBN_Type = QStringLiteral("E");
        chosen.ISBN_List_No = {QStringLiteral("9789860000001")};
        chosen.ISBN_List_Title = {QStringLiteral("English Book 1")};
        chosen.ISBN_List_CD = {QString()};
        chosen.ISBN_List_Str = {QString()};
        // Emitting the page's signal from outside takes the same path as a choice made there, so
        // the selection must be complete before this line.
        Q_EMIT m_window.form()->findChild<IsbnPage *>()->booksChosen(false);
    }
    const QWidget *shown =
        m_window.find<QStackedWidget>(QStringLiteral("MainTabControl"))->currentWidget();
    QStringList cut = CutTexts(shown);
    cut << CutTexts(m_window.find(QStringLiteral("ControlPanel")));
    // The joined list names all the cut texts of the page in one failure.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestLooks::dialogsShowEveryText_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("kind");
    for (const bool english : {false, true}) {
        for (const DlgKind kind :
             {DlgKind::ProgressMessage, DlgKind::NoBookNotice, DlgKind::PrepareStickersNotice,
              DlgKind::Information, DlgKind::OkCancel, DlgKind::CancellableDownload,
              DlgKind::YesNoWithNote, DlgKind::GoNowAskLater})
            QTest::addRow("%s kind %d", english ? "en" : "zh", int(kind)) << english << int(kind);
    }
}

void TestLooks::dialogsShowEveryText()
{
    QFETCH(bool, english);
    QFETCH(int, kind);
    useLanguage(english);
    auto *dialog = m_window.find<MessageDialog>(QStringLiteral("DlgLayout"));
    // The "\r" matters for the kind with a note, which puts what follows it in the red label. Both
    // labels are then measured.
    dialog->ShowDlg(DlgKind(kind), QStringLiteral("Is the pen fully charged?\r(If unsure, do not "
                                                  "update: a low battery can stop the pen)"));
    const QStringList cut = CutTexts(dialog);
    // Hidden after measuring, since hidden texts are skipped, and before the check, since a failed
    // check leaves the function at once.
    dialog->HideDlg();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// The boxes of the pages and of the lists and grids: one look, checked and unchecked
// far apart.
void TestLooks::oneCheckBoxLook()
{
    QList<const QWidget *> boxes;
    for (const QWidget *widget : m_window.form()->findChildren<QWidget *>()) {
        if (qobject_cast<const QCheckBox *>(widget) ||
            qobject_cast<const QAbstractItemView *>(widget))
            boxes << widget;
    }
    // Guards against a search that finds next to nothing, which would let the loop below pass
    // without comparing much.
    QVERIFY(boxes.size() > 10);
    const QImage checked = Indicator(boxes.first(), true);
    const QImage unchecked = Indicator(boxes.first(), false);
    // A quarter of the 676 pixels is 169, so at least 170 must differ.
    QVERIFY2(Differing(checked, unchecked) > 26 * 26 / 4, "checked and unchecked look alike");
    for (const QWidget *box : std::as_const(boxes)) {
        QVERIFY2(Indicator(box, true) == checked, qPrintable(box->objectName()));
        QVERIFY2(Indicator(box, false) == unchecked, qPrintable(box->objectName()));
    }
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The theme is applied before a test builds its window, so that sizes and indicators come from
    // the program's style.
    Theme::Apply();
    TestLooks test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestLooks.moc"
