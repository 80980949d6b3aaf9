#pragma once

#include "tools/PenCheckJob.h"
#include "ui/pages/Page.h"

#include <QPersistentModelIndex>

#include <memory>

struct DeviceState;
struct FolderState;
class FolderBrowser;
class Interaction;
class JobHost;
class PictureButton;
class QCheckBox;
class QListView;

// The backup page and the restore page: a four-column
// folder browser with check boxes, the select-all and recordings-only switches,
// and the do button that copies what is checked. The backup page also checks the
// pen and repairs what the backup folder can mend.
class FolderBrowserPage : public Page
{
    Q_OBJECT
public:
    enum Mode
    {
        Backup,
        Restore
    };

    FolderBrowserPage(Mode mode, const DeviceState &devices, const FolderState &folders,
                      Interaction &interaction, JobHost &jobs, QWidget *parent);

    // A visit through the mode button: the first pen's (or the backup folder's)
    // column 1, all checked; the other columns empty.
    void open();
    // Page entry: the browser's re-entry guards are released.
    void enter() override;

    QList<QListView *> columns() const { return m_columns; }
    FolderBrowser *browser() const { return m_browser; }

Q_SIGNALS:
    void backClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The four list columns of the browser, and the page's buttons.
    void addColumns(const QString &prefix);
    void addButtons(const QString &prefix);
    // The do button: backs up or restores what is checked.
    void copyChecked();
    // The page's pen checked; the repair button appears when something is wrong.
    void checkPen();
    void repairPen();

    Mode m_mode;
    const DeviceState &m_devices;
    const FolderState &m_folders;
    Interaction &m_interaction;
    // The browser's re-entry guards.
    bool UpperwardLock = false;
    bool LowerwardLock = false;
    JobHost &m_jobs;
    FolderBrowser *m_browser;
    QString m_penRoot; // the pen the page was opened on
    QWidget *m_layout;
    QWidget *m_folderLayout;
    QCheckBox *m_selectAll;
    QCheckBox *m_recordingsOnly;
    QList<QListView *> m_columns;
    // The pressed column's current item before the press moved it.
    QPersistentModelIndex m_currentBeforePress;
    PictureButton *m_repair = nullptr;
    // The last check, which the repair mends; its job keeps the audio verdicts.
    std::unique_ptr<PenCheckJob> m_checkJob;
    PenCheckJob::Result m_checked;
    QString m_checkedPen;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
