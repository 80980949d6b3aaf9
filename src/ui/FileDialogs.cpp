#include "ui/FileDialogs.h"

#include <QFileDialog>

#include <optional>

namespace FileDialogs {

namespace {
std::optional<QStringList> g_nextFiles;
std::optional<QString> g_nextFolder;
} // namespace

QStringList OpenFiles(QWidget *parent, const QString &caption, const QString &filter)
{
    if (g_nextFiles)
        return std::exchange(g_nextFiles, std::nullopt).value();
    return QFileDialog::getOpenFileNames(parent, caption, {}, filter);
}

QString ChooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    if (g_nextFolder)
        return std::exchange(g_nextFolder, std::nullopt).value();
    return QFileDialog::getExistingDirectory(parent, caption, start);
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
