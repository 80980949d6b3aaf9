/*
 * Offers a list of titles with a check item in column 0 and the title in column 1. open() refills
 * the grid with every row ticked, the user changes the ticks, and the confirm button's click is
 * passed on as confirmClicked. The receiver then reads ticks(), whose entries follow the order of
 * the titles given to open().
 */
#include "ui/SelBookDialog.h"

#include "ui/DialogKeys.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"
#include "ui/TrackGridView.h"

#include <QEvent>
#include <QTableWidget>

SelBookDialog::SelBookDialog(QWidget *blocked, QWidget *parent)
    : BlockingCard(QStringLiteral("SelBookDlgLayout"), QSize(750, 430), {}, blocked, parent)
{
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("SelBookGrid"));
    m_grid->setHorizontalHeader(new TrackGridHeader(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->setFont(Theme::Font(14));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setColumnWidth(0, 36);
    // The titles take the rest of the frame, whatever the scroll bar leaves.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setGeometry(60, 84, 630, 260);
    auto *confirm = new PictureButton(QStringLiteral("SelBookDlgBtn"), PictureButton::TwoPictures,
                                      QStringLiteral(":/art/pill_blue.svg"), this);
    confirm->setGeometry(305, 360, 140, 48);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SelBookDialog::toggleAllTicks);
    connect(confirm, &PictureButton::clicked, this, &SelBookDialog::confirmClicked);
    DialogKeys::attach(this, [confirm] { return confirm; });
    retranslate();
}

void SelBookDialog::open(const QStringList &titles)
{
    // Going through zero rows deletes the previous items, so no selection from the last list
    // carries over.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(titles.size()));
    for (int row = 0; row < titles.size(); ++row) {
        // Each row needs this item: ticks() and toggleAllTicks() use it without a null test. The
        // table takes ownership of it.
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Checked);
        check->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(row, 0, check);
        auto *title = new QTableWidgetItem(titles.at(row));
        title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, 1, title);
    }
    show();
}

// Three titles with the second unticked give {true, false, true}; an empty grid gives an empty
// list.
QList<bool> SelBookDialog::ticks() const
{
    QList<bool> ticked;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        ticked << (m_grid->item(row, 0)->checkState() == Qt::Checked);
    return ticked;
}

void SelBookDialog::toggleAllTicks(int column)
{
    // An empty grid has no item at (0, 0) to read the state from.
    if (column != 0 || m_grid->rowCount() == 0)
        return;
    // Worked out before the loop, which changes row 0 itself. Rows ticked, unticked, ticked all
    // become unticked, and the next click ticks all three.
    const Qt::CheckState state =
        m_grid->item(0, 0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->item(row, 0)->setCheckState(state);
    m_grid->viewport()->update();
}

void SelBookDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    BlockingCard::changeEvent(event);
}

void SelBookDialog::retranslate()
{
    SetChildText(this, QStringLiteral("SelBookDlgLayoutTitleLabel"), tr("請勾選欲製作之書籍"));
    m_grid->setHorizontalHeaderLabels({tr("口"), tr("書名")});
    SetChildText(this, QStringLiteral("SelBookDlgBtn"), tr("確定"));
}
