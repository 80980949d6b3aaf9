#include "ui/pages/FolderBrowserPage.h"

#include "ui/PictureButton.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>

FolderBrowserPage::FolderBrowserPage(Mode mode, QWidget *parent)
    : Page(mode == Backup ? QStringLiteral("TabItem9") : QStringLiteral("TabItem10"), parent)
{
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
            "QListWidget { border: none; border-right: 1px solid #e3eef4; background: transparent;"
            " color: #333d47; font-size: 16px; }"
            "QListWidget::item { padding: 6px; }"
            "QListWidget::item:selected { background: #f3e6f1; color: #333d47; border-radius: 8px; "
            "}")
            .arg(prefix));
    auto *row = new QHBoxLayout(m_folderLayout);
    row->setContentsMargins(12, 56, 12, 12);
    row->setSpacing(0);
    for (int i = 1; i <= 4; ++i) {
        auto *column = new QListWidget(m_folderLayout);
        column->setObjectName(prefix + QStringLiteral("ListBox%1").arg(i));
        row->addWidget(column);
        m_columns << column;
    }
    auto *all = new QCheckBox(tr("全選"), m_folderLayout);
    all->setObjectName(prefix + QStringLiteral("AllCheckBox1"));
    all->setChecked(true);
    all->setGeometry(24, 14, 120, 32);
    auto *wavOnly = new QCheckBox(mode == Backup ? tr("只備份錄音檔") : tr("只回復錄音檔"), this);
    wavOnly->setObjectName(prefix + QStringLiteral("WavOnlyCheckBox"));
    wavOnly->setChecked(true);
    wavOnly->setGeometry(600, 562, 200, 36);
    setStyleSheet(QStringLiteral("QCheckBox { color: #333d47; font-weight: bold; font-size: 17px; }"
                                 "QCheckBox::indicator { width: 22px; height: 22px; }"));

    const QString pill = mode == Backup ? QStringLiteral(":/art/pill_backup.svg")
                                        : QStringLiteral(":/art/pill_restore.svg");
    PictureButton *start = addActionButton(
        mode == Backup ? QStringLiteral("DoBackupBtn") : QStringLiteral("DoRestoreBtn"),
        mode == Backup ? tr("開始備份") : tr("開始回復"), pill,
        mode == Backup ? QStringLiteral(":/art/icon_backup.svg")
                       : QStringLiteral(":/art/icon_restore.svg"),
        QRect(840, 552, 160, 52));
    PictureButton *back = addBackButton(prefix + QStringLiteral("BackBtn"));
    connect(start, &PictureButton::clicked, this, &FolderBrowserPage::startClicked);
    connect(back, &PictureButton::clicked, this, &FolderBrowserPage::backClicked);
}

bool FolderBrowserPage::eventFilter(QObject *watched, QEvent *event)
{
    // The browser takes the layout's size less fixed margins.
    if (watched == m_layout && event->type() == QEvent::Resize)
        m_folderLayout->setGeometry(36, 24, m_layout->width() - 71, m_layout->height() - 189);
    return Page::eventFilter(watched, event);
}
