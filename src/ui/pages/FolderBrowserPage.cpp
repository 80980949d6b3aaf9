/*
 * Shows a folder tree as a row of list columns over one FolderBrowser, and runs the copy, check
 * and repair jobs on it. The browser holds the models and the selection; the page passes it clicks
 * and switches, and takes the finished selection back when a copy starts. open picks the root and
 * must run before the buttons are of use, since it sets the pen that copyChecked and checkPen work
 * on. A repair builds on the job, pen and result that checkPen stored. Each job first takes a
 * token from the job host, so one started while another runs is dropped.
 */
#include "ui/pages/FolderBrowserPage.h"

#include "app/DeviceState.h"
#include "app/FolderState.h"
#include "app/Interaction.h"
#include "app/JobHost.h"
#include "backup/BackupJob.h"
#include "backup/FolderBrowser.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/SvgPicture.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Pictures by item kind and the "more" marker of folders.
class FolderItemDelegate : public QStyledItemDelegate
{
public:
    // The list is indexed by the item's kind number, so its order has to match the values behind
    // KindRole.
    explicit FolderItemDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
        , m_pictures{SvgIcon(QStringLiteral(":/art/item_folder.svg"), 24),
                     SvgIcon(QStringLiteral(":/art/item_file.svg"), 24),
                     SvgIcon(QStringLiteral(":/art/item_audio.svg"), 24)}
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The base class paints first, so the marker lies on top of the selection background
        // instead of under it.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(BrowserColumn::KindRole).toInt() != Backup::FolderItem)
            return;
        // The painter is shared with the items drawn after this one, so the changed pen must not
        // leak out.
        painter->save();
        painter->setPen(QColor(0x9a, 0xa8, 0xb4));
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("›"));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Without this feature flag the style reserves no room for the icon and does not draw it.
        option->features |= QStyleOptionViewItem::HasDecoration;
        // value gives an empty icon for a kind outside the list, where indexing would be out of
        // bounds. An item without a kind reads as 0 and gets the first picture.
        option->icon = m_pictures.value(index.data(BrowserColumn::KindRole).toInt());
        option->decorationSize = QSize(24, 24);
    }

private:
    QList<QIcon> m_pictures;
};

} // namespace

// Before "::" the name Backup means the namespace, because lookup there ignores enumerators;
// standing alone it means the page's mode. The two locks are declared ahead of m_browser in the
// class, so they are already false when the browser is constructed with them.
FolderBrowserPage::FolderBrowserPage(Mode mode, const DeviceState &devices,
                                     const FolderState &folders, Interaction &interaction,
                                     JobHost &jobs, QWidget *parent)
    : Page(mode == Backup ? PageIndex::BackupFolders : PageIndex::RestoreFolders, parent)
    , m_mode(mode)
    , m_devices(devices)
    , m_folders(folders)
    , m_interaction(interaction)
    , m_jobs(jobs)
    , m_browser(
          new FolderBrowser(mode == Backup ? Backup::Direction::Backup : Backup::Direction::Restore,
                            UpperwardLock, LowerwardLock, this))
{
    // The prefix keeps the object names of the two pages apart, for example BackupListBox1 and
    // RestoreListBox1. The style sheet and retranslate depend on these names.
    const QString prefix = mode == Backup ? QStringLiteral("Backup") : QStringLiteral("Restore");
    m_layout = new QWidget(this);
    m_layout->setObjectName(prefix + QStringLiteral("Layout"));
    m_layout->setGeometry(0, 0, 1024, 670);
    m_layout->installEventFilter(this);
    m_folderLayout = new QWidget(m_layout);
    m_folderLayout->setObjectName(prefix + QStringLiteral("FolderLayout"));
    m_folderLayout->setAttribute(Qt::WA_StyledBackground);
    m_folderLayout->setStyleSheet(
        QStringLiteral(
            "#%1FolderLayout { background: white; border-radius: 22px; }"
            "QListView { border: none; border-right: 1px solid #e3eef4; background: transparent;"
            " color: #333d47; font-size: 16px; }"
            "QListView::item { padding: 6px; }"
            "QListView::item:selected { background: #f3e6f1; color: #333d47; border-radius: 8px;"
            " padding: 6px; border: none; }")
            .arg(prefix));
    addColumns(prefix);
    m_selectAll = new QCheckBox(m_folderLayout);
    m_selectAll->setObjectName(prefix + QStringLiteral("AllCheckBox1"));
    m_selectAll->setChecked(true);
    m_selectAll->setGeometry(24, 14, 120, 32);
    // Created on the page after m_layout, so it is stacked above it. m_layout reaches down to y =
    // 670 and would otherwise cover this box at 562.
    m_recordingsOnly = new QCheckBox(this);
    m_recordingsOnly->setObjectName(prefix + QStringLiteral("WavOnlyCheckBox"));
    m_recordingsOnly->setChecked(true);
    m_recordingsOnly->setGeometry(600, 562, 200, 36);
    setStyleSheet(
        QStringLiteral("QCheckBox { color: #333d47; font-weight: bold; font-size: 17px; }"));
    // Connected only after both boxes got their initial state, so those setChecked calls do not
    // reach the browser.
    connect(m_selectAll, &QCheckBox::toggled, m_browser, &FolderBrowser::setSelectAll);
    connect(m_recordingsOnly, &QCheckBox::toggled, m_browser, &FolderBrowser::setRecordingsOnly);

    addButtons(prefix);
    retranslate();
}

void FolderBrowserPage::addColumns(const QString &prefix)
{
    // Equal stretch: each column takes a quarter of the browser as the window changes.
    auto *row = new QHBoxLayout(m_folderLayout);
    // The top margin of 56 clears the select-all box, which lies outside the row layout and ends
    // at 14 + 32 = 46.
    row->setContentsMargins(12, 56, 12, 12);
    row->setSpacing(0);
    auto *delegate = new FolderItemDelegate(this);
    // Columns are numbered from 1 towards the browser, while m_columns counts from 0, so column 1
    // is m_columns.at(0).
    for (int number = 1; number <= Backup::ColumnCount; ++number) {
        auto *column = new QListView(m_folderLayout);
        column->setObjectName(prefix + QStringLiteral("ListBox%1").arg(number));
        column->setModel(m_browser->column(number));
        column->setItemDelegate(delegate);
        column->setEditTriggers(QAbstractItemView::NoEditTriggers);
        column->setSelectionMode(QAbstractItemView::SingleSelection);
        column->setProperty("Tag", number);
        row->addWidget(column, 1);
        // Mouse presses go to the viewport and not to the list view itself, so the filter has to
        // sit there.
        column->viewport()->installEventFilter(this);
        // A press on another item, or the keyboard, moves the current item: the
        // browser lists it. A click on the item that already was current lists it
        // again; a click on the check box of another row only ticks it.
        connect(column->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, number](const QModelIndex &current) {
                    m_browser->setCurrent(number, current.row());
                });
        connect(column, &QListView::clicked, this,
                [this, number, column](const QModelIndex &index) {
                    // Both conditions are needed. If the press moved the current item,
                    // currentChanged has already listed it and m_currentBeforePress differs from
                    // the index, so the item is not listed twice.
                    if (index == column->currentIndex() && index == m_currentBeforePress)
                        m_browser->itemClick(number, index.row());
                });
        m_columns << column;
    }
}

void FolderBrowserPage::addButtons(const QString &prefix)
{
    const QString pill = m_mode == Backup ? QStringLiteral(":/art/pill_backup.svg")
                                          : QStringLiteral(":/art/pill_restore.svg");
    PictureButton *start = addActionButton(
        m_mode == Backup ? QStringLiteral("DoBackupBtn") : QStringLiteral("DoRestoreBtn"), {}, pill,
        m_mode == Backup ? QStringLiteral(":/art/icon_backup.svg")
                         : QStringLiteral(":/art/icon_restore.svg"),
        QRect(840, 552, 160, 52));
    PictureButton *back = addBackButton(prefix + QStringLiteral("BackBtn"));
    connect(start, &PictureButton::clicked, this, &FolderBrowserPage::copyChecked);
    if (m_mode == Backup) {
        PictureButton *check = addActionButton(
            QStringLiteral("CheckPenBtn"), {}, QStringLiteral(":/art/pill_blue.svg"),
            QStringLiteral(":/art/icon_check.svg"), QRect(208, 552, 190, 52));
        // Made on the backup page alone. On the restore page m_repair stays null, which is why
        // open tests it.
        m_repair = addActionButton(QStringLiteral("RepairPenBtn"), {},
                                   QStringLiteral(":/art/pill_orange.svg"),
                                   QStringLiteral(":/art/icon_tool.svg"), QRect(412, 552, 140, 52));
        m_repair->hide();
        connect(check, &PictureButton::clicked, this, &FolderBrowserPage::checkPen);
        connect(m_repair, &PictureButton::clicked, this, &FolderBrowserPage::repairPen);
    }
    connect(back, &PictureButton::clicked, this, &FolderBrowserPage::backClicked);
}

// Starts a visit afresh: the pen root is read once and kept, so a later change in the device list
// does not redirect a copy or check. With no pen found it is an empty string. The recordings-only
// switch keeps its last state.
void FolderBrowserPage::open()
{
    m_penRoot = m_devices.QupoPath.value(0);
    m_browser->setRoot(m_mode == Backup ? m_penRoot : m_folders.BackupDir);
    {
        // Ticking the box again must not send setSelectAll to the browser, which is about to be
        // opened anew.
        const QSignalBlocker quiet(m_selectAll);
        m_selectAll->setChecked(true);
    }
    m_browser->open();
    if (m_repair)
        m_repair->hide();
    // An earlier check may concern another pen, so it is dropped; repairPen does nothing until
    // checkPen has run again.
    m_checkJob.reset();
}

void FolderBrowserPage::enter()
{
    UpperwardLock = false;
    LowerwardLock = false;
}

void FolderBrowserPage::copyChecked()
{
    // The window stays live during the copy: a second press, or another job, is ignored.
    const JobHost::Token busy = m_jobs.tryStart();
    if (!busy)
        return;
    BackupJob job(m_interaction);
    job.findPens = m_jobs.penFinder();
    BackupJob::Request request;
    request.direction = m_browser->direction();
    request.penRoot = m_penRoot;
    request.backupDir = m_folders.BackupDir;
    // Selection and switch are read before run, so clicks made during the copy do not alter this
    // request.
    request.selection = m_browser->selection();
    request.recordingsOnly = m_browser->recordingsOnly();
    job.run(request);
}

void FolderBrowserPage::checkPen()
{
    const JobHost::Token busy = m_jobs.tryStart();
    if (!busy)
        return;
    // Hidden before anything can fail, so a missing pen or a cancelled check leaves no repair
    // button from an earlier result.
    m_repair->hide();
    if (m_penRoot.isEmpty() || !QFileInfo(m_penRoot).isDir()) {
        m_interaction.ask(Interaction::Information, tr("找不到點讀筆"));
        return;
    }
    m_checkJob = std::make_unique<PenCheckJob>(m_interaction);
    // Remembered separately from m_penRoot, so the repair goes to the very pen that was checked.
    m_checkedPen = m_penRoot;
    m_checked = m_checkJob->check(m_checkedPen);
    if (m_checked.cancelled)
        return;
    m_repair->setVisible(!m_checked.findings.isEmpty());
    QString summary =
        PenCheck::CheckSummary(m_checked.firmware, m_checked.freeBytes, m_checked.findings);
    if (!m_checked.problem.isEmpty())
        summary += QLatin1Char('\n') + m_checked.problem;
    m_interaction.ask(Interaction::Information, summary);
}

void FolderBrowserPage::repairPen()
{
    const JobHost::Token busy = m_jobs.tryStart();
    // The job object made by checkPen is needed here, not just its result, so without a check
    // there is nothing to repair.
    if (!busy || !m_checkJob)
        return;
    const PenCheckJob::Repair repair =
        m_checkJob->repair(m_checkedPen, m_folders.BackupDir, m_checked);
    // The state after the repair becomes the current result: the button goes away once no findings
    // are left, and a second press works on what remains.
    m_checked = repair.after;
    m_repair->setVisible(!m_checked.findings.isEmpty());
    m_interaction.ask(Interaction::Information,
                      PenCheck::RepairSummary(int(repair.restored.size()),
                                              int(repair.removed.size()), repair.failed,
                                              m_checked.findings));
}

void FolderBrowserPage::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    // Resizing m_layout sends it a resize event, which eventFilter catches to fit the white
    // browser panel.
    m_layout->resize(size());
}

bool FolderBrowserPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const QListView *column : std::as_const(m_columns)) {
            // The filter sees the press before the view does, so currentIndex is still the old
            // item here. The clicked handler compares against it later.
            if (watched == column->viewport())
                m_currentBeforePress = column->currentIndex();
        }
    }
    // The browser takes the layout's size less fixed margins.
    if (watched == m_layout && event->type() == QEvent::Resize)
        m_folderLayout->setGeometry(36, 24, m_layout->width() - 71, m_layout->height() - 189);
    // The event is only observed and is passed on, so the views still handle the press themselves.
    return Page::eventFilter(watched, event);
}

void FolderBrowserPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void FolderBrowserPage::retranslate()
{
    const bool backup = m_mode == Backup;
    m_selectAll->setText(tr("全選"));
    m_recordingsOnly->setText(backup ? tr("只備份錄音檔") : tr("只回復錄音檔"));
    SetChildText(this, backup ? QStringLiteral("DoBackupBtn") : QStringLiteral("DoRestoreBtn"),
                 backup ? tr("開始備份") : tr("開始回復"));
    // The check and repair buttons exist on the backup page only.
    if (backup) {
        SetChildText(this, QStringLiteral("CheckPenBtn"), tr("檢查點讀筆"));
        SetChildText(this, QStringLiteral("RepairPenBtn"), tr("修復"));
    }
}
