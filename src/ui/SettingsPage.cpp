/*
 * Edits the backup folder and the automatic backup switch, and shows the version texts and the log
 * path. A folder that is typed, browsed to or set by setBackupDirText goes through
 * backupDirEdited, which checks it, stores its normalised form in m_folders and writes the ini
 * file. The switch takes the same path, because the file is written with both values together. A
 * refused entry is replaced by m_folders.BackupDir, the last accepted folder. The upgrade buttons
 * only pass their clicks on as signals.
 */
#include "ui/SettingsPage.h"

#include "app/AppFolders.h"
#include "app/FolderState.h"
#include "app/Interaction.h"
#include "app/JobHost.h"
#include "backup/BackupFolder.h"
#include "ui/FileDialogs.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Creates the label without text. The callers drop the returned pointer, so retranslate reaches
// these captions by object name, and a name changed here must change there too.
QLabel *Caption(const QString &name, QWidget *parent, const QRect &where)
{
    QLabel *label = Theme::MakeLabel(name, {}, parent, 20, Theme::Ink, true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(where);
    return label;
}

QLabel *Value(const QString &name, QWidget *parent, const QRect &where)
{
    QLabel *label = Theme::MakeLabel(name, {}, parent, 18);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(where);
    return label;
}

} // namespace

SettingsPage::SettingsPage(FolderState &folders, const JobHost &jobs, Interaction &interaction,
                           const QString &dirIniPath, QWidget *parent)
    : Page(PageIndex::Settings, parent)
    , m_folders(folders)
    , m_jobs(jobs)
    , m_interaction(interaction)
    , m_dirIniPath(dirIniPath)
{
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("SettingsCard"));
    card->setGeometry(112, 50, 800, 560);
    // Set on the card, the sheet also styles the line edits inside it. The id selector keeps the
    // white background and the frame on the card alone, and the read-only rule greys the log path
    // field.
    card->setStyleSheet(QStringLiteral(
        "#SettingsCard { background: white; border-radius: 24px; border: 2px solid #e3eef4; }"
        "QLineEdit { border: 2px solid #d7e3ea; border-radius: 10px; padding: 4px 10px;"
        " background: #f7fbfd; color: #333d47; }"
        "QLineEdit:focus { border-color: #29b6e8; }"
        "QLineEdit[readOnly=\"true\"] { background: #f1f3f5; color: #6b7780; }"));

    Caption(QStringLiteral("BackupDirLabel"), card, QRect(20, 40, 200, 46));
    m_backupDirEdit = new QLineEdit(card);
    m_backupDirEdit->setObjectName(QStringLiteral("BackupDirEdit"));
    m_backupDirEdit->setFont(Theme::Font(17));
    m_backupDirEdit->setGeometry(240, 40, 460, 46);
    m_browse = new PictureButton(QStringLiteral("BackupDirBrowse"), PictureButton::TwoPictures,
                                 QStringLiteral(":/art/folder.svg"), card);
    m_browse->setGeometry(714, 40, 56, 46);

    Caption(QStringLiteral("AutoBackupLabel"), card, QRect(20, 110, 200, 40));
    m_autoBackup = new QCheckBox(card);
    m_autoBackup->setObjectName(QStringLiteral("AutoBackupCheckBox"));
    m_autoBackup->setChecked(true);
    m_autoBackup->setGeometry(240, 110, 40, 40);

    auto *line = new QWidget(card);
    line->setGeometry(40, 176, 720, 2);
    line->setStyleSheet(QStringLiteral("background: #e3eef4;"));

    Caption(QStringLiteral("FirmwareVerTxtLabel"), card, QRect(20, 200, 200, 40));
    m_firmwareLabel = Value(QStringLiteral("FirmwareLabel"), card, QRect(240, 200, 290, 124));
    // Several lines start beside the caption and grow downwards. The top margin lowers the first
    // one towards the middle of the 40-pixel caption.
    m_firmwareLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_firmwareLabel->setContentsMargins(0, 8, 0, 0);
    m_upgradeFirmwareBtn =
        Theme::MakeTextButton(QStringLiteral("UpgradeFirmwareBtn"), tr("下載更新..."), card);
    m_upgradeFirmwareBtn->setGeometry(540, 198, 230, 44);
    m_upgradeFirmwareBtn->hide();
    m_chargeWarningLabel =
        Theme::MakeLabel(QStringLiteral("ChargeWarningLabel"), {}, card, 16, Theme::Red);
    m_chargeWarningLabel->setGeometry(540, 246, 230, 50);
    m_chargeWarningLabel->hide();

    Caption(QStringLiteral("Label36"), card, QRect(20, 336, 200, 40));
    m_appVersionLabel = Value(QStringLiteral("AppVersionLabel"), card, QRect(240, 336, 290, 70));
    m_appVersionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_appVersionLabel->setContentsMargins(0, 8, 0, 0);
    m_upgradeAppBtn = Theme::MakeTextButton(QStringLiteral("UpgradeAppBtn"), {}, card);
    m_upgradeAppBtn->setGeometry(540, 334, 230, 44);
    m_upgradeAppBtn->hide();

    Caption(QStringLiteral("LogPathLabel"), card, QRect(20, 430, 200, 40));
    m_logPathEdit = new QLineEdit(card);
    m_logPathEdit->setObjectName(QStringLiteral("LogPathEdit"));
    m_logPathEdit->setReadOnly(true);
    m_logPathEdit->setFont(Theme::Font(15));
    m_logPathEdit->setGeometry(240, 428, 530, 44);

    // Connected after the box got its initial tick, so building the page neither saves anything
    // nor changes m_folders.
    connect(m_backupDirEdit, &QLineEdit::editingFinished, this, &SettingsPage::backupDirEdited);
    connect(m_autoBackup, &QCheckBox::toggled, this, &SettingsPage::autoBackupToggled);
    connect(m_browse, &PictureButton::clicked, this, &SettingsPage::browseForBackupDir);
    connect(m_upgradeFirmwareBtn, &QPushButton::clicked, this,
            &SettingsPage::upgradeFirmwareClicked);
    connect(m_upgradeAppBtn, &QPushButton::clicked, this, &SettingsPage::upgradeAppClicked);
    // Needs every widget above to exist, since it finds them by name or through their pointers.
    retranslate();
}

void SettingsPage::setFirmwareText(const QString &text)
{
    // One line per pen: with many pens the lines get smaller rather than cut.
    m_firmwareLabel->setText(text);
    // Each call starts again from 18, so a shorter text gets its large font back. The first size
    // whose height at the label's width fits the 124-pixel box wins; if none does, 11 stays.
    for (int size = 18; size >= 11; --size) {
        m_firmwareLabel->setFont(Theme::Font(size));
        if (m_firmwareLabel->heightForWidth(m_firmwareLabel->width()) <= m_firmwareLabel->height())
            break;
    }
}

void SettingsPage::setBackupDirText(const QString &text)
{
    m_backupDirEdit->setText(text);
    // Shows the start of a long path rather than its end.
    m_backupDirEdit->setCursorPosition(0);
    // setText does not emit editingFinished, so the check and the save have to be started by hand.
    backupDirEdited();
}

void SettingsPage::setAutoBackup(bool on)
{
    // A real change emits toggled, which also saves the folder field as it stands at that moment.
    // An unchanged value emits nothing: the box starts ticked, so setAutoBackup(true) on a new
    // page reaches m_folders only through the assignment below.
    m_autoBackup->setChecked(on);
    m_folders.AutoBackup = on;
}

void SettingsPage::enter()
{
    m_browse->resetLook();
}

void SettingsPage::backupDirEdited()
{
    // With the flag off, the text is neither checked nor saved, and no message appears.
    if (!m_answerEdits)
        return;
    // " /data/ " becomes "/data". A lone "/" becomes empty here and is refused like an emptied
    // field.
    QString text = m_backupDirEdit->text().trimmed();
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.isEmpty()) {
        // An emptied field is refused: the previous folder stays.
        m_backupDirEdit->setText(m_folders.BackupDir);
        return;
    }
    const std::optional<QString> absolute =
        BackupFolder::AbsoluteFolder(text, AppFolders::HomeFolder());
    if (!absolute) {
        // The accepted folder goes back before the message. Should the message take the focus and
        // editingFinished fire again, the refused text is no longer there to be refused twice.
        m_backupDirEdit->setText(m_folders.BackupDir);
        m_interaction.ask(Interaction::Information,
                          tr("備份位置必須是完整路徑（以 / 開頭）：%1").arg(text));
        return;
    }
    // A backup would copy into itself and a restore read its own output.
    if (BackupFolder::IsOnOrAroundPen(BackupFolder::Normalise(*absolute), m_jobs.findPens())) {
        m_backupDirEdit->setText(m_folders.BackupDir);
        m_interaction.ask(Interaction::Information,
                          BackupFolder::PenFolderRefusal(BackupFolder::Normalise(*absolute)));
        return;
    }
    // A running job writes into the current folder; it changes only between jobs.
    if (m_jobs.isBusy() && BackupFolder::Normalise(*absolute) != m_folders.BackupDir) {
        // Only a different folder ends up here: with the current one in the field, the switch can
        // still be saved during a job.
        m_backupDirEdit->setText(m_folders.BackupDir);
        return;
    }
    // The creating call comes after all the checks, so a refused entry never reaches it.
    const QString folder = BackupFolder::NormaliseAndCreate(*absolute);
    // The field shows the normalised path, which may differ from what was typed.
    m_backupDirEdit->setText(folder);
    m_backupDirEdit->setCursorPosition(0);
    m_folders.BackupDir = folder;
    BackupFolder::WriteDirIni(m_dirIniPath, folder, m_autoBackup->isChecked());
}

void SettingsPage::autoBackupToggled()
{
    // Stored first because backupDirEdited can return early.
    m_folders.AutoBackup = m_autoBackup->isChecked();
    backupDirEdited();
}

void SettingsPage::browseForBackupDir()
{
    // A new folder would be turned down during a job, so the chooser is not opened. A job that
    // starts while it is open is caught by the same test in backupDirEdited.
    if (m_jobs.isBusy())
        return;
    const QString chosen =
        FileDialogs::ChooseFolder(this, tr("請選擇要用來備份的目錄"), m_backupDirEdit->text());
    if (chosen.isEmpty())
        return;
    // Saving the field normalises the choice and creates the folder.
    setBackupDirText(chosen);
}

void SettingsPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void SettingsPage::retranslate()
{
    // The firmware button's caption and the version texts are decided by pen discovery,
    // which runs again on every entry to the page.
    SetChildText(this, QStringLiteral("BackupDirLabel"), tr("備　份　位　置"));
    m_browse->setToolTip(tr("選擇資料夾"));
    // This button is given no caption here, so the tooltip's words also serve as its name for
    // screen readers.
    m_browse->setAccessibleName(m_browse->toolTip());
    SetChildText(this, QStringLiteral("AutoBackupLabel"), tr("傳輸時自動備份"));
    SetChildText(this, QStringLiteral("FirmwareVerTxtLabel"), tr("點讀筆韌體版本："));
    m_chargeWarningLabel->setText(tr("(請充滿電再更新)"));
    SetChildText(this, QStringLiteral("Label36"), tr("應用程式版本："));
    m_upgradeAppBtn->setText(tr("下載升級版..."));
    SetChildText(this, QStringLiteral("LogPathLabel"), tr("診斷記錄："));
}
