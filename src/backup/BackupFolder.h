#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The backup folder and its saved form, the one line of dir.ini.
namespace BackupFolder {

// Removes one trailing "/" and appends "/QUPOBackup" when the last component,
// lower-cased, lacks "qupobackup". Pure: creates nothing.
QString Normalise(const QString &path);

// The folder a typed path names: itself when absolute, "~" or a leading "~/"
// expanded to `home`; nothing for any other path, which would depend on the
// folder the program was started in.
std::optional<QString> AbsoluteFolder(const QString &path, const QString &home);

// Normalise, then create the folder with its missing parents.
QString NormaliseAndCreate(const QString &path);

struct Choice
{
    QString dir; // empty when the line names no folder
    bool autoBackup = true;
};

// Reads a first line of dir.ini: "=0" switches auto backup off and the text
// before it is the folder, normalised; a folder that is not absolute is none.
Choice ParseDirIniLine(const QString &line);

// The line written for a folder and switch, without the line break.
QString DirIniLine(const QString &dir, bool autoBackup);

// A path fits in this; a longer first line is no setting.
inline constexpr int MaxDirIniLineBytes = 4096;

// The first line of the file; `exists` tells whether the file exists (a link
// counts). Read only from a regular file, never through a link, without
// blocking; a line over MaxDirIniLineBytes, or a file that cannot be read, gives
// an empty line (logged).
QString ReadDirIniLine(const QString &path, bool *exists);

// The saved choice without touching anything: what dir.ini says, with
// `defaultDir` when the file is missing or names no folder.
Choice ReadSaved(const QString &dirIniPath, const QString &defaultDir);

// Start-up: reads dir.ini when it exists (no folder there, or one on a pen,
// falls back to the default) and creates the folder; otherwise takes the default
// folder with auto backup on, writes dir.ini from it and creates the folder.
Choice LoadAtStart(const QString &dirIniPath, const QString &defaultDir);

// Whether `dir` is unfit to be the backup folder because of a pen: a folder
// above it holds the pen marker BOOK/OPEN.GMP, it is one of `pens` (roots) or
// lies below one, or one of them lies below it. A backup would copy into itself
// and a restore read its own output. The folder itself may hold a marker copied
// from a pen by a full backup.
bool IsOnOrAroundPen(const QString &dir, const QStringList &pens);

// The message naming such a folder.
QString PenFolderRefusal(const QString &dir);

// Rewrites the file whole as one line and a line break. Failures are swallowed.
void WriteDirIni(const QString &path, const QString &dir, bool autoBackup);

} // namespace BackupFolder
