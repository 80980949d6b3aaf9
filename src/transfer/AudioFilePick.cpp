/*
 * Decides which files the user may pick, going by suffix and kind of file and not by content. The
 * patterns in Filter() repeat the list in Suffixes, so a new type must be added to both.
 */
#include "transfer/AudioFilePick.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AudioFilePick {

namespace {
const QStringList Suffixes = {QStringLiteral("mp3"), QStringLiteral("aac"), QStringLiteral("m4a"),
                              QStringLiteral("wav")};

bool IsAudioFile(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink() && IsAudioName(info.fileName());
}
} // namespace

QString Filter()
{
    return QCoreApplication::translate("TrackGrid", "所有音檔") +
           QStringLiteral(" (*.mp3 *.aac *.m4a *.wav);;MP3 files (*.mp3);;AAC files (*.aac);;"
                          "M4A files (*.m4a);;WAV files (*.wav)");
}

bool IsAudioName(const QString &name)
{
    return Suffixes.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive);
}

QStringList FromDroppedPaths(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Must come before isDir(), which follows links: a link to a folder would otherwise be
        // listed like the folder itself.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            // QDir::Dirs is left out, which keeps subfolders away; hidden files are taken like the
            // others.
            const QFileInfoList entries =
                QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                         QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
            for (const QFileInfo &entry : entries)
                if (IsAudioFile(entry))
                    files << entry.absoluteFilePath();
        } else if (IsAudioFile(info)) {
            files << info.absoluteFilePath();
        }
    }
    return files;
}

} // namespace AudioFilePick
