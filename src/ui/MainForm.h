#pragma once

#include "AppFolders.h"
#include "AppState.h"

#include <QWidget>

#include <functional>

class AutogenPanel;
class Interaction;
class MessageDialog;
class NoDiscNotice;
class ProgressOverlay;
class QStackedWidget;
class QTimer;
class SettingsPage;
class SvgPicture;
class TLogForm;

// The main window: the application state, the pages, the overlay panels and the
// two timers. It opens on a splash screen; the first device-timer tick shows the
// home page.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    AppState &state() { return m_state; }
    const WorkingFolder &workingFolder() const { return m_work; }
    Interaction &interaction() const { return *m_interaction; }
    void setLogForm(TLogForm *logForm) { m_logForm = logForm; }

    // Pen discovery with or without the settings-page update; returns the pens found.
    int DetectPen(bool updateDisplay);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void DetectDeviceTimerTimer();
    void UpgradeTimerTimer();
    // The version manifest is fetched here; `latestVersionsArrived` decides the
    // application upgrade once the answer is in.
    void requestLatestVersions();
    void latestVersionsArrived();
    void decideAppUpgrade();

    AppState m_state;
    WorkingFolder m_work;
    bool m_shown = false;

    QWidget *m_mainLayout = nullptr;
    QStackedWidget *m_mainTabControl = nullptr;
    SvgPicture *m_splashLayout = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    MessageDialog *m_dialog = nullptr;
    ProgressOverlay *m_progress = nullptr;
    AutogenPanel *m_autogen = nullptr;
    NoDiscNotice *m_noDiscNotice = nullptr;
    Interaction *m_interaction = nullptr;
    QTimer *m_detectDeviceTimer = nullptr;
    QTimer *m_upgradeTimer = nullptr;
    TLogForm *m_logForm = nullptr;
};
