#pragma once

#include "app/Settings.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

class TMainForm;

// A fresh main window per test: its own home, temporary and settings folders, no
// pen and no disc unless the test adds them, and no answers left queued for the
// message dialog, the numbering question or the file choosers.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();

    // Call from the test's init(): folders and settings, then the window, shown
    // with its splash gone (see openWindow). Settings a test needs before the window opens go in
    // `before`.
    void init(const std::function<void(WindowFixture &)> &before = {});
    // The same in steps, for a test that prepares files or a server of its own
    // between them: folders and settings first, then the window.
    void prepare();
    // The program's start: the saved language, then the window with its splash gone.
    void openWindow();
    // The window built but neither shown nor ticked yet, as at the program's very start.
    void buildWindow();
    // Shows the built window through `show` (a host of its own, say) and returns
    // once its splash is gone. The first device tick, which ends the splash, comes
    // at once rather than a second after the window shows.
    void showWindow(const std::function<void()> &show);
    // Call from the test's cleanup().
    void cleanup();

    TMainForm *form() const { return m_form.get(); }
    // Destroys the window now, as the end of the program would: hidden first, so
    // that the control holding the focus loses it while the window still lives.
    // Without `hideFirst` the window dies shown, its focus going as it dies.
    void destroyWindow(bool hideFirst = true);
    // Closes the window and opens a new one on the same folders and settings, as
    // the next start of the program would.
    void reopen();
    QString path(const QString &name) const { return m_home->filePath(name); }
    // Writes `value` into this test's qupo.ini.
    void setSetting(const SettingKey &setting, const QString &value);

    // The control named `name`; a missing control ends the test run with its name.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        T *widget = window() ? window()->findChild<T *>(name) : nullptr;
        if (!widget)
            qFatal("the window has no %s named %s", T::staticMetaObject.className(),
                   qPrintable(name));
        return widget;
    }
    void click(const QString &name) const;

private:
    QWidget *window() const;
    static void clearAnswers();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TMainForm> m_form;
};
