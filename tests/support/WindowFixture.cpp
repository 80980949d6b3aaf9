#include "support/WindowFixture.h"

#include "app/QtTranslations.h"
#include "ui/AutogenPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/StopJobQuestion.h"

#include <QSettings>
#include <QStandardPaths>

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
    SetSettingsFile(path(QStringLiteral("qupo.ini")));
    // No pen and no disc on the test machine.
    setSetting(Setting::MountTable, path(QStringLiteral("mountinfo")));
    setSetting(Setting::CdDrive, path(QStringLiteral("no-drive")));
}

void WindowFixture::reopen()
{
    m_form.reset();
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
    m_form->show();
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("SplashLayout"))->isHidden(), 5000);
}

void WindowFixture::cleanup()
{
    m_form.reset();
    clearAnswers();
    qunsetenv("QUPO_SIMULATED_PEN");
    SetSettingsFile({});
    m_home.reset();
}

void WindowFixture::setSetting(const SettingKey &setting, const QString &value)
{
    QSettings ini(SettingsFile(), QSettings::IniFormat);
    ini.setValue(QLatin1String(setting.key), value);
    ini.sync();
}

void WindowFixture::click(const QString &name) const
{
    QTest::mouseClick(find(name), Qt::LeftButton);
}

QWidget *WindowFixture::window() const
{
    return m_form.get();
}

void WindowFixture::clearAnswers()
{
    MessageDialog::clearNextAnswers();
    AutogenPanel::clearNextAnswers();
    FileDialogs::clearNextAnswers();
    StopJobQuestion::clearNextAnswers();
}
