#include "history/LogTable.h"

#include "history/HistoryLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace LogTable {

namespace {
QString Tr(const char *text)
{
    return QCoreApplication::translate("LogTable", text);
}

constexpr int TimeWidth = 153;
constexpr int LayerPageWidth = 82;
constexpr int SBWidth = 101;
constexpr int RangeWidth = 119;
// The name column keeps this much when the window is very narrow.
constexpr int MinNameWidth = 60;
} // namespace

QStringList SplitLine(const QString &line)
{
    QStringList fields;
    QStringView rest(line);
    qsizetype comma;
    while ((comma = rest.indexOf(QLatin1Char(','))) >= 0) {
        fields << rest.left(comma).trimmed().toString();
        rest = rest.mid(comma + 1);
    }
    if (!rest.isEmpty())
        fields << rest.trimmed().toString();
    return fields;
}

QStringList Cells(const QString &line)
{
    QStringList cells = SplitLine(line);
    cells.resize(ColumnCount);
    return cells;
}

QStringList Headers(int mode)
{
    const bool transfer = mode == HistoryLog::Transfer;
    return {Tr("日期時間"),
            transfer ? Tr("音軌 / 檔名") : Tr("書名"),
            Tr("貼紙種類"),
            transfer ? Tr("分層") : Tr("智慧分頁"),
            transfer ? Tr("號碼") : Tr("SB 號碼"),
            Tr("起始號~終止號")};
}

QStringList ReadLines(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    const bool tail = size > MaxFileBytes;
    if (tail)
        file.seek(size - MaxFileBytes);
    QByteArray bytes = file.read(MaxFileBytes);
    if (tail)
        bytes.remove(0, bytes.indexOf('\n') + 1); // a line cut in two is not shown
    if (bytes.isEmpty())
        return {};
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

int FindBackwards(const QStringList &lines, const QString &text, int startLine)
{
    for (int i = qMin(startLine, int(lines.size()) - 1); i >= 0; --i) {
        if (lines.at(i).contains(text, Qt::CaseSensitive))
            return i;
    }
    return -1;
}

QList<int> ColumnWidths(int mode, int tableWidth, int standardWidth)
{
    const bool transfer = mode == HistoryLog::Transfer;
    int name = tableWidth - TimeWidth - standardWidth - LayerPageWidth - SBWidth - 5;
    if (!transfer)
        name -= RangeWidth;
    return {TimeWidth, qMax(name, MinNameWidth),  standardWidth, LayerPageWidth,
            SBWidth,   transfer ? -1 : RangeWidth};
}

} // namespace LogTable

void LogTableModel::setMode(int mode)
{
    m_mode = mode;
    m_headers = LogTable::Headers(mode);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, LogTable::ColumnCount - 1);
}

void LogTableModel::setLines(const QStringList &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void LogTableModel::load(const QString &folder)
{
    setLines(LogTable::ReadLines(folder + QLatin1Char('/') + HistoryLog::FileName(m_mode)));
}

int LogTableModel::search(const QString &text, int selectedRow) const
{
    const QString wanted = text.trimmed();
    const int count = int(m_lines.size());
    if (wanted.isEmpty() || count == 0)
        return -1;
    const int start = selectedRow >= 0 && selectedRow < count ? count - 1 - selectedRow : count - 1;
    const int line = LogTable::FindBackwards(m_lines, wanted, start);
    return line < 0 ? -1 : count - 1 - line;
}

int LogTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int LogTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : LogTable::ColumnCount;
}

QVariant LogTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_lines.size())
        return {};
    // The newest line, the last of the file, is row 0.
    const QString &line = m_lines.at(m_lines.size() - 1 - index.row());
    return LogTable::SplitLine(line).value(index.column());
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_headers.value(section);
}
