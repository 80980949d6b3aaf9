#pragma once

#include "ui/pages/Page.h"

#include <QStringList>

struct FolderState;
class Interaction;
class JobHost;
class PictureButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings page: backup folder and automatic backup, saved to
// dir.ini the moment they change; firmware and application versions with their
// update buttons; the path of the diagnostic log.
class SettingsPage : public Page
{
    Q_OBJECT
public:
    // While `jobs` is busy the backup folder stays as it is: a running job writes there.
    SettingsPage(FolderState &folders, const JobHost &jobs, Interaction &interaction,
                 const QString &dirIniPath, QWidget *parent);

    // Sets the field as the program does; saved unless the window is being built.
    void setBackupDirText(const QString &text);
    // The backup field is answered only while the window stands: once it is built,
    // and no more once it is torn down (its focus goes as the window dies).
    void formCreated() { m_answerEdits = true; }
    void formDestroying() { m_answerEdits = false; }
    void setAutoBackup(bool on);
    // Page entry: the browse button shows its normal look.
    void enter() override;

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
    void backupDirEdited();
    void autoBackupToggled();
    void browseForBackupDir();

    FolderState &m_folders;
    bool m_answerEdits = false;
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
