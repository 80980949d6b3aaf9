#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a pen folder holds and which play codes reach it: the audio of the
// stickers and the music player, the total-play and magazine-card lists
// decoded, the paging books, the firmware version and the free space.
namespace PenInspection {

struct AudioFile
{
    QString path; // relative to the pen root
    int kind = 0;
    QChar layer; // null for the music player
    int number = 0;
    int code = 0;

    bool operator==(const AudioFile &) const = default;
};

// The sticker audio a relative name stands for (REC or MUSIC, ".mp3" or a
// ".wav" recording); nothing when the name follows no naming rule.
std::optional<AudioFile> ParseAudioName(const QString &relative);

struct CodeList
{
    QString path;
    QString role;   // "total-play", "card" or "slot"
    int number = 0; // total-play number, or card number
    int slot = 0;   // slots only
    QList<int> codes;
    QList<int> missing;   // codes with no audio on the pen
    bool damaged = false; // not 512 bytes, or no end-of-list word
    // Cards only: the slots (1 to 16) that disagree with the card's list: a slot
    // of a listed code that is missing or holds another code, or a slot past the list.
    QList<int> disagreeingSlots;
};

struct PagingBook
{
    QString name; // MARK/SB0012
    int number = 0;
    bool hasAudio = false;
    bool hasLabel = false;
    bool labelReadable = false;
    int firstCode = 0;
    int codeCount = 0;
};

// A file the application would not have put where it is, and why.
struct UnknownFile
{
    QString path;
    // "no-naming-rule", "reserved", "past-last-card", "past-last-slot", "stray", or
    // "link" for a list that is a link, listed without being read
    QString why;

    bool operator==(const UnknownFile &) const = default;
};

struct Report
{
    QString firmware;
    qint64 freeBytes = -1;
    QString firmwareUpdate; // FWUPDATE.bin waiting at the root, empty when none
    qint64 firmwareUpdateBytes = 0;
    QList<AudioFile> audio;
    QList<CodeList> lists;
    QList<PagingBook> books;
    QStringList textbooks; // files in BOOK
    QList<UnknownFile> unknown;
    QStringList unknownFolders; // folders at the root the pen does not use
};

// Reads the pen folder `root` (ending in "/"). Files are read with the bound of
// their format; only regular files are opened.
Report Inspect(const QString &root);

// One item per line, tab-separated fields, in a stable order.
QStringList TextLines(const Report &report);
QJsonObject ToJson(const Report &report);

} // namespace PenInspection
