#include "ui/FileDialogs.h"

#include "app/LastFolder.h"
#include "ui/ScaledWindow.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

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

// The detail list's size, type and date columns as wide as what they show; the
// name column takes the rest. A native chooser has no such list and keeps its own.
void FitDetailColumns(QFileDialog &dialog)
{
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView *header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}
} // namespace

QStringList OpenFiles(QWidget *parent, const QString &caption, const QString &filter)
{
    if (g_nextFiles)
        return std::exchange(g_nextFiles, std::nullopt).value();
    QFileDialog dialog(Owner(parent), caption, FileDialogStartFolder(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    FitDetailColumns(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        RememberFileDialogFolder(files.first());
    return files;
}

QString ChooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    if (g_nextFolder)
        return std::exchange(g_nextFolder, std::nullopt).value();
    const QString folder = QFileDialog::getExistingDirectory(
        Owner(parent), caption, FirstExistingFolder({start, FileDialogStartFolder()}));
    if (!folder.isEmpty())
        RememberPickedFolder(folder);
    return folder;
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
