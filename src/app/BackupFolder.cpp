/*
 * Turns a path into a backup folder and keeps it, with the automatic-backup switch, as one line of
 * text. Reading runs from ReadDirIniLine through ParseDirIniLine to Normalise, and writing builds
 * the line in DirIniLine. LoadAtStart also creates the folder and writes a missing file, while
 * ReadSaved leaves the disk unchanged.
 */
#include "app/BackupFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace BackupFolder {

// "/home/a" becomes "/home/a/QUPOBackup", while "/home/a/MyQupoBackup/" just loses its slash, so a
// second pass changes nothing.
QString Normalise(const QString &path)
{
    QString dir = path;
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    const QString last = dir.mid(dir.lastIndexOf(QLatin1Char('/')) + 1);
    if (!last.toLower().contains(QLatin1String("qupobackup")))
        dir += QStringLiteral("/QUPOBackup");
    return dir;
}

std::optional<QString> AbsoluteFolder(const QString &path, const QString &home)
{
    if (path == QLatin1String("~"))
        return home;
    // mid(1) keeps the slash: "~/x" with home "/home/a" gives "/home/a/x".
    if (path.startsWith(QLatin1String("~/")))
        return home + path.mid(1);
    if (path.startsWith(QLatin1Char('/')))
        return path;
    return std::nullopt;
}

QString NormaliseAndCreate(const QString &path)
{
    const QString dir = Normalise(path);
    QDir().mkpath(dir);
    return dir;
}

Choice ParseDirIniLine(const QString &line)
{
    Choice choice;
    QString text = line;
    const qsizetype off = text.indexOf(QLatin1String("=0"));
    if (off >= 0) {
        choice.autoBackup = false;
        text.truncate(off);
    }
    // An empty path would normalise to "/QUPOBackup", so it stays empty and the callers fall back
    // on their default.
    if (!text.isEmpty())
        choice.dir = Normalise(text);
    return choice;
}

QString DirIniLine(const QString &dir, bool autoBackup)
{
    return autoBackup ? dir : dir + QStringLiteral("=0");
}

QString ReadDirIniLine(const QString &path, bool *exists)
{
    QFile file(path);
    *exists = file.exists();
    // *exists stays true when the open fails, so LoadAtStart uses the default without overwriting
    // the file.
    if (!*exists || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

Choice ReadSaved(const QString &dirIniPath, const QString &defaultDir)
{
    bool exists = false;
    const QString line = ReadDirIniLine(dirIniPath, &exists);
    Choice choice;
    if (exists)
        choice = ParseDirIniLine(line);
    if (choice.dir.isEmpty())
        choice.dir = defaultDir;
    return choice;
}

Choice LoadAtStart(const QString &dirIniPath, const QString &defaultDir)
{
    bool exists = false;
    const QString line = ReadDirIniLine(dirIniPath, &exists);
    if (exists) {
        Choice choice = ParseDirIniLine(line);
        // The switch read from the line is kept even when its folder is replaced.
        if (!choice.dir.startsWith(QLatin1Char('/')))
            choice.dir = defaultDir;
        QDir().mkpath(choice.dir);
        return choice;
    }
    Choice choice{defaultDir, true};
    WriteDirIni(dirIniPath, choice.dir, choice.autoBackup);
    QDir().mkpath(choice.dir);
    return choice;
}

void WriteDirIni(const QString &path, const QString &dir, bool autoBackup)
{
    // QSaveFile replaces the old file at commit, so a failed write leaves the previous line in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(DirIniLine(dir, autoBackup).toUtf8() + '\n');
    file.commit();
}

} // namespace BackupFolder
