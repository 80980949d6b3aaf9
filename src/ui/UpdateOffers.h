#pragma once

#include <QObject>

#include <functional>

struct DeviceState;
struct VersionState;
class HttpClient;
class Interaction;
class JobHost;
class SettingsPage;

// The firmware and application updates offered on the settings page and by the
// one reminder after start-up. The window supplies the moves between pages.
class UpdateOffers : public QObject
{
    Q_OBJECT
public:
    UpdateOffers(const VersionState &versions, const DeviceState &devices, Interaction &interaction,
                 HttpClient &http, JobHost &jobs, SettingsPage *settings, QObject *parent);

    // Pen discovery with or without the settings-page update; returns the pens found.
    std::function<int(bool updateDisplay)> detectPen;
    std::function<void()> showHomePage;
    std::function<void()> showSettingsPage;
    std::function<void()> closeWindow;

    void remindOfUpgrades();
    void updateFirmware();
    void updateApp();

private:
    const VersionState &m_versions;
    const DeviceState &m_devices;
    Interaction &m_interaction;
    HttpClient &m_http;
    JobHost &m_jobs;
    SettingsPage *m_settings;
};
