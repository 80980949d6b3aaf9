/*
 * Backs a table view with one row per file or CD track and turns edits of the check and number
 * columns into changes of the number records in the shared TrackState. Rows are built from the
 * source lists there, and file lengths arrive later from probes. A tick leads from setData through
 * MP3GridEditingDone straight to RenumberGrid, which replaces the rows with ones computed from the
 * records. A typed number is only announced; whoever receives the signal calls checkEntry,
 * placeEntry, recordEntry if an answer was needed, and then RenumberGrid.
 */
#include "transfer/TrackGridModel.h"

#include "transfer/LabelRecords.h"
#include "transfer/RenumberGrid.h"
#include "transfer/TrackListFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace {
const QString CheckedText = QStringLiteral("True");
const QString UncheckedText = QStringLiteral("False");
} // namespace

// Both states are kept as references, so they must outlive the model.
TrackGridModel::TrackGridModel(Source source, TrackState &tracks, const DeviceState &devices,
                               QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_tracks(tracks)
    , m_devices(devices)
{
    connect(&m_probes, &SourceProbes::probed, this, &TrackGridModel::lengthProbed);
}

QString TrackGridModel::ColumnName(Source source, int column)
{
    // In the order of the Column enum, which is the index into this table; the widths below follow
    // the same order.
    static const char *const names[ColumnCount] = {"SelColumn",   "CheckColumn", "NumColumn",
                                                   "TitleColumn", "LenColumn",   "LayerColumn",
                                                   "LabelColumn", "StatusColumn"};
    if (column < 0 || column >= ColumnCount)
        return {};
    const QString prefix = source == Files ? QStringLiteral("MP3") : QStringLiteral("CD");
    return prefix + QString::fromLatin1(names[column]);
}

int TrackGridModel::ColumnWidth(int column)
{
    static const int widths[ColumnCount] = {36, 36, 40, 302, 71, 47, 87, -1};
    return column >= 0 && column < ColumnCount ? widths[column] : 0;
}

int TrackGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TrackGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TrackGridModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const TrackRow &track = m_rows.at(row);
    switch (column) {
    case CheckColumn:
        return track.checked ? CheckedText : UncheckedText;
    case NumColumn:
        // Derived from the position, not stored: row 0 shows 1.
        return QString::number(row + 1);
    case TitleColumn:
        return track.title;
    case LenColumn:
        return track.length;
    case LayerColumn:
        return track.layer;
    case LabelColumn:
        return track.number;
    case StatusColumn:
        return track.status;
    default:
        return {};
    }
}

QVariant TrackGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // Without this the word "True" or "False" would be drawn beside the check box.
        if (column == CheckColumn)
            return {};
        return cellText(index.row(), column);
    case Qt::EditRole:
        return cellText(index.row(), column);
    case Qt::CheckStateRole:
        if (column == CheckColumn)
            return m_rows.at(index.row()).checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (column == TitleColumn || column == StatusColumn)
            return int(Qt::AlignLeading | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant TrackGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CheckColumn:
        return QStringLiteral("口");
    case NumColumn:
        return QStringLiteral("#");
    case TitleColumn:
        return QCoreApplication::translate("TrackGrid", "標題");
    case LenColumn:
        return QCoreApplication::translate("TrackGrid", "長度");
    case LayerColumn:
        return QCoreApplication::translate("TrackGrid", "分層");
    case LabelColumn:
        return QCoreApplication::translate("TrackGrid", "貼紙號碼");
    default:
        return QString();
    }
}

Qt::ItemFlags TrackGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == CheckColumn)
        result |= Qt::ItemIsUserCheckable;
    // setData tests the same flag again, so an edit that doesn't come through a view is refused
    // too.
    if (index.column() == LabelColumn && m_numberEditable)
        result |= Qt::ItemIsEditable;
    return result;
}

// True means that the value was taken, not that a typed number was accepted: placeEntry may still
// clear it.
bool TrackGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    const int row = index.row();
    if (index.column() == CheckColumn && (role == Qt::CheckStateRole || role == Qt::EditRole)) {
        // A view's check box sends a check state, an EditRole caller the cell text; any text other
        // than "True" unchecks the row.
        const bool checked = role == Qt::CheckStateRole
                                 ? value.value<Qt::CheckState>() == Qt::Checked
                                 : value.toString() == CheckedText;
        m_rows[row].checked = checked;
        Q_EMIT dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
        MP3GridEditingDone(row, CheckColumn);
        return true;
    }
    if (index.column() == LabelColumn && role == Qt::EditRole) {
        if (!m_numberEditable)
            return false;
        m_rows[row].number = value.toString();
        Q_EMIT dataChanged(index, index);
        if (m_deferred) {
            // Carries the typed text: an earlier queued entry renumbers the cells.
            QTimer::singleShot(0, this, [this, row, typed = value.toString()] {
                // The rows may have been replaced by fewer ones before the event loop gets here.
                if (row >= m_rows.size())
                    return;
                m_rows[row].number = typed;
                MP3GridEditingDone(row, LabelColumn);
            });
        } else {
            MP3GridEditingDone(row, LabelColumn);
        }
        return true;
    }
    return false;
}

int TrackGridModel::sourceCount() const
{
    // Can differ from the number of grid rows: addFiles extends MP3List before it rebuilds the
    // rows, and clear leaves the list alone.
    return int(m_source == Files ? m_tracks.MP3List.size() : m_tracks.TrackList.size());
}

// Only stores the pair; numbers already in the rows stay as they are until the next RenumberGrid.
void TrackGridModel::setSticker(int kind, const QString &layers)
{
    m_kind = kind;
    m_layers = layers;
}

void TrackGridModel::setNumberColumnEditable(bool editable)
{
    if (m_numberEditable == editable)
        return;
    m_numberEditable = editable;
    // With no rows the last index would be row -1, which is no cell.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, LabelColumn), index(int(m_rows.size()) - 1, LabelColumn));
}

void TrackGridModel::setRows(QList<TrackRow> rows)
{
    // A reset, because the number of rows may change; views drop their selection and current cell
    // with it.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TrackGridModel::changedAll()
{
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

void TrackGridModel::clear()
{
    setRows({});
}

void TrackGridModel::enterPage()
{
    clear();
    if (m_source == Files) {
        m_tracks.MP3List.clear();
        m_lengths.clear(); // a file may have changed by the next visit
    }
    m_tracks.LabelRecCount = 0;
    setNumberColumnEditable(false);
}

void TrackGridModel::addFiles(const QStringList &paths)
{
    QStringList unprobed;
    for (const QString &path : paths) {
        // Skips files whose length is known and repeats within this call: for a, a, b with b
        // known, only a is probed and the count below grows by 1.
        if (!m_lengths.contains(path) && !unprobed.contains(path))
            unprobed << path;
    }
    // Raised before the probes start, so that each answer finds itself already counted.
    m_waitingProbes += int(unprobed.size());
    m_probes.probe(unprobed);
    m_tracks.MP3List.append(paths);
    // Reached only when the list was empty before and no path was added.
    if (m_tracks.MP3List.isEmpty()) {
        clear();
        m_tracks.LabelRecCount = 0;
        setNumberColumnEditable(false);
        return;
    }
    QList<TrackRow> rows;
    rows.reserve(m_tracks.MP3List.size());
    // Row i is built from entry i of MP3List, a pairing that lengthProbed relies on. The rows are
    // new ones, so ticks set on earlier rows are not carried over.
    for (const QString &path : std::as_const(m_tracks.MP3List)) {
        TrackRow track;
        track.title = QFileInfo(path).fileName();
        track.length = m_lengths.value(path);
        rows.append(track);
    }
    setRows(std::move(rows));
    // With layers already chosen the new rows are numbered right away, starting from no records.
    if (!m_layers.isEmpty()) {
        m_tracks.LabelRecCount = 0;
        RenumberGrid(false);
    }
}

void TrackGridModel::lengthProbed(const QString &path, bool readable, double seconds)
{
    const QString length =
        readable ? TrackListFile::TimeText(QString::number(qRound64(seconds))) : QString();
    // An unreadable file is stored with an empty length, which still counts as known, so adding it
    // again starts no second probe until enterPage empties the table. A readable one is rounded
    // first: 185.6 seconds goes to TimeText as "186".
    m_lengths.insert(path, length);
    // No stop at the first match, since the same file may stand in several rows. Both bounds are
    // needed because list and rows can differ in length.
    for (int row = 0; row < m_rows.size() && row < m_tracks.MP3List.size(); ++row) {
        if (m_tracks.MP3List.at(row) == path) {
            m_rows[row].length = length;
            Q_EMIT dataChanged(index(row, LenColumn), index(row, LenColumn));
        }
    }
    // Takes back one of the probes counted in addFiles; the signal comes with the last one.
    if (--m_waitingProbes == 0)
        Q_EMIT lengthsProbed();
}

void TrackGridModel::fillFromTracks()
{
    QList<TrackRow> rows;
    rows.reserve(m_tracks.TrackList.size());
    for (int i = 0; i < m_tracks.TrackList.size(); ++i) {
        TrackRow track;
        track.title = m_tracks.TrackList.at(i);
        // value() gives an empty text where TimeList is shorter than TrackList.
        track.length = m_tracks.TimeList.value(i);
        rows.append(track);
    }
    setRows(std::move(rows));
    m_tracks.LabelRecCount = 0;
}

void TrackGridModel::headerClicked(int column)
{
    if (column != CheckColumn || m_rows.isEmpty())
        return;
    // The first row decides for a mixed column: unchecked, checked, checked becomes all checked.
    const bool check = !m_rows.first().checked;
    for (TrackRow &track : m_rows)
        track.checked = check;
    changedAll();
}

void TrackGridModel::MP3GridEditingDone(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (column == CheckColumn) {
        // The record has to go before the renumbering, which would otherwise number the grid from
        // it again. Ticking a row adds no record.
        if (!m_rows.at(row).checked)
            RemoveLabelRec(m_tracks, row);
        RenumberGrid(false);
    } else if (column == LabelColumn) {
        Q_EMIT numberTyped(row);
    }
}

// Changes nothing. The row must exist, as it is not tested here.
NumberEntry TrackGridModel::checkEntry(int row) const
{
    return CheckNumberEntry(m_rows, row, m_rows.at(row).number, m_kind, m_layers, sourceCount());
}

// Puts a verdict into cells and records. Verdicts about the missing choice or the row clear the
// cell typed into; the others act on entry.groupRow, which need not be that row.
TrackGridModel::Placed TrackGridModel::placeEntry(int row, const NumberEntry &entry)
{
    switch (entry.outcome) {
    case NumberEntry::NeedSticker:
    case NumberEntry::NeedLayer:
    case NumberEntry::RowOutside:
        m_rows[row].number.clear();
        break;
    case NumberEntry::Cleared:
    case NumberEntry::OutOfRange:
        // The group's row may lie past the end of the grid; its record is removed all the same.
        if (entry.groupRow < m_rows.size())
            m_rows[entry.groupRow].number.clear();
        RemoveLabelRec(m_tracks, entry.groupRow);
        break;
    case NumberEntry::Accepted:
        if (entry.groupRow >= m_rows.size())
            break;
        m_rows[entry.groupRow].number = QString::number(entry.number);
        // The number is already in the cell at this point, so it is cleared again when no record
        // can be set.
        if (!CanSetLabelRec(m_tracks, entry.groupRow)) {
            m_rows[entry.groupRow].number.clear();
            return Placed::RecordsFull;
        }
        // The number now stands in the cell but in no record; recordEntry must run before the next
        // RenumberGrid, which works from the records.
        if (entry.askSequential)
            return Placed::NeedsAnswer;
        SetLabelRec(m_tracks, entry.groupRow, entry.number, false);
        break;
    }
    return Placed::Done;
}

void TrackGridModel::recordEntry(const NumberEntry &entry, bool sequential)
{
    // The answer is also kept in the shared state, beside the record itself.
    m_tracks.Autogen = sequential;
    SetLabelRec(m_tracks, entry.groupRow, entry.number, sequential);
}

bool TrackGridModel::RenumberGrid(bool checkExisting)
{
    // The leading :: picks the free function, which this method's own name would hide.
    RenumberResult result = ::RenumberGrid(m_rows, LabelRecords(m_tracks), m_kind, m_layers,
                                           m_devices.QupoPath, checkExisting);
    // Marked before the rows replace the old ones, so views and receivers of renumbered see
    // numbers and range notes together.
    MarkOutOfRange(result.rows, m_kind);
    m_rows = std::move(result.rows);
    changedAll();
    Q_EMIT renumbered();
    return result.existingFiles;
}

void TrackGridModel::clearStatuses()
{
    for (TrackRow &track : m_rows)
        track.status.clear();
    changedAll();
}
