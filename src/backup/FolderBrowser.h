#pragma once

#include "backup/BrowserItems.h"

#include <QAbstractListModel>

class FolderBrowser;

// One column of a folder browser: its items with a check box each.
class BrowserColumn : public QAbstractListModel
{
    Q_OBJECT
public:
    // The item's kind (Backup::ItemKind), which picks its picture.
    static constexpr int KindRole = Qt::UserRole + 1;

    BrowserColumn(FolderBrowser &browser, int number);

    int number() const { return m_number; }
    const QList<Backup::BrowserItem> &items() const { return m_items; }
    int selected() const { return m_selected; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A check box toggled in a view: the browser propagates it.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    friend class FolderBrowser;
    void replace(const QList<Backup::BrowserItem> &items);
    void setCheckedAt(int row, bool checked);
    bool anyChecked() const;

    FolderBrowser &m_browser;
    int m_number;
    QList<Backup::BrowserItem> m_items;
    int m_selected = -1;
};

// The four-column folder browser of the backup or restore page: listing, item
// clicks and the propagation of check marks between a folder and its contents.
// The re-entry guards, UpperwardLock and LowerwardLock, belong to the page.
class FolderBrowser : public QObject
{
    Q_OBJECT
public:
    FolderBrowser(Backup::Direction direction, bool &upperwardLock, bool &lowerwardLock,
                  QObject *parent = nullptr);

    Backup::Direction direction() const { return m_direction; }
    // The pen root (ending in "/") or the backup folder; empty: nothing to list.
    void setRoot(const QString &root) { m_root = root; }
    QString root() const { return m_root; }

    // Columns 1 to 4.
    BrowserColumn *column(int number) const;

    bool recordingsOnly() const { return m_recordingsOnly; }
    bool selectAll() const { return m_selectAll; }

    // A visit through the mode button: select-all on, column 1 listed all checked.
    void open();
    // Lists the folder shown by the selections of the
    // columns before `column` into it, every item checked as `checked`, and empties
    // the columns after it. False when there is no such folder.
    bool scan(int column, bool checked);
    // Selects the item; a folder in columns 1 to 3 opens in the next column.
    void itemClick(int column, int row);
    // The view's current item moved (a press on another item, or the keyboard):
    // selects and lists it as a click does, so the next column always shows
    // the selected folder.
    void setCurrent(int column, int row);
    // A check mark changes: folders above and contents below follow.
    // It never changes the selection: the next column keeps showing what it showed.
    void setChecked(int column, int row, bool checked);
    // The select-all and recordings-only switches.
    void setSelectAll(bool checked);
    void setRecordingsOnly(bool on);

    // The columns as they are now, for a copy.
    Backup::BrowserSelection selection() const;

private:
    void changeCheck(int column, int row);
    void clearFrom(int column);

    Backup::Direction m_direction;
    bool &m_upperwardLock;
    bool &m_lowerwardLock;
    QString m_root;
    bool m_recordingsOnly = true;
    bool m_selectAll = true;
    QList<BrowserColumn *> m_columns;
};
