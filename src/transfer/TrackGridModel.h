#pragma once

#include "app/DeviceState.h"
#include "app/TrackState.h"
#include "transfer/NumberEntry.h"
#include "transfer/SourceProbes.h"
#include "transfer/TrackRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

// The model of a track grid (`MP3Grid` of the audio-file page, `CDGrid` of the CD
// page): one row per file or CD track, eight text columns. It holds the rules of
// filling, checking and number entry; the number records live in TrackState and
// every change renumbers the grid. It asks nothing: a typed number is announced by
// numberTyped, and the page shows the verdicts and asks the questions.
class TrackGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Source
    {
        Files,    // MP3Grid: rows from TrackState::MP3List
        CdTracks, // CDGrid: rows from TrackState::TrackList / TimeList
    };
    enum Column
    {
        SelColumn = 0,
        CheckColumn = 1,
        NumColumn = 2,
        TitleColumn = 3,
        LenColumn = 4,
        LayerColumn = 5,
        LabelColumn = 6,
        StatusColumn = 7,
        ColumnCount = 8,
    };

    TrackGridModel(Source source, TrackState &tracks, const DeviceState &devices,
                   QObject *parent = nullptr);

    Source source() const { return m_source; }

    // "MP3SelColumn" ... "MP3StatusColumn" or "CDSelColumn" ... "CDStatusColumn".
    static QString ColumnName(Source source, int column);
    // 36, 36, 40, 302, 71, 47, 87; the status column takes what remains (-1).
    static int ColumnWidth(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // EditRole is the cell text ("True" in a checked check cell); DisplayRole the
    // same except the check column, which shows CheckStateRole as a check box.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The check column (CheckStateRole, or EditRole "True") and the sticker-number
    // column (EditRole, the typed text); each change runs MP3GridEditingDone.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QString cellText(int row, int column) const;
    const QList<TrackRow> &rows() const { return m_rows; }
    // The row count of the page's source list.
    int sourceCount() const;

    // The sticker kind (0 to 3) and layer string that entries and renumbering use.
    void setSticker(int kind, const QString &layers);
    int stickerKind() const { return m_kind; }
    QString layerString() const { return m_layers; }

    // Read-only until a kind and, for kinds 1 and 2, layers are chosen.
    void setNumberColumnEditable(bool editable);
    bool numberColumnEditable() const { return m_numberEditable; }

    // An edit made through setData by a view runs its checks from the event loop,
    // not inside the view's commit (the checks may wait for dialogs).
    void setDeferredEditing(bool deferred) { m_deferred = deferred; }

    // Entering the page: no rows, the file list (MP3 page) and the number records
    // emptied, the number column read-only.
    void enterPage();
    // Appends the files to MP3List and rebuilds the grid from the whole list. Each
    // file's length comes into its row when its probe answers (lengthsProbed once
    // no probe is waiting); a file the encoder cannot read shows none.
    void addFiles(const QStringList &paths);
    bool probingLengths() const { return m_waitingProbes > 0; }
    // Rebuilds the CD grid from TrackList and TimeList; empties the number records.
    void fillFromTracks();
    // No rows.
    void clear();

    // A click on a column header: the check column's header checks every row, or
    // unchecks them all when the first row is checked.
    void headerClicked(int column);

    // After a cell was changed (the typed text is already in the cell): a check
    // renumbers at once, a typed number is announced by numberTyped.
    void MP3GridEditingDone(int row, int column);

    // A typed number, in the order the page goes through it: the verdict on the
    // text in `row`, shown to the user; the verdict placed in the cells and the
    // number records; for NeedsAnswer, the record kept with the answer to the
    // sequential-numbering question; then RenumberGrid(true).
    enum class Placed
    {
        Done,
        RecordsFull, // accepted, but no record is left: the number is taken back
        NeedsAnswer, // accepted: recordEntry follows with the user's answer
    };
    NumberEntry checkEntry(int row) const;
    Placed placeEntry(int row, const NumberEntry &entry);
    void recordEntry(const NumberEntry &entry, bool sequential);

    // Renumbers with the records, kind, layers and pens of the state; numbers out
    // of the kind's range get "已超出範圍". Returns the existing-file answer.
    bool RenumberGrid(bool checkExisting);

    // Empties the status cell of every row.
    void clearStatuses();

Q_SIGNALS:
    void renumbered();
    void numberTyped(int row);
    void lengthsProbed();

private:
    void setRows(QList<TrackRow> rows);
    void lengthProbed(const QString &path, bool readable, double seconds);
    void changedAll();

    Source m_source;
    TrackState &m_tracks;
    const DeviceState &m_devices;
    QList<TrackRow> m_rows;
    int m_kind = 0;
    QString m_layers;
    bool m_numberEditable = false;
    bool m_deferred = false;
    SourceProbes m_probes;
    QHash<QString, QString> m_lengths; // of probed files
    int m_waitingProbes = 0;
};
