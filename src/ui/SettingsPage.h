#pragma once

#include <QStringList>
#include <QWidget>

struct FolderState;
class Interaction;
class JobHost;
class PictureButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings page (TabItem6): backup folder and automatic backup, saved to
// dir.ini the moment they change; firmware and application versions with their
// update buttons; the path of the diagnostic log.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    // While `jobs` is busy the backup folder stays as it is: a running job writes there.
    SettingsPage(FolderState &folders, const JobHost &jobs, Interaction &interaction,
                 const QString &dirIniPath, QWidget *parent);

    // Sets the field as the program does; saved unless the window is being built.
    void setBackupDirText(const QString &text);
    // The window is built: from now on the backup field is saved when it changes.
    void formCreated() { FormCreating = false; }
    void setAutoBackup(bool on);
    // Page entry: the browse button shows its normal look.
    void enter();

    QLabel *FirmwareLabel() const { return m_firmwareLabel; }
    // The pens' firmware versions, one line each; every line is shown.
    void setFirmwareText(const QString &text);
    QPushButton *UpgradeFirmwareBtn() const { return m_upgradeFirmwareBtn; }
    QLabel *ChargeWarningLabel() const { return m_chargeWarningLabel; }
    QLabel *AppVersionLabel() const { return m_appVersionLabel; }
    QPushButton *UpgradeAppBtn() const { return m_upgradeAppBtn; }
    QLineEdit *LogPathEdit() const { return m_logPathEdit; }

Q_SIGNALS:
    void upgradeFirmwareClicked();
    void upgradeAppClicked();

private:
    void BackupDirEditChange();
    void AutoBackupCheckBoxChange();
    void BackupDirBrowseImg2MouseUp();

    FolderState &m_folders;
    bool FormCreating = true;
    const JobHost &m_jobs;
    Interaction &m_interaction;
    QString m_dirIniPath;
    QLineEdit *m_backupDirEdit;
    PictureButton *m_browse;
    QCheckBox *m_autoBackup;
    QLabel *m_firmwareLabel;
    QPushButton *m_upgradeFirmwareBtn;
    QLabel *m_chargeWarningLabel;
    QLabel *m_appVersionLabel;
    QPushButton *m_upgradeAppBtn;
    QLineEdit *m_logPathEdit;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
