/*
 * Turns a sticker's kind, layer and number into its file name on the pen and its play code, and
 * encodes lists of such codes for writing. TargetName and PlayCode share the check in Accepts, but
 * only PlayCode holds a number to its kind's upper limit. TargetName leaves out the extension;
 * ExistingTargets and TargetLookup take such a name and search the roots for it with whatever
 * extension it has.
 */
#include "pen/PenNaming.h"

#include "app/BoundedRead.h"
#include "pen/FatPath.h"
#include "pen/PenFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace PenNaming {

bool IsValidKind(int kind)
{
    return kind >= SingleColour && kind <= MusicPlayer;
}

bool IsValidLayer(QChar layer)
{
    return layer >= QLatin1Char('A') && layer <= QLatin1Char('D');
}

NumberRange StickerRange(int kind)
{
    switch (kind) {
    case SingleColour:
        return {1, 20000};
    case FourColour:
        return {1, 10000};
    case MusicPlayer:
        return {59501, 59900};
    default:
        return {};
    }
}

QString KindName(int kind)
{
    switch (kind) {
    case SingleColour:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("PenNaming", "單色貼紙"));
    case FourColour:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("PenNaming", "四色貼紙"));
    case MusicPlayer:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("PenNaming", "隨身聽"));
    default:
        return {};
    }
}

QString Pad(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

int FolderNumber(int kind, int number)
{
    switch (kind) {
    case SingleColour:
        // The folder size changes along the range while the folder numbers run on: 2040 gives 2039
        // / 120 + 1 = 17 and 2041 gives 18, 4200 gives 29 and 4201 gives 30, 5000 gives 39 and
        // 5001 gives 40.
        if (number <= 2040)
            return (number - 1) / 120 + 1;
        if (number <= 4200)
            return (number - 2041) / 180 + 18;
        if (number <= 5000)
            return (number - 4201) / 80 + 30;
        return (number - 5001) / 500 + 40;
    case FourColour:
        // Follows on from single colour, whose sticker 20000 is in folder 69, as both share the
        // REC tree: 1 gives 70, 10000 gives 149.
        return (number - 1) / 125 + 70;
    case MusicPlayer:
        return (number - 59501) / 10 + 1;
    default:
        return 0;
    }
}

namespace {
bool Accepts(int kind, QChar layer, int number)
{
    if (!IsValidKind(kind) || number < 1)
        return false;
    // The music player has no layers, so its layer is not looked at.
    return kind == MusicPlayer || IsValidLayer(layer);
}
} // namespace

QString TargetName(int kind, QChar layer, int number)
{
    if (!Accepts(kind, layer, number))
        return {};
    const QString folder = Pad3(FolderNumber(kind, number));
    const QString l(layer);
    switch (kind) {
    case SingleColour:
        return QStringLiteral("REC/%1/%1%2/%3").arg(l, folder, Pad5(number));
    case FourColour:
        return QStringLiteral("REC/%1/%1%2/4L%1%3").arg(l, folder, Pad5(number));
    default:
        return QStringLiteral("MUSIC/%1/%2").arg(folder).arg(number);
    }
}

int PlayCode(int kind, QChar layer, int number)
{
    // Past its kind's range a code belongs to other stickers (20001 is a
    // four-colour code): refused, unlike a file name.
    const NumberRange range = StickerRange(kind);
    if (!Accepts(kind, layer, number) || number < range.low || number > range.high)
        return -1;
    switch (kind) {
    case SingleColour:
        return number;
    case FourColour:
        // Four codes per number, one for each layer: number 1 gives 20001 for A to 20004 for D,
        // and 10000 with D gives 60000. The music player follows from 60001, so the kinds never
        // share a code.
        return 4 * number + 19997 + (layer.unicode() - 'A');
    default:
        return number + 500;
    }
}

QString MemoName(int number)
{
    return QStringLiteral("MEMO/%1.memo").arg(Pad5(number));
}

QString MagcName(int card, int slot)
{
    // Sixteen numbers per card: card 3, slot 5 gives 16 * 2 + 5 = 37.
    return QStringLiteral("MAGC/%1.magc").arg(Pad5(16 * (card - 1) + slot));
}

QString SBName(int number, const QString &extension)
{
    return QStringLiteral("MARK/SB") + Pad4(number) + extension;
}

QByteArray EncodeCodeList(const QList<int> &codes, QString *error)
{
    if (codes.size() > MaxListCodes) {
        if (error)
            *error = QCoreApplication::translate("PenNaming",
                                                 "一個播放清單最多只能有 %1 個號碼，目前有 %2 個。")
                         .arg(MaxListCodes)
                         .arg(codes.size());
        return {};
    }
    // The size is fixed whatever the number of codes, and the words after the end mark stay zero.
    // MaxListCodes must stay below ListWords to leave room for that mark.
    QByteArray bytes(ListWords * 2, '\0');
    auto *words = reinterpret_cast<uchar *>(bytes.data());
    int at = 0;
    for (int code : codes) {
        if (code < 0 || code > 0xFFFF) {
            if (error)
                *error = QCoreApplication::translate("PenNaming", "播放碼 %1 超出範圍。").arg(code);
            return {};
        }
        qToLittleEndian<quint16>(quint16(code), words + 2 * at++);
    }
    qToLittleEndian<quint16>(quint16(EndOfList), words + 2 * at);
    return bytes;
}

bool WriteCodeList(const QString &path, const QList<int> &codes, QString *error,
                   const PenFiles::WriteOptions &options)
{
    const QByteArray bytes = EncodeCodeList(codes, error);
    // An empty list still encodes to a full buffer, so empty bytes mean that the codes were
    // refused.
    if (bytes.isEmpty())
        return false;
    return PenFiles::WriteFile(path, bytes, error, nullptr, options);
}

QString ReadFirmwareVersion(const QString &root)
{
    static const QString unknown = QStringLiteral("000000000");
    // A list file is 512 bytes; a FIFO or a device in its place is not read.
    const std::optional<QByteArray> data =
        ReadRegularFile(root + FatPath(root, MemoName(0)), 64 * 1024, nullptr, false);
    if (!data || data->size() < 18)
        return unknown;
    const QByteArray head = data->left(18);
    QString version;
    for (int i = 0; i < 9; ++i)
        version += QString::number(uchar(head.at(2 * i)));
    return version;
}

QStringList ExistingTargets(const QStringList &roots, const QString &relativeName)
{
    const QFileInfo target(relativeName);
    const QString folder = target.path();
    // The dot keeps longer names out: 00012 finds 00012.mp3 but not 000123.mp3.
    const QStringList pattern{target.fileName() + QStringLiteral(".*")};
    QStringList found;
    for (const QString &root : roots) {
        const QDir dir(root + folder);
        for (const QString &name :
             dir.entryList(pattern, QDir::Files | QDir::Hidden | QDir::System))
            found << dir.filePath(name);
    }
    return found;
}

bool TargetExists(const QStringList &roots, const QString &relativeName)
{
    return TargetLookup(roots).exists(relativeName);
}

TargetLookup::TargetLookup(const QStringList &roots)
    : m_roots(roots)
{
}

bool TargetLookup::exists(const QString &relativeName)
{
    const QFileInfo target(relativeName);
    const QString folder = target.path();
    // Each folder is listed once, over all roots, and remembered even when empty; files added
    // later are not seen by this object.
    auto stems = m_stems.constFind(folder);
    if (stems == m_stems.constEnd()) {
        QSet<QString> parts;
        for (const QString &root : std::as_const(m_roots)) {
            // The same files a name filter would see; filters ignore letter case.
            for (const QString &name :
                 QDir(root + folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QString lower = name.toLower();
                // A name is stored up to each of its dots, as "name.*" would match it: a.b.mp3 is
                // found as a and as a.b.
                for (qsizetype dot = lower.indexOf(QLatin1Char('.')); dot >= 0;
                     dot = lower.indexOf(QLatin1Char('.'), dot + 1))
                    parts.insert(lower.left(dot));
            }
        }
        stems = m_stems.insert(folder, parts);
    }
    return stems->contains(target.fileName().toLower());
}

} // namespace PenNaming
