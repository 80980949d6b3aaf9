#pragma once

#include "pen/PenFiles.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Every folder and file name the application uses on the pen, the play codes,
// and the list-file layout. Pure rules of numbers and short strings.
namespace PenNaming {

inline constexpr int SingleColour = 1;
inline constexpr int FourColour = 2;
inline constexpr int MusicPlayer = 3;

inline constexpr int EndOfList = 63000;
inline constexpr int ListWords = 256;
inline constexpr int MaxListCodes = ListWords - 1;

struct NumberRange
{
    int low = 0;
    int high = 0;
};

bool IsValidKind(int kind);
bool IsValidLayer(QChar layer);
// 1 to 20000, 1 to 10000, 59501 to 59900; {0, 0} for an unknown kind.
NumberRange StickerRange(int kind);
// "單色貼紙", "四色貼紙", "隨身聽"; empty for an unknown kind.
QString KindName(int kind);

// Decimal, zero-filled on the left to the width; longer numbers in full.
QString Pad(int number, int width);
inline QString Pad3(int number)
{
    return Pad(number, 3);
}
inline QString Pad4(int number)
{
    return Pad(number, 4);
}
inline QString Pad5(int number)
{
    return Pad(number, 5);
}

// The folder number F that groups a kind's numbers (numbers beyond the range
// follow the kind's last formula).
int FolderNumber(int kind, int number);

// The relative audio name without ".mp3", e.g. "REC/A/A002/00150". Empty when
// the kind is not 1 to 3, the layer (kinds 1 and 2) not A to D, or the number below 1.
QString TargetName(int kind, QChar layer, int number);

// The 16-bit play code; -1 when refused as above or when the number lies
// outside its kind's range.
int PlayCode(int kind, QChar layer, int number);

QString MemoName(int number);                         // MEMO/00012.memo
QString MagcName(int card, int slot);                 // MAGC/00001.magc
QString SBName(int number, const QString &extension); // MARK/SB0012.mp3

// The 512 bytes of a list file: codes, 63000, zeros, 16-bit little-endian words.
// Empty with a message when there are more than 255 codes or a code does not fit.
QByteArray EncodeCodeList(const QList<int> &codes, QString *error);

// Writes a list file (replacing it safely). On refusal nothing is written.
bool WriteCodeList(const QString &path, const QList<int> &codes, QString *error,
                   const PenFiles::WriteOptions &options = {});

// The nine-digit firmware version from root + "MEMO/00000.memo";
// "000000000" when missing, short or unreadable. `root` ends in "/".
QString ReadFirmwareVersion(const QString &root);

// The files below the roots that match relativeName + ".*", as full paths.
QStringList ExistingTargets(const QStringList &roots, const QString &relativeName);

// Whether relativeName + ".*" matches a file below any root.
bool TargetExists(const QStringList &roots, const QString &relativeName);

// TargetExists for many names, each folder listed once per root: a grid of a
// thousand rows asks about a few folders of a hundred or more files each.
class TargetLookup
{
public:
    explicit TargetLookup(const QStringList &roots);
    bool exists(const QString &relativeName);

private:
    QStringList m_roots;
    // Folder -> every lower-cased file-name part that ends before a ".".
    QHash<QString, QSet<QString>> m_stems;
};

} // namespace PenNaming
