/*
 * Decides where backups go and keeps that choice, with the automatic-backup flag, as one line in
 * dir.ini. Reading runs from ReadDirIniLine() through ParseDirIniLine() to a Choice, whose empty
 * folder means "use the default". LoadAtStart() also creates the folder and refuses one on a pen,
 * while ReadSaved() only reports what is stored. DirIniLine() and ParseDirIniLine() share the "=0"
 * suffix and must change together.
 */
#include "backup/BackupFolder.h"

#include "app/BoundedRead.h"
#include "app/DebugLog.h"
#include "pen/PenMarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace BackupFolder {

// Makes sure the last folder name contains "qupobackup" in any case: "/home/u/docs/" becomes
// "/home/u/docs/QUPOBackup", while "/home/u/MyQupoBackup2" stays as it is. "/" is first cut to an
// empty text and ends as "/QUPOBackup".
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
    // Dropping only the "~" keeps the slash: with home "/home/u", "~/b" gives "/home/u/b". Another
    // user's "~name" is not expanded and yields nothing.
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
    // "/home/u/QUPOBackup=0" gives that folder with automatic backup off. The flag is taken even
    // when the folder is then rejected as relative.
    const qsizetype off = text.indexOf(QLatin1String("=0"));
    if (off >= 0) {
        choice.autoBackup = false;
        text.truncate(off);
    }
    // A relative folder would depend on where the program was started.
    if (text.startsWith(QLatin1Char('/')))
        choice.dir = Normalise(text);
    return choice;
}

QString DirIniLine(const QString &dir, bool autoBackup)
{
    return autoBackup ? dir : dir + QStringLiteral("=0");
}

QString ReadDirIniLine(const QString &path, bool *exists)
{
    // A dangling link counts as existing, so LoadAtStart() does not take it for a first run and
    // write over it.
    const QFileInfo info(path);
    *exists = info.exists() || info.isSymLink();
    if (!*exists)
        return {};
    // A FIFO would block the start for ever and a link may lead anywhere.
    QFile file;
    QString error;
    if (!OpenRegularFile(file, path, &error, false)) {
        WriteDebugLog(QStringLiteral("dir.ini not read: ") + error);
        return {};
    }
    // One more byte than a line may hold tells a longer line from one that fits.
    QByteArray line = file.readLine(MaxDirIniLineBytes + 2);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // Measured without the line break, so a line of exactly the limit still passes.
    if (line.size() > MaxDirIniLineBytes) {
        WriteDebugLog(QStringLiteral("dir.ini not read: its first line is longer than %1 bytes")
                          .arg(MaxDirIniLineBytes));
        return {};
    }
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
        // No pens are listed here, so only the marker file in a folder above can reveal one. The
        // replacement is used for this run; dir.ini keeps its line.
        if (choice.dir.isEmpty() || IsOnOrAroundPen(choice.dir, {}))
            choice.dir = defaultDir;
        QDir().mkpath(choice.dir);
        return choice;
    }
    // Without a dir.ini the default is saved at once, so the next start finds a file to read.
    Choice choice{defaultDir, true};
    WriteDirIni(dirIniPath, choice.dir, choice.autoBackup);
    QDir().mkpath(choice.dir);
    return choice;
}

bool IsOnOrAroundPen(const QString &dir, const QStringList &pens)
{
    const QString folder = QDir::cleanPath(dir);
    const auto within = [](const QString &inner, const QString &outer) {
        // The added slash keeps "/media/pen2" from counting as inside "/media/pen". The root needs
        // its own test, because "/" plus a slash is the start of no clean path.
        return inner == outer || outer == QLatin1String("/") ||
               inner.startsWith(outer + QLatin1Char('/'));
    };
    for (const QString &pen : pens) {
        const QString root = QDir::cleanPath(pen);
        // Tested both ways: a backup folder inside the pen is refused, and so is one that contains
        // the pen.
        if (within(folder, root) || within(root, folder))
            return true;
    }
    // By name, not by cdUp: the folder and its parents need not exist yet.
    for (QString above = QFileInfo(folder).path(); above != folder;) {
        if (QFileInfo(QDir(above).filePath(PenMarker)).isFile())
            return true;
        const QString next = QFileInfo(above).path();
        if (next == above)
            break;
        above = next;
    }
    return false;
}

QString PenFolderRefusal(const QString &dir)
{
    return QCoreApplication::translate("BackupFolder",
                                       "備份資料夾不可在點讀筆上，也不可包含點讀筆：%1")
        .arg(dir);
}

void WriteDirIni(const QString &path, const QString &dir, bool autoBackup)
{
    // QSaveFile writes to a temporary file and replaces dir.ini only in commit(), so a failed
    // write leaves the old line whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(DirIniLine(dir, autoBackup).toUtf8() + '\n');
    file.commit();
}

} // namespace BackupFolder
