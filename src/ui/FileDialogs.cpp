#include "ui/FileDialogs.h"

#include "app/LastFolder.h"
#include "ui/ScaledWindow.h"

#include <QFileDialog>

#include <optional>

namespace FileDialogs {

namespace {
std::optional<QStringList> g_nextFiles;
std::optional<QString> g_nextFolder;

// A chooser opens as a window of its own beside the window that asked, also
// when that one is drawn inside a scaled host.
QWidget *Owner(QWidget *parent)
{
    return parent ? ScaledWindow::HostOf(parent) : nullptr;
}
} // namespace

QStringList OpenFiles(QWidget *parent, const QString &caption, const QString &filter)
{
    if (g_nextFiles)
        return std::exchange(g_nextFiles, std::nullopt).value();
    const QStringList files =
        QFileDialog::getOpenFileNames(Owner(parent), caption, FileDialogStartFolder(), filter);
    if (!files.isEmpty())
        RememberFileDialogFolder(files.first());
    return files;
}

QString ChooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    if (g_nextFolder)
        return std::exchange(g_nextFolder, std::nullopt).value();
    return QFileDialog::getExistingDirectory(Owner(parent), caption, start);
}

void setNextFileNames(const QStringList &files)
{
    g_nextFiles = files;
}

void setNextFolder(const QString &folder)
{
    g_nextFolder = folder;
}

void clearNextAnswers()
{
    g_nextFiles.reset();
    g_nextFolder.reset();
}

} // namespace FileDialogs
