/*
 * Puts the dialogs around a track grid: picks audio files for it and walks a typed sticker number
 * from verdict to record. The model's numberTyped signal drives the second path, where the grid
 * checks the row, a message may be shown, the grid places the entry, and the user may be asked
 * about sequential numbering. m_inEntry keeps two such walks from interleaving.
 */
#include "ui/pages/TrackGridQuestions.h"

#include "app/Interaction.h"
#include "transfer/AudioFilePick.h"
#include "transfer/LabelRecords.h"
#include "transfer/TrackGridModel.h"

#include <QCoreApplication>
#include <QTimer>

TrackGridQuestions::TrackGridQuestions(TrackGridModel &grid, Interaction &interaction,
                                       QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_interaction(interaction)
{
    connect(&m_grid, &TrackGridModel::numberTyped, this, &TrackGridQuestions::numberTyped);
}

bool TrackGridQuestions::chooseFiles()
{
    const QStringList paths = m_interaction.chooseFiles(
        QCoreApplication::translate("TrackGrid", "選擇音檔"), AudioFilePick::Filter());
    if (paths.isEmpty())
        return false;
    addFiles(paths);
    return true;
}

void TrackGridQuestions::addFiles(const QStringList &paths)
{
    m_grid.addFiles(paths);
}

void TrackGridQuestions::showMessage(const QString &text)
{
    if (!text.isEmpty())
        m_interaction.ask(DlgKind::Information, text);
}

void TrackGridQuestions::numberTyped(int row)
{
    if (m_inEntry) {
        // A second entry while a question of the first is open waits its turn.
        const QString typed = m_grid.cellText(row, TrackGridModel::LabelColumn);
        // The text is captured by value, so the retry enters what was typed now, whatever the cell
        // holds by then. The row is tested again because the grid may have shrunk meanwhile.
        QTimer::singleShot(0, this, [this, row, typed] {
            if (row < m_grid.rowCount())
                m_grid.setData(m_grid.index(row, TrackGridModel::LabelColumn), typed);
        });
        return;
    }
    m_inEntry = true;
    const NumberEntry entry = m_grid.checkEntry(row);
    showMessage(entry.message);
    // The dialog may have let the grid change under us.
    if (row < m_grid.rowCount()) {
        switch (m_grid.placeEntry(row, entry)) {
        case TrackGridModel::Placed::RecordsFull:
            showMessage(LabelRecFullMessage());
            break;
        case TrackGridModel::Placed::NeedsAnswer:
            // Placing stops short of recording in this case; the answer completes it, using the
            // same verdict.
            m_grid.recordEntry(entry, m_interaction.askSequentialNumbering());
            break;
        case TrackGridModel::Placed::Done:
            break;
        }
        m_grid.RenumberGrid(true);
    }
    // Cleared last, so that the messages and the question above are all covered.
    m_inEntry = false;
}
