/*
 * Shows a history log in a table and finds text in it. SetPath() and SetMode() say what to show,
 * but the folder is read when the window is shown, and the rows are dropped again when it is
 * hidden. LogGridResized() fits the columns after a mode change, a load or a change of the
 * viewport's size. A search starts from the selected row and selects the row it finds, so
 * repeating it carries on from there.
 */
#include "ui/LogForm.h"

#include "history/HistoryLog.h"
#include "history/LogTable.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TLogForm::TLogForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(new LogTableModel(this))
{
    setObjectName(QStringLiteral("TLogForm"));
    setWindowTitle(QStringLiteral("QUPO Logs"));
    setWindowModality(Qt::ApplicationModal);
    resize(829, 590);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    m_searchBtn = new QToolButton(this);
    m_searchBtn->setObjectName(QStringLiteral("SearchBtn"));
    m_searchBtn->setIcon(SvgIcon(QStringLiteral(":/art/icon_search.svg"), 20));
    m_searchBtn->setStyleSheet(QStringLiteral(
        "QToolButton { background: #1b8fc9; border-radius: 6px; padding: 4px 10px; }"));
    m_closeBtn = Theme::MakeTextButton(QStringLiteral("CloseBtn"), {}, this, true);
    // Runs before the grid and the notice label exist, so it may touch no more than the two
    // buttons and the model without a check.
    retranslate();

    m_logGrid = new QTableView(this);
    m_logGrid->setObjectName(QStringLiteral("LogGrid"));
    m_logGrid->setModel(m_model);
    m_logGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_logGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_logGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_logGrid->setShowGrid(true);
    m_logGrid->setWordWrap(false);
    m_logGrid->verticalHeader()->hide();
    // Fixed row heights keep a long log as quick to show as a short one.
    m_logGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_logGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_logGrid->horizontalHeader()->setStretchLastSection(false);
    m_logGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport narrows when the vertical scroll bar comes: the columns follow.
    m_logGrid->viewport()->installEventFilter(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_searchEdit, 1);
    bar->addWidget(m_searchBtn);
    bar->addStretch(2);
    bar->addWidget(m_closeBtn);
    // A very large file is shown a part at a time: the notice says so.
    m_partNotice = new QLabel(this);
    m_partNotice->setObjectName(QStringLiteral("PartNoticeLabel"));
    m_partNotice->setWordWrap(true);
    m_partNotice->hide();
    // Each reset of the model brings the notice up to date. An empty text hides the label, which
    // then takes no room in the layout.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_partNotice->setText(m_model->partNotice());
        m_partNotice->setVisible(!m_partNotice->text().isEmpty());
    });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_partNotice);
    layout->addWidget(m_logGrid, 1);

    connect(m_searchBtn, &QToolButton::clicked, this, &TLogForm::search);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &TLogForm::search);
    connect(m_closeBtn, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because it clears the search field and measures the grid, which must both exist
    // by now.
    SetMode(HistoryLog::Transfer);
}

void TLogForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TLogForm::retranslate()
{
    m_searchBtn->setToolTip(tr("搜尋"));
    m_closeBtn->setText(tr("離開"));
    m_model->setMode(m_model->mode()); // the column headers anew
    // Still null during the call from the constructor.
    if (m_partNotice)
        m_partNotice->setText(m_model->partNotice());
}

void TLogForm::SetPath(const QString &path)
{
    // Only stored here; a window that is already open keeps its rows until it is next shown.
    FPath = path;
}

void TLogForm::SetMode(int mode)
{
    FMode = mode;
    m_model->setMode(mode);
    // Each log starts without the search of another.
    m_searchEdit->clear();
    // With neither a selection nor a current row left, the next search starts from -1 and not from
    // a row of the previous log.
    m_logGrid->clearSelection();
    m_logGrid->setCurrentIndex({});
    LogGridResized();
}

// Gathers the width each column needs, lets LogTable::ColumnWidths() share out the viewport's
// width, and applies the result. It depends on the rows loaded at that moment, so it has to run
// again after a load.
void TLogForm::LogGridResized()
{
    // What the headers, the shown cells and a full date with seconds need.
    const QHeaderView *header = m_logGrid->horizontalHeader();
    const int padding =
        2 * m_logGrid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView, hence the
    // call through the base class.
    const QAbstractItemView *view = m_logGrid;
    QList<int> needed;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString title =
            m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        needed << qMax(header->fontMetrics().horizontalAdvance(title) + padding,
                       view->sizeHintForColumn(column));
    }
    // The first column is kept wide enough for a full date even when the log is empty or its shown
    // cells are shorter. The model must have at least one column for this access.
    needed[0] =
        qMax(needed[0],
             m_logGrid->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) +
                 padding);
    const QList<int> widths = LogTable::ColumnWidths(FMode, m_logGrid->viewport()->width(), needed);
    for (int column = 0; column < widths.size(); ++column) {
        // A negative width means that the column is hidden in this mode; zero or more shows it.
        m_logGrid->setColumnHidden(column, widths.at(column) < 0);
        if (widths.at(column) >= 0)
            m_logGrid->setColumnWidth(column, widths.at(column));
    }
}

void TLogForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The rows are read afresh on each show, so lines written since the last time appear. The
    // columns are measured afterwards, when there are cells to measure.
    m_model->load(FPath);
    LogGridResized();
}

void TLogForm::hideEvent(QHideEvent *event)
{
    // Frees the rows while nobody sees them; showEvent() reads them again.
    m_model->clear();
    QWidget::hideEvent(event);
}

bool TLogForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_logGrid->viewport() && event->type() == QEvent::Resize)
        LogGridResized();
    // The base class returns false, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TLogForm::search()
{
    const QString text = m_searchEdit->text().trimmed();
    if (text.isEmpty() || m_model->rowCount() == 0)
        return;
    const QModelIndex current = m_logGrid->currentIndex();
    // A current index can remain without a selection, so both are checked before its row counts as
    // the starting point. With row 4 selected the search is given 4, with nothing selected -1.
    const bool selected = m_logGrid->selectionModel()->hasSelection() && current.isValid();
    const int row = m_model->search(text, selected ? current.row() : -1);
    if (row < 0) {
        // open() returns at once and the box deletes itself when closed. The selection stays where
        // it was, so another text can be searched from the same row.
        auto *box =
            new QMessageBox(QMessageBox::NoIcon, windowTitle(),
                            tr("找不到關於 \"%1\" 的任何紀錄").arg(text), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("NotFoundMessage"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // Keeping the current column avoids a sideways jump when the view scrolls to the match.
    const QModelIndex found = m_model->index(row, current.isValid() ? current.column() : 0);
    m_logGrid->setCurrentIndex(found);
    m_logGrid->scrollTo(found);
}
