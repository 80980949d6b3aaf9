/*
 * Drives a folder browser of four linked columns, each a checkable list model, in which selecting
 * a folder fills the column to its right. itemClick() notes the selection and scan() lists the
 * next column from disk, emptying those beyond it. A check mark goes through setChecked(), after
 * which changeCheck() carries it up to the parent folder and down into the shown contents, calling
 * setChecked() again for each item. Two lock flags keep that recursion from turning back.
 * selection() copies the state out for planning a copy.
 */
#include "backup/FolderBrowser.h"

#include <QScopedValueRollback>

using namespace Backup;

BrowserColumn::BrowserColumn(FolderBrowser &browser, int number)
    : QAbstractListModel(&browser)
    , m_browser(browser)
    , m_number(number)
{
}

int BrowserColumn::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant BrowserColumn::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const BrowserItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.text;
    case Qt::CheckStateRole:
        return item.checked ? Qt::Checked : Qt::Unchecked;
    case KindRole:
        return item.kind;
    default:
        return {};
    }
}

Qt::ItemFlags BrowserColumn::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool BrowserColumn::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_items.size())
        return false;
    // The item is not changed here but through the browser, so the linked columns follow. Any
    // value but Qt::Checked unchecks.
    m_browser.setChecked(m_number, index.row(), value.toInt() == Qt::Checked);
    return true;
}

void BrowserColumn::replace(const QList<BrowserItem> &items)
{
    beginResetModel();
    m_items = items;
    // The old row would point at some other item of the new list.
    m_selected = -1;
    endResetModel();
}

void BrowserColumn::setCheckedAt(int row, bool checked)
{
    m_items[row].checked = checked;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {Qt::CheckStateRole});
}

bool BrowserColumn::anyChecked() const
{
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [](const BrowserItem &item) { return item.checked; });
}

// The locks are kept as references, so both flags must outlive the browser, and browsers given the
// same flags share them.
FolderBrowser::FolderBrowser(Direction direction, bool &upperwardLock, bool &lowerwardLock,
                             QObject *parent)
    : QObject(parent)
    , m_direction(direction)
    , m_upperwardLock(upperwardLock)
    , m_lowerwardLock(lowerwardLock)
{
    for (int number = 1; number <= ColumnCount; ++number)
        m_columns << new BrowserColumn(*this, number);
}

BrowserColumn *FolderBrowser::column(int number) const
{
    // A number outside 1 to 4 gives null, which itemClick(), setCurrent() and setChecked() test
    // for.
    return m_columns.value(number - 1);
}

void FolderBrowser::open()
{
    m_selectAll = true;
    scan(1, true);
}

void FolderBrowser::clearFrom(int column)
{
    for (int number = column; number <= ColumnCount; ++number)
        this->column(number)->replace({});
}

bool FolderBrowser::scan(int column, bool checked)
{
    // Clearing comes first, so a scan that gives up leaves this column and those to its right
    // empty.
    clearFrom(column);
    if (m_root.isEmpty())
        return false;
    QString path = m_root;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The path runs through the selected folders on the left: with "REC" and "A" selected, column
    // 3 lists "/REC/A" below the root.
    for (int number = 1; number < column; ++number) {
        const BrowserColumn *before = this->column(number);
        if (before->m_selected < 0 || !before->m_items.at(before->m_selected).isFolder())
            return false;
        path += QLatin1Char('/') + before->m_items.at(before->m_selected).text;
    }
    this->column(column)->replace(ListFolder(m_direction, path, m_recordingsOnly, checked));
    return true;
}

void FolderBrowser::itemClick(int column, int row)
{
    BrowserColumn *clicked = this->column(column);
    if (!clicked || row < 0 || row >= clicked->m_items.size())
        return;
    // Must precede scan(), which builds its path from the selected rows. The new column takes over
    // the clicked folder's mark.
    clicked->m_selected = row;
    const BrowserItem item = clicked->m_items.at(row);
    if (!item.isFolder())
        clearFrom(column + 1);
    else if (column < ColumnCount)
        scan(column + 1, item.checked);
}

void FolderBrowser::setCurrent(int column, int row)
{
    const BrowserColumn *current = this->column(column);
    // Clicking the same row again would list the next column afresh and lose the marks set there.
    if (current && row != current->m_selected)
        itemClick(column, row);
}

void FolderBrowser::setChecked(int column, int row, bool checked)
{
    BrowserColumn *changed = this->column(column);
    // An unchanged mark ends the recursion here, and so does row -1, which changeCheck() passes
    // when nothing is selected below.
    if (!changed || row < 0 || row >= changed->m_items.size() ||
        changed->m_items.at(row).checked == checked)
        return;
    changed->setCheckedAt(row, checked);
    changeCheck(column, row);
}

void FolderBrowser::changeCheck(int column, int row)
{
    const BrowserColumn *changed = this->column(column);
    const bool anyChecked = changed->anyChecked();

    // Up: the folder whose contents this column shows is checked exactly when
    // one of its listed entries is.
    if (!m_upperwardLock && column >= 2) {
        const BrowserColumn *above = this->column(column - 1);
        const int parent = above->m_selected;
        if (parent >= 0 && above->m_items.at(parent).checked != anyChecked) {
            // The parent's new mark travels further up but not back down: checking one of three
            // files checks the folder and leaves the other two unchecked.
            const QScopedValueRollback guard(m_lowerwardLock, true);
            setChecked(column - 1, parent, anyChecked);
        }
    }

    // Down: a shown folder passes its mark to everything it shows.
    const BrowserItem item = changed->m_items.at(row);
    if (!m_lowerwardLock && item.isFolder() && row == changed->m_selected && column < ColumnCount) {
        const BrowserColumn *below = this->column(column + 1);
        if (item.checked != below->anyChecked()) {
            // Without this lock, unchecking the first of three items would find two still checked
            // and check the folder again on the way.
            const QScopedValueRollback guard(m_upperwardLock, true);
            const int selected = below->m_selected;
            for (int i = 0; i < below->m_items.size(); ++i) {
                if (i != selected)
                    setChecked(column + 1, i, item.checked);
            }
            // The selected item last, so its own contents follow it.
            setChecked(column + 1, selected, item.checked);
        }
    }
}

void FolderBrowser::setSelectAll(bool checked)
{
    m_selectAll = checked;
    // Lists the root with everything checked, so the loop below has work only when `checked` is
    // false.
    scan(1, true);
    for (int row = 0; row < column(1)->m_items.size(); ++row)
        setChecked(1, row, checked);
}

void FolderBrowser::setRecordingsOnly(bool on)
{
    m_recordingsOnly = on;
    // The new filter starts over from the root: selections and single marks are dropped, and
    // column 1 takes the last select-all state.
    scan(1, m_selectAll);
}

BrowserSelection FolderBrowser::selection() const
{
    BrowserSelection selection;
    for (int i = 0; i < ColumnCount; ++i)
        selection[i] = {m_columns.at(i)->m_items, m_columns.at(i)->m_selected};
    return selection;
}
