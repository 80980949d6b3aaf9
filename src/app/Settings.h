#pragma once

#include <QString>

// One run-time setting: the environment variable `envName` wins, then `key` in
// qupo.ini in the settings folder, then `fallback`.
struct SettingKey
{
    const char *key;
    const char *envName;
    const char *fallback;
};

// Every setting the application reads. README.md lists the same table.
namespace Setting {
// No built-in update server or download page: without them the application stays offline.
inline constexpr SettingKey ServerUrl{"server/url", "QUPO_SERVER", ""};
inline constexpr SettingKey DownloadPage{"server/downloadPage", "QUPO_DOWNLOAD_PAGE", ""};
// Empty: the server's /QUPO/gmp.list.
inline constexpr SettingKey BookList{"server/bookList", "QUPO_BOOK_LIST", ""};
// The online book list that the ISBN page's browse button opens; none is built in.
inline constexpr SettingKey BookCatalogue{"server/bookCatalogue", "QUPO_BOOK_CATALOGUE", ""};
// The real value is supplied with the build's qupo.ini; the placeholder only keeps
// the shape (32 letters and digits). Never log or show it.
inline constexpr SettingKey LabPassword{"server/labPassword", "QUPO_LAB_PASSWORD",
                                        "QupoLabArchivePlaceholder0000000"};
inline constexpr SettingKey CaFile{"server/caFile", "QUPO_CA_FILE", ""};
inline constexpr SettingKey StallSeconds{"network/stallSeconds", "QUPO_STALL_SECONDS", "60"};
// A small text fetch (manifest, lists) is given up after this, however it trickles in.
inline constexpr SettingKey FetchSeconds{"network/fetchSeconds", "QUPO_FETCH_SECONDS", "60"};
// A download that receives less than slowRate bytes a second over slowSeconds ends.
inline constexpr SettingKey SlowSeconds{"network/slowSeconds", "QUPO_SLOW_SECONDS", "30"};
inline constexpr SettingKey SlowRate{"network/slowRate", "QUPO_SLOW_RATE", "1024"};
inline constexpr SettingKey CdDrive{"cd/drive", "QUPO_CD_DRIVE", "/dev/sr0"};
// Empty off Linux: the `mount` listing.
inline constexpr SettingKey MountTable{"device/mounttable", "QUPO_MOUNT_TABLE",
#ifdef Q_OS_LINUX
                                       "/proc/self/mountinfo"
#else
                                       ""
#endif
};
inline constexpr SettingKey Ffmpeg{"tools/ffmpeg", "QUPO_FFMPEG", "ffmpeg"};
inline constexpr SettingKey Mp3gain{"tools/mp3gain", "QUPO_MP3GAIN", "mp3gain"};
inline constexpr SettingKey Ffprobe{"tools/ffprobe", "QUPO_FFPROBE", "ffprobe"};
inline constexpr SettingKey Ffplay{"tools/ffplay", "QUPO_FFPLAY", "ffplay"};
// The window's language, chosen in the menu: "zh_TW" or "en".
inline constexpr SettingKey Language{"ui/language", "QUPO_LANGUAGE", "zh_TW"};
} // namespace Setting

// A qupo.ini that is no regular file (a FIFO, a device, a link) is not read:
// every setting takes its fallback, logged.
QString ReadSetting(const SettingKey &setting);
// Saves `key` in qupo.ini; the environment variable, when set, still wins on reading.
// Nothing is saved into a qupo.ini that is no regular file.
void WriteSetting(const SettingKey &setting, const QString &value);

// Where qupo.ini is read from (tests point it elsewhere).
void SetSettingsFile(const QString &path);
QString SettingsFile();
// Why qupo.ini is not used; empty when it is a regular file or missing.
QString SettingsFileProblem();
