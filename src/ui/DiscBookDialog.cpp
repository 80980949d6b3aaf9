/*
 * Lists books in a table on a blocking card and reports the chosen row. open() fills the table
 * anew and shows the card; the yes button and a double click both lead to choose(), while the no
 * button just hides the card. Rows keep the order of the list given to open(), so the index in
 * chosen() is a position in that list.
 */
#include "ui/DiscBookDialog.h"

#include "ui/DialogKeys.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"
#include "ui/TrackGridView.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

namespace {
// The values serve as table columns and as indexes into cells in open(), so both must keep the
// same order.
enum Column
{
    TitleColumn,
    SetColumn,
    DiscColumn,
};
} // namespace

DiscBookDialog::DiscBookDialog(QWidget *blocked, QWidget *parent)
    : BlockingCard(QStringLiteral("DiscBookDlgLayout"), QSize(680, 400), {}, blocked, parent)
{
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("DiscBookGrid"));
    m_grid->setHorizontalHeader(new TrackGridHeader(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->setFont(Theme::Font(14));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setGeometry(40, 84, 600, 230);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setColumnWidth(TitleColumn, 290);
    m_grid->setColumnWidth(SetColumn, 210);
    // The first two columns take 500 of the 600 pixels; the disc column gets the rest, less the
    // frame and a scroll bar.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_yes = new PictureButton(QStringLiteral("DiscBookYesBtn"), PictureButton::TwoPictures,
                              QStringLiteral(":/art/pill_blue.svg"), this);
    m_yes->setGeometry(180, 330, 140, 48);
    m_no = new PictureButton(QStringLiteral("DiscBookNoBtn"), PictureButton::TwoPictures,
                             QStringLiteral(":/art/pill_grey.svg"), this);
    m_no->setGeometry(360, 330, 140, 48);
    connect(m_yes, &PictureButton::clicked, this, &DiscBookDialog::choose);
    // The row and column of the signal are dropped: the click has already made its row the current
    // one, which choose() reads.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &DiscBookDialog::choose);
    connect(m_no, &PictureButton::clicked, this, &QWidget::hide);
    DialogKeys::attach(
        this, [this] { return m_yes; }, [this] { return m_no; });
    retranslate();
}

void DiscBookDialog::open(const QList<DiscBook> &books)
{
    // Going through zero rows deletes the old items and clears the old current row.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(books.size()));
    for (int row = 0; row < books.size(); ++row) {
        const DiscBook &book = books.at(row);
        const QString cells[] = {book.title, book.setTitle, book.discNo};
        for (int column = TitleColumn; column <= DiscColumn; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The table takes ownership of the item.
            m_grid->setItem(row, column, item);
        }
    }
    // An empty list has no row 0, so the current row stays at -1 and choose() does nothing.
    m_grid->selectRow(0);
    m_yes->resetLook();
    m_no->resetLook();
    show();
    m_grid->setFocus();
}

void DiscBookDialog::choose()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    // Hiding first lets BlockingCard enable the page again before the slots of chosen() run.
    hide();
    Q_EMIT chosen(row);
}

void DiscBookDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    BlockingCard::changeEvent(event);
}

void DiscBookDialog::retranslate()
{
    // BlockingCard forms this name from the object name and "TitleLabel". The constructor passes
    // it an empty title, so the text is set here.
    SetChildText(this, QStringLiteral("DiscBookDlgLayoutTitleLabel"), tr("光 碟 中 的 書"));
    m_grid->setHorizontalHeaderLabels({tr("書名"), tr("套書"), tr("光碟")});
    m_yes->setCaption(tr("是"));
    m_no->setCaption(tr("否"));
}
