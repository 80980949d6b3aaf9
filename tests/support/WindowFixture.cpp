/*
 * Gives each test a main window that lives in a temporary folder. prepare() points the home,
 * temporary and settings paths there, buildWindow() then creates the form in the saved language,
 * and showWindow() shows it and waits for the splash to go. reopen() repeats only the window part,
 * so settings and files survive it, while cleanup() removes the window before the folder it works
 * in.
 */
#include "support/WindowFixture.h"

#include "app/QtTranslations.h"
#include "ui/AutogenPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/StopJobQuestion.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

// Both are defined here because the header only declares TMainForm, and unique_ptr needs the full
// type to delete it.
WindowFixture::WindowFixture() = default;
WindowFixture::~WindowFixture() = default;

void WindowFixture::init(const std::function<void(WindowFixture &)> &before)
{
    prepare();
    if (before)
        before(*this);
    openWindow();
}

void WindowFixture::prepare()
{
    clearAnswers();
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("TMPDIR", m_home->path().toLocal8Bit());
    qunsetenv("QUPO_SIMULATED_PEN");
    QStandardPaths::setTestModeEnabled(true);
    // Must precede setSetting(), which writes to whatever file is set here.
    SetSettingsFile(path(QStringLiteral("qupo.ini")));
    // No pen and no disc on the test machine.
    setSetting(Setting::MountTable, path(QStringLiteral("mountinfo")));
    setSetting(Setting::CdDrive, path(QStringLiteral("no-drive")));
}

void WindowFixture::reopen()
{
    destroyWindow();
    // A new program starts in the source language until the saved choice is read.
    ApplyUiLanguage(UiLanguage::TraditionalChinese);
    openWindow();
}

void WindowFixture::buildWindow()
{
    ApplyUiLanguage(SavedUiLanguage());
    m_form = std::make_unique<TMainForm>();
}

void WindowFixture::openWindow()
{
    buildWindow();
    showWindow([this] { m_form->show(); });
}

void WindowFixture::showWindow(const std::function<void()> &show)
{
    // The first device tick, which ends the splash, comes at once instead of a
    // second after the window appears; later ticks keep their interval.
    auto *deviceTimer = find<QTimer>(QStringLiteral("DetectDeviceTimer"));
    const int interval = deviceTimer->interval();
    deviceTimer->setInterval(0);
    show();
    QWidget *splash = find(QStringLiteral("SplashLayout"));
    // The wait runs the event loop, where the tick due at once can fire. Restoring the interval
    // before it would bring the full delay back.
    QVERIFY(QTest::qWaitFor([splash] { return splash->isHidden(); }, 5000));
    deviceTimer->setInterval(interval);
}

void WindowFixture::destroyWindow(bool hideFirst)
{
    if (m_form && hideFirst)
        m_form->hide();
    m_form.reset();
}

void WindowFixture::cleanup()
{
    // The window goes while its settings file and folder still exist.
    destroyWindow();
    clearAnswers();
    qunsetenv("QUPO_SIMULATED_PEN");
    SetSettingsFile({});
    m_home.reset();
}

void WindowFixture::setSetting(const SettingKey &setting, const QString &value)
{
    QSettings ini(SettingsFile(), QSettings::IniFormat);
    ini.setValue(QLatin1String(setting.key), value);
    // Writes the value out now, so code that opens the file next finds it there.
    ini.sync();
}

void WindowFixture::click(const QString &name) const
{
    // Delivered by Qt straight to the widget, not through the X server as RealInput does.
    QTest::mouseClick(find(name), Qt::LeftButton);
}

QWidget *WindowFixture::window() const
{
    // Lets the find() template in the header search the form as a QWidget, without the full
    // TMainForm type.
    return m_form.get();
}

void WindowFixture::clearAnswers()
{
    // The queued answers belong to the classes, not to a window, so destroying the form does not
    // drop them.
    MessageDialog::clearNextAnswers();
    AutogenPanel::clearNextAnswers();
    FileDialogs::clearNextAnswers();
    StopJobQuestion::clearNextAnswers();
}
