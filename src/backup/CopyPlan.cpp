/*
 * Turns the state of the browser's columns into a list of files to copy, without copying anything.
 * takeColumn() starts at column 1 and follows the selected folders to the right, where the shown
 * check marks decide; other checked folders go to takeWhole(), which reads them from the source
 * and descends with the direction's filter. Entries that cannot be taken go into the plan's other
 * lists for the caller to report.
 */
#include "backup/CopyPlan.h"

#include <algorithm>

namespace Backup {

namespace {

class Planner
{
public:
    Planner(Direction direction, const QString &sourceRoot, const BrowserSelection &selection,
            bool recordingsOnly)
        : m_direction(direction)
        , m_sourceRoot(sourceRoot)
        , m_selection(selection)
        , m_recordingsOnly(recordingsOnly)
    {
    }

    CopyPlan plan()
    {
        const BrowserColumnState &first = m_selection[0];
        // Links are not listed: with every listed item of the root checked,
        // one at the root is a part of the copy that cannot be taken.
        if (std::all_of(first.items.cbegin(), first.items.cend(),
                        [](const BrowserItem &item) { return item.checked; })) {
            // An empty listing passes the test above as well, so a root that lists nothing is
            // still searched for links.
            for (const FolderEntry &entry : ReadFolder(m_sourceRoot).value_or(QList<FolderEntry>()))
                takeLink(QString(), entry);
        }
        takeColumn(1, QString(), first);
        return m_plan;
    }

private:
    // The checked items of `column` (1-based) whose folder is `relative`.
    void takeColumn(int column, const QString &relative, const BrowserColumnState &state)
    {
        for (int row = 0; row < state.items.size(); ++row) {
            const BrowserItem &item = state.items.at(row);
            if (!item.checked)
                continue;
            // A checked "REC" that is also selected yields what column 2 has checked, under
            // "/REC"; checked but not selected, it is read whole. So is a selected folder in
            // column 4, which has no column to its right. As `column` counts from 1,
            // m_selection[column] is the next column.
            const QString path = relative + QLatin1Char('/') + item.text;
            if (!item.isFolder())
                m_plan.files << path;
            else if (row == state.selected && column < ColumnCount)
                takeColumn(column + 1, path, m_selection[column]);
            else
                takeWhole(path);
        }
    }

    void takeWhole(const QString &relative)
    {
        const std::optional<QList<FolderEntry>> entries =
            ReadFolder(SidePath(m_sourceRoot, relative));
        // The walk goes on with the other folders. An empty folder, in contrast, adds nothing to
        // the plan.
        if (!entries) {
            m_plan.unreadable << relative;
            return;
        }
        QList<FolderEntry> taken;
        for (const FolderEntry &entry : *entries) {
            takeLink(relative, entry);
            if (CopiedWhole(m_direction, entry, m_recordingsOnly))
                taken << entry;
        }
        // Files before folders, as the columns show them.
        std::stable_sort(taken.begin(), taken.end(),
                         [](const FolderEntry &a, const FolderEntry &b) {
                             // The order depends only on the name and on folder or not, so any
                             // file kind serves here.
                             return ItemOrderLess({a.name, a.folder ? FolderItem : OtherFileItem},
                                                  {b.name, b.folder ? FolderItem : OtherFileItem});
                         });
        for (const FolderEntry &entry : std::as_const(taken)) {
            const QString path = relative + QLatin1Char('/') + entry.name;
            // Tested before the folder case: the escaped name is not the real one, so such a
            // folder could not be entered by it.
            if (entry.undecodable)
                m_plan.undecodable << path;
            else if (entry.folder)
                takeWhole(path);
            else
                m_plan.files << path;
        }
    }

    // A link that the copy would take were it a folder.
    void takeLink(const QString &relative, const FolderEntry &entry)
    {
        // The filter turns down special entries, so the question is put for a copy posing as a
        // plain folder. Names with a leading dot, and hidden ones on backup, are still passed
        // over.
        FolderEntry asFolder = entry;
        asFolder.folder = true;
        asFolder.special = false;
        if (entry.link && CopiedWhole(m_direction, asFolder, m_recordingsOnly))
            m_plan.links << relative + QLatin1Char('/') + entry.name;
    }

    Direction m_direction;
    QString m_sourceRoot;
    // Held by reference, so the selection must outlive the planner.
    const BrowserSelection &m_selection;
    bool m_recordingsOnly;
    CopyPlan m_plan;
};

} // namespace

CopyPlan PlanCopy(Direction direction, const QString &sourceRoot, const BrowserSelection &selection,
                  bool recordingsOnly)
{
    return Planner(direction, sourceRoot, selection, recordingsOnly).plan();
}

BrowserSelection WholeRootSelection(Direction direction, const QString &sourceRoot,
                                    bool recordingsOnly)
{
    BrowserSelection selection;
    selection[0].items = ListFolder(direction, sourceRoot, recordingsOnly, true);
    return selection;
}

QString SidePath(const QString &root, const QString &relative)
{
    // "/media/pen/" and "/REC/x.wav" join with a single slash; the root "/" becomes empty and
    // gives "/REC/x.wav".
    QString path = root;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + relative;
}

} // namespace Backup
