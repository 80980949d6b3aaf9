/*
 * Lists the textbooks fetched from the server with a tick per row and installs the ticked ones
 * onto the pens. On entry the fetched lines go both into BookList and, through fill, into the
 * grid, and installTextbooks later pairs them by row index, so the two must stay in the same
 * order. Ticks live only in the grid's first column; a change there goes through itemChanged to
 * markRow, which recolours the row. Status texts return from the job by the same row index.
 */
#include "ui/pages/TextbookPage.h"

#include "app/FolderState.h"
#include "app/JobHost.h"
#include "tools/BookList.h"
#include "tools/TextbookInstall.h"
#include "ui/PictureButton.h"
#include "ui/Theme.h"
#include "ui/TrackGridView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QTableWidget>

namespace {

// The values are the grid's column positions. markRow loops from NumColumn to StatusColumn, so the
// text columns have to stay next to each other.
enum GridColumn
{
    CheckColumn = 0,
    NumColumn = 1,
    TitleColumn = 2,
    StatusColumn = 3,
};

// Leaving out Qt::ItemIsEditable is what makes the cell read-only; it can still be selected. The
// caller passes only the horizontal alignment, as the vertical centre is added here.
QTableWidgetItem *ReadOnlyItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFont(Theme::Font(14));
    return item;
}

} // namespace

// The layout's event filter sizes the grid, so the grid gets no geometry of its own here. The
// labels are set by retranslate, which has to come after both the grid and the install button
// exist.
TextbookPage::TextbookPage(const ToolContext &context, QWidget *parent)
    : Page(PageIndex::Textbook, parent)
    , m_context(context)
{
    m_layout = new QWidget(this);
    m_layout->setObjectName(QStringLiteral("Layout5"));
    m_layout->setGeometry(0, 0, 1024, 670);
    m_layout->installEventFilter(this);
    m_grid = new QTableWidget(0, 4, m_layout);
    m_grid->setObjectName(QStringLiteral("TextbookGrid"));
    // The grey header of the other grids.
    m_grid->setHorizontalHeader(new TrackGridHeader(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(CheckColumn, 41);
    m_grid->setColumnWidth(NumColumn, 55);
    m_grid->setColumnWidth(TitleColumn, 391);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setStyleSheet(QStringLiteral(
        "QTableWidget { border: none; border-radius: 18px; background: white; gridline-color: "
        "#e3eef4;"
        " font-size: 16px; color: #333d47; selection-background-color: #ADD8E6;"
        " selection-color: black; }"));
    m_listNotice = new QLabel(m_layout);
    m_listNotice->setObjectName(QStringLiteral("TextbookListNotice"));
    // Between the grid and the button row.
    m_listNotice->setGeometry(75, 480, 874, 40);
    m_listNotice->setFont(Theme::Font(14));
    m_listNotice->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_listNotice->hide();
    m_install = addActionButton(
        QStringLiteral("DoTextbookBtn"), {}, QStringLiteral(":/art/pill_textbook.svg"),
        QStringLiteral(":/art/icon_download.svg"), QRect(840, 552, 160, 52));
    PictureButton *back = addBackButton(QStringLiteral("ToolBackBtn3"));
    connect(m_install, &PictureButton::clicked, this, &TextbookPage::installTextbooks);
    connect(back, &PictureButton::clicked, this, &TextbookPage::backClicked);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TextbookPage::toggleAllTicks);
    // markRow sets the colour of the other cells, and each such change emits itemChanged again.
    // The column test stops those signals from calling markRow in a loop.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == CheckColumn)
            markRow(item->row());
    });
    retranslate();
}

// With the layout at 1024 by 670 the grid becomes 873 by 429 at (75, 40). It then ends at y 469,
// just above the notice that starts at 480.
bool TextbookPage::eventFilter(QObject *watched, QEvent *event)
{
    // The grid takes the layout's size less fixed margins.
    if (watched == m_layout && event->type() == QEvent::Resize)
        m_grid->setGeometry(75, 40, m_layout->width() - 151, m_layout->height() - 241);
    return Page::eventFilter(watched, event);
}

// The old rows and notice go first, so that nothing stale shows during the fetch. A failed fetch
// still passes through fill, and the notice is set on every entry, which hides it again once a
// fetch succeeds.
void TextbookPage::enter()
{
    m_grid->setRowCount(0);
    m_listNotice->hide();
    QCoreApplication::processEvents(); // the empty page shows while the list is fetched
    // A failed fetch (an error page too) lists nothing and says why on the page.
    const BookListFetch fetched = LoadBookList(*m_context.http);
    BookList = fetched.lines;
    fill(fetched.lines);
    m_listNotice->setText(fetched.failure);
    m_listNotice->setVisible(!fetched.failure.isEmpty());
}

// With the grid's signals blocked, setting the items does not trigger markRow through itemChanged,
// so it is called once per row when all four cells are there. The view still updates, because it
// listens to the model and not to the blocked signals.
void TextbookPage::fill(const QStringList &lines)
{
    const QSignalBlocker quiet(m_grid);
    m_grid->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(Qt::Unchecked);
        check->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(row, CheckColumn, check);
        m_grid->setItem(row, NumColumn, ReadOnlyItem(QString::number(row + 1), Qt::AlignHCenter));
        // Before the double colon, BookList names what tools/BookList.h declares; on its own, in
        // this class, it is the member holding the lines.
        m_grid->setItem(row, TitleColumn,
                        ReadOnlyItem(BookList::Title(lines.at(row)), Qt::AlignLeft));
        m_grid->setItem(row, StatusColumn, ReadOnlyItem({}, Qt::AlignLeft));
        markRow(row);
    }
}

// The row must already have its tick cell, which is read without a null test. The text cells may
// still be missing and are then skipped.
void TextbookPage::markRow(int row)
{
    // Ticked rows read black, the others grey.
    const bool ticked = m_grid->item(row, CheckColumn)->checkState() == Qt::Checked;
    const QColor ink = ticked ? QColor(0xFF000000u) : QColor(0xFF808080u);
    for (int column = NumColumn; column <= StatusColumn; ++column) {
        if (QTableWidgetItem *item = m_grid->item(row, column))
            item->setForeground(ink);
    }
}

// The first row decides for all: if it is ticked every row is unticked, otherwise every row is
// ticked. With ticks on, off, on, the result is three empty boxes. Signals are not blocked here,
// so each changed tick recolours its row.
void TextbookPage::toggleAllTicks(int column)
{
    if (column != CheckColumn || m_grid->rowCount() == 0)
        return;
    const Qt::CheckState state =
        m_grid->item(0, CheckColumn)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->item(row, CheckColumn)->setCheckState(state);
}

// Runs within one job token, which is held until the function returns; if another job has it, the
// click does nothing. The guard enables the button again on every way out.
void TextbookPage::installTextbooks()
{
    const JobHost::Token busy = m_context.jobs->tryStart();
    if (!busy)
        return;
    m_install->setEnabled(false);
    const auto enable = qScopeGuard([this] {
        m_install->setEnabled(true);
        m_install->resetLook();
    });
    QList<TextbookInstall::Row> rows;
    const QStringList &lines = BookList;
    // Each entry carries its grid row along with its line, so a status for the second ticked book
    // still lands on that book's own row. The double bound keeps the index valid in both the grid
    // and BookList.
    for (int row = 0; row < m_grid->rowCount() && row < lines.size(); ++row) {
        if (m_grid->item(row, CheckColumn)->checkState() == Qt::Checked)
            rows.append({row, lines.at(row)});
    }
    TextbookInstall job(*m_context.interaction, *m_context.http);
    job.findPens = m_context.jobs->penFinder();
    job.backupFolder = m_context.folders->BackupDir;
    // The connection ends with the local job object, so it has to be made before run and needs no
    // disconnect.
    connect(&job, &TextbookInstall::rowStatusChanged, this, [this](int row, const QString &text) {
        if (QTableWidgetItem *item = m_grid->item(row, StatusColumn))
            item->setText(text);
    });
    if (job.run(rows) == TextbookInstall::Outcome::Completed)
        Q_EMIT showToolsPage();
}

void TextbookPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void TextbookPage::retranslate()
{
    m_grid->setHorizontalHeaderLabels({tr("口"), tr("#"), tr("標題"), tr("狀態")});
    m_install->setCaption(tr("下載安裝"));
}
