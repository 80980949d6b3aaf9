/*
 * Walks a pen's folders and builds one Report of what lies there: audio with its play codes,
 * smart-paging books, code lists, textbooks and names that fit no rule. Inspect runs the steps in
 * a fixed order, because the audio and book steps fill a shared set of playable codes that the
 * list step then checks codes against, and the card comparison needs the finished lists. Names are
 * matched in any letter case, and a file that matches no rule is reported with a reason instead of
 * being dropped. TextLines and ToJson turn the finished Report into tab-separated lines or a JSON
 * object without touching the pen again.
 */
#include "tools/PenInspection.h"

#include "app/BoundedRead.h"
#include "app/FolderEntries.h"
#include "pen/FatPath.h"
#include "pen/PenMarker.h"
#include "pen/PenNaming.h"
#include "tools/CodeLists.h"
#include "tools/NumberFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QtEndian>

namespace PenInspection {

namespace {

// Reads a file as little-endian 16-bit words, taking at most `maxBytes`. `size` gets the length of
// the whole file, so a caller can notice a file longer than what was read. A file that cannot be
// opened gives no words and size 0, the same as an empty one.
QList<int> ReadWords(const QString &path, qint64 maxBytes, qint64 *size)
{
    QList<int> words;
    QFile file;
    *size = 0;
    // A link in the pen's folders is not followed: it could point anywhere.
    if (!OpenRegularFile(file, path, nullptr, false))
        return words;
    *size = file.size();
    const QByteArray data = file.read(maxBytes);
    // The bound i + 1 keeps the two-byte read inside the data, so an odd last byte is dropped: 5
    // bytes give 2 words.
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        words << qFromLittleEndian<quint16>(data.constData() + i);
    return words;
}

// The codes of a list file, up to its end-of-list word.
CodeList ReadList(const QString &root, const QString &relative)
{
    CodeList list;
    list.path = relative;
    qint64 size = 0;
    // The read stops at the length of a proper list, while `size` still tells the true length for
    // the damage test below.
    const QList<int> words = ReadWords(root + relative, PenNaming::ListWords * 2, &size);
    const qsizetype end = words.indexOf(PenNaming::EndOfList);
    // Without an end word the words read are kept as codes, so a damaged list can still be shown.
    // An end word in first place gives an empty list that is not damaged.
    list.codes = end < 0 ? words : words.mid(0, end);
    // Too short, too long and unterminated count alike. A file that could not be opened has size 0
    // and so lands here as damaged with no codes.
    list.damaged = size != PenNaming::ListWords * 2 || end < 0;
    return list;
}

// Comma-separated numbers for one field of a text line, such as "12,15,15"; an empty list gives an
// empty string, so callers put "-" or nothing in its place.
QString Joined(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(QLatin1Char(','));
}

QJsonArray Array(const QList<int> &numbers)
{
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return array;
}

// Appends to `files` in the order the folder is read and calls itself for subfolders; FilesBelow
// sorts the result once at the end. The names stay relative to `root`, with the folder spelled as
// it was passed in.
void AddFilesBelow(const QString &root, const QString &folder, QStringList *files,
                   QStringList *links)
{
    // A folder that gives no entry list counts as empty, so a pen without MUSIC, for example, is
    // no error here.
    for (const FolderEntry &entry :
         ReadFolderEntries(root + folder).value_or(QList<FolderEntry>())) {
        const QString relative = folder + QLatin1Char('/') + entry.name;
        // Noted before the test for special entries, so a link is reported to a caller that asked
        // for links even when the entry is then skipped.
        if (entry.link && links)
            *links << relative;
        if (entry.special)
            continue;
        // A folder whose name cannot be decoded is not entered. It is listed like a file instead,
        // so the caller sees the name and can report it.
        if (entry.folder && !entry.undecodable)
            AddFilesBelow(root, relative, files, links);
        else
            *files << relative;
    }
}

// Relative names of the regular files below the pen's `folder`, found in any
// letter case as the pen finds it, sorted; links are not followed, and a name
// that is not UTF-8 is listed escaped ("\xNN"). `links`, when given, gets the
// links met there.
QStringList FilesBelow(const QString &root, const QString &folder, QStringList *links = nullptr)
{
    QStringList files;
    // FatPath gives the folder's name as spelled on the pen, so the names returned may begin with
    // "rec/" rather than "REC/". Patterns applied to them must therefore ignore case.
    AddFilesBelow(root, FatPath(root, folder), &files, links);
    // Sorting makes the report independent of the order in which the file system hands out
    // entries.
    files.sort();
    return files;
}

} // namespace

// Turns a relative path into its kind, layer, number and play code, or nothing when the name fits
// no rule. It works in three steps: the pattern takes the name apart, the name rebuilt from those
// parts must equal the original, and the number must lie in the range of its kind.
std::optional<AudioFile> ParseAudioName(const QString &relative)
{
    // Groups 1 to 3 belong to REC (layer folder, optional 4L mark, number) and group 4 to MUSIC.
    // The pattern alone lets letters disagree, as in REC/A/B001/4LC00012.mp3; the comparison with
    // TargetName further down settles that.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:REC/([A-D])/[A-D][0-9]{3}/(4L[A-D])?([0-9]{5})|MUSIC/[0-9]{3}/"
                       "([0-9]{5}))\\.(mp3|wav)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(relative);
    if (!match.hasMatch())
        return std::nullopt;
    AudioFile audio;
    audio.path = relative;
    // Group 4 is filled only by the MUSIC branch, so it tells the two branches apart. The layer
    // then stays unset, which the text output shows as "-" and the JSON output as an empty string.
    if (!match.captured(4).isEmpty()) {
        audio.kind = PenNaming::MusicPlayer;
        audio.number = match.captured(4).toInt();
    } else {
        audio.kind = match.captured(2).isEmpty() ? PenNaming::SingleColour : PenNaming::FourColour;
        // Upper case, because the folder may be spelled "rec/b" on the pen while the layer is
        // passed on to build names and codes.
        audio.layer = match.captured(1).at(0).toUpper();
        audio.number = match.captured(3).toInt();
    }
    // Only the name the pen looks up counts: folder, layer and number agree, in
    // any letter case, as the pen's FAT volume compares names.
    const QString base = relative.left(relative.lastIndexOf(QLatin1Char('.')));
    if (PenNaming::TargetName(audio.kind, audio.layer, audio.number)
            .compare(base, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Five digits can spell numbers up to 99999, more than a kind need have stickers for, so the
    // range is checked before a play code is worked out.
    const PenNaming::NumberRange range = PenNaming::StickerRange(audio.kind);
    if (audio.number < range.low || audio.number > range.high)
        return std::nullopt;
    audio.code = PenNaming::PlayCode(audio.kind, audio.layer, audio.number);
    return audio;
}

namespace {

// The pen's FAT volume ignores letter case in names, so the inspection does too.
constexpr auto AnyCase = QRegularExpression::CaseInsensitiveOption;

// The folders the pen uses at its root.
const QStringList PenFolders{QStringLiteral("BOOK"), QStringLiteral("MEMO"),
                             QStringLiteral("MAGC"), QStringLiteral("MARK"),
                             QStringLiteral("REC"),  QStringLiteral("MUSIC")};

// What lies at the root: the firmware image waiting there, stray files, and
// folders the pen does not use.
void InspectRoot(const QString &root, Report *report)
{
    // Hidden and system entries are asked for too, so they show up in the report; only the root
    // level is read here.
    const QFileInfoList entries = QDir(root).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // A link to a folder is not taken as a folder: it falls through to the branches for files
        // and is reported as stray, unless it bears the firmware image's name.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!PenFolders.contains(name, Qt::CaseInsensitive))
                report->unknownFolders << name;
        } else if (name.compare(QStringLiteral("FWUPDATE.bin"), Qt::CaseInsensitive) == 0) {
            report->firmwareUpdate = name;
            report->firmwareUpdateBytes = entry.size();
        } else {
            report->unknown << UnknownFile{name, QStringLiteral("stray")};
        }
    }
}

// The number in the name of slot `slot` of card `card`.
int SlotFileNumber(int card, int slot)
{
    // Slot files are numbered straight through the cards, both counted from 1. With 16 slots a
    // card, card 2 slot 3 is 16 * 1 + 3 = 19. ClassifyListFile does the reverse, so the two must
    // change together.
    return CodeLists::CardSlots * (card - 1) + slot;
}

// Each card list against the slot files of its card.
void CompareCardsWithSlots(Report *report)
{
    // Gathered in a pass of its own, because the report holds the lists of MEMO, cards among them,
    // before the slot files of MAGC.
    QHash<int, QList<int>> slots; // slot file number -> its codes
    for (const CodeList &list : std::as_const(report->lists)) {
        if (list.role == QLatin1String("slot"))
            slots.insert(SlotFileNumber(list.number, list.slot), list.codes);
    }
    for (CodeList &list : report->lists) {
        if (list.role != QLatin1String("card"))
            continue;
        for (int slot = 1; slot <= CodeLists::CardSlots; ++slot) {
            const auto found = slots.constFind(SlotFileNumber(list.number, slot));
            const bool listed = slot <= list.codes.size();
            // A listed slot agrees only if its file holds exactly that one code; a slot past the
            // end of the list agrees only if it has no file. For a card of 3 codes, slots 1 to 3
            // each need a matching file and a file for slot 4 is a disagreement.
            const bool agrees =
                listed ? found != slots.constEnd() && *found == QList<int>{list.codes.at(slot - 1)}
                       : found == slots.constEnd();
            if (!agrees)
                list.disagreeingSlots << slot;
        }
    }
}

} // namespace

namespace {

// Sorts the files of REC and MUSIC into known audio and unknown names. Each play code found goes
// into `playable`, which InspectLists later uses to find codes without audio.
void InspectAudio(const QString &root, Report *report, QSet<int> *playable)
{
    for (const QString &relative :
         FilesBelow(root, QStringLiteral("REC")) + FilesBelow(root, QStringLiteral("MUSIC"))) {
        if (const std::optional<AudioFile> audio = ParseAudioName(relative)) {
            report->audio << *audio;
            *playable << audio->code;
        } else {
            report->unknown << UnknownFile{relative, QStringLiteral("no-naming-rule")};
        }
    }
}

// The smart-paging books of MARK: each book's audio and label, and the codes a
// book with both makes playable.
void InspectBooks(const QString &root, Report *report, QSet<int> *playable)
{
    static const QRegularExpression markName(QStringLiteral("^MARK/SB([0-9]{4})\\.(mp3|lab)$"),
                                             AnyCase);
    // Keyed by number so that the .mp3 and the .lab, met as separate files, fill the same entry,
    // and so that the books come out in rising order.
    QMap<int, PagingBook> books;
    for (const QString &relative : FilesBelow(root, QStringLiteral("MARK"))) {
        const QRegularExpressionMatch match = markName.match(relative);
        if (!match.hasMatch()) {
            report->unknown << UnknownFile{relative, QStringLiteral("no-naming-rule")};
            continue;
        }
        const int number = match.captured(1).toInt();
        PagingBook &book = books[number];
        book.number = number;
        // The name is built from the number, not copied from the file, so it may differ in letter
        // case from the one on the pen. Code that opens the file has to look the real name up, as
        // PenCheckJob does with FatPath.
        book.name = PenNaming::SBName(number, {});
        if (match.captured(2).toLower() == QLatin1String("mp3")) {
            book.hasAudio = true;
            continue;
        }
        book.hasLabel = true;
        qint64 size = 0;
        // Ten bytes are five words; the last two, at byte offsets 6 and 8, are the first code and
        // the number of codes. A shorter label gives fewer words and stays unreadable, with its
        // codes left unset.
        const QList<int> words = ReadWords(root + relative, 10, &size);
        book.labelReadable = words.size() == 5;
        if (book.labelReadable) {
            book.firstCode = words.at(3);
            book.codeCount = words.at(4);
        }
    }
    for (const PagingBook &book : std::as_const(books)) {
        report->books << book;
        // Done after the whole folder has been read, since a book's two halves may come in either
        // order.
        if (book.hasAudio && book.labelReadable) {
            // The end is exclusive: first code 100 with a count of 3 adds 100, 101 and 102, and a
            // count of 0 adds nothing. Both values come from 16-bit words, so their sum cannot
            // overflow an int.
            for (int code = book.firstCode; code < book.firstCode + book.codeCount; ++code)
                *playable << code;
        }
    }
}

// What a file of MEMO or MAGC is by its number: a list's role and numbers, or
// why it is none (the firmware version file gets an empty reason and no role).
CodeList ClassifyListFile(const QString &relative, QString *reason)
{
    static const QRegularExpression memoName(QStringLiteral("^MEMO/([0-9]{5})\\.memo$"), AnyCase);
    static const QRegularExpression magcName(QStringLiteral("^MAGC/([0-9]{5})\\.magc$"), AnyCase);
    const QRegularExpressionMatch memo = memoName.match(relative);
    const QRegularExpressionMatch magc = magcName.match(relative);
    // If neither pattern matches, the capture is empty and the number is 0. The branches below
    // therefore test hasMatch as well, or a misnamed file would pass for the firmware version.
    const int number = (memo.hasMatch() ? memo : magc).captured(1).toInt();
    CodeList list;
    if (memo.hasMatch() && number == 0) {
        // The MEMO branches go up by number and each relies on the ones before it having taken the
        // lower numbers, so their order must be kept.
        reason->clear(); // the firmware version
    } else if (memo.hasMatch() && number <= NumberFields::TotalPlayHigh) {
        list.role = QStringLiteral("total-play");
        list.number = number;
    } else if (memo.hasMatch() && number <= CodeLists::CardListOffset) {
        *reason = QStringLiteral("reserved");
    } else if (memo.hasMatch() && number <= CodeLists::CardListOffset + NumberFields::CardHigh) {
        list.role = QStringLiteral("card");
        list.number = number - CodeLists::CardListOffset;
    } else if (memo.hasMatch()) {
        *reason = QStringLiteral("past-last-card");
    } else if (magc.hasMatch() && number >= 1 &&
               number <= SlotFileNumber(NumberFields::CardHigh, CodeLists::CardSlots)) {
        list.role = QStringLiteral("slot");
        // The reverse of SlotFileNumber. File 19 gives 18 / 16 + 1 = card 2 and 18 % 16 + 1 = slot
        // 3. Taking 1 off first keeps the last slot on its own card: file 32 is card 2 slot 16,
        // not card 3.
        list.number = (number - 1) / 16 + 1;
        list.slot = (number - 1) % 16 + 1;
    } else if (magc.hasMatch()) {
        *reason = QStringLiteral("past-last-slot");
    } else {
        *reason = QStringLiteral("no-naming-rule");
    }
    return list;
}

// Reads each list of MEMO and MAGC and notes the codes that nothing on the pen plays. `playable`
// must already hold the codes of both audio and books, or good codes would be reported as missing.
void InspectLists(const QString &root, Report *report, const QSet<int> &playable)
{
    // A linked list is named, never read: it could lead anywhere.
    QStringList links;
    const QStringList files = FilesBelow(root, QStringLiteral("MEMO"), &links) +
                              FilesBelow(root, QStringLiteral("MAGC"), &links);
    for (const QString &link : std::as_const(links))
        report->unknown << UnknownFile{link, QStringLiteral("link")};
    for (const QString &relative : files) {
        QString reason;
        CodeList list = ClassifyListFile(relative, &reason);
        // No role means the file is not read as a list. An empty reason marks the firmware version
        // file, which is expected there and so is passed over without a report.
        if (list.role.isEmpty()) {
            if (!reason.isEmpty())
                report->unknown << UnknownFile{relative, reason};
            continue;
        }
        // ReadList knows only the path and content, so its results are copied into the entry that
        // already carries the role, number and slot.
        const CodeList read = ReadList(root, relative);
        list.path = read.path;
        list.codes = read.codes;
        list.damaged = read.damaged;
        // A code listed twice without audio appears twice in `missing`. Codes kept from a damaged
        // list are checked in the same way.
        for (int code : std::as_const(list.codes)) {
            if (!playable.contains(code))
                list.missing << code;
        }
        report->lists << list;
    }
}

} // namespace

Report Inspect(const QString &root)
{
    Report report;
    report.firmware = PenNaming::ReadFirmwareVersion(root);
    report.freeBytes = QStorageInfo(root).bytesAvailable();
    InspectRoot(root, &report);
    // Filled by the next two steps and only read by the list step; these calls cannot be
    // reordered.
    QSet<int> playable;
    InspectAudio(root, &report, &playable);
    InspectBooks(root, &report, &playable);
    InspectLists(root, &report, playable);
    CompareCardsWithSlots(&report);
    // Files below BOOK are listed by name only, without being opened. The pen's marker file lies
    // among them and is left out, as it is no textbook.
    for (const QString &relative : FilesBelow(root, QStringLiteral("BOOK"))) {
        if (relative.compare(PenMarker, Qt::CaseInsensitive) != 0)
            report.textbooks << relative;
    }
    return report;
}

// One record a line, fields split by tabs, with the kind of record first. Lists use their role as
// that first field, so their lines start with "total-play", "card" or "slot".
QStringList TextLines(const Report &report)
{
    QStringList lines;
    lines << QStringLiteral("firmware\t") + report.firmware;
    lines << QStringLiteral("free\t") + QString::number(report.freeBytes);
    if (!report.firmwareUpdate.isEmpty()) {
        lines << QStringLiteral("firmware-update\t%1\t%2")
                     .arg(report.firmwareUpdate)
                     .arg(report.firmwareUpdateBytes);
    }
    for (const AudioFile &audio : report.audio) {
        lines << QStringLiteral("audio\t%1\t%2\t%3\t%4\t%5")
                     .arg(audio.path)
                     .arg(audio.kind)
                     .arg(audio.layer.isNull() ? QStringLiteral("-") : QString(audio.layer))
                     .arg(audio.number)
                     .arg(audio.code);
    }
    // The state names only the first trouble found: a book with an unreadable label and no audio
    // says "no-audio".
    for (const PagingBook &book : report.books) {
        QString state = QStringLiteral("ok");
        if (!book.hasAudio)
            state = QStringLiteral("no-audio");
        else if (!book.hasLabel)
            state = QStringLiteral("no-label");
        else if (!book.labelReadable)
            state = QStringLiteral("bad-label");
        lines << QStringLiteral("paging\t%1\t%2\t%3\t%4\t%5")
                     .arg(book.name)
                     .arg(book.number)
                     .arg(book.firstCode)
                     .arg(book.codeCount)
                     .arg(state);
    }
    for (const CodeList &list : report.lists) {
        // A slot file needs both numbers to be found, so card 2 slot 3 is written "2/3"; other
        // lists have a single number.
        const QString where = list.role == QLatin1String("slot")
                                  ? QStringLiteral("%1/%2").arg(list.number).arg(list.slot)
                                  : QString::number(list.number);
        // The last two parts bring their own tab and are empty when there is nothing to tell, so a
        // sound list ends after the fifth field. The fifth is "-" when no code is missing.
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5%6%7")
                     .arg(list.role, list.path, where, Joined(list.codes),
                          list.missing.isEmpty()
                              ? QStringLiteral("-")
                              : QStringLiteral("missing:") + Joined(list.missing),
                          list.damaged ? QStringLiteral("\tdamaged") : QString(),
                          list.disagreeingSlots.isEmpty() ? QString()
                                                          : QStringLiteral("\tslots-disagree:") +
                                                                Joined(list.disagreeingSlots));
    }
    for (const QString &book : report.textbooks)
        lines << QStringLiteral("textbook\t") + book;
    // Both values go in through one arg call, so a "%2" inside an odd file name stays as it is and
    // is not taken for a place to fill.
    for (const UnknownFile &file : report.unknown)
        lines << QStringLiteral("unknown\t%1\t%2").arg(file.path, file.why);
    for (const QString &folder : report.unknownFolders)
        lines << QStringLiteral("unknown-folder\t") + folder;
    return lines;
}

// Holds the same facts as TextLines, but gives the raw flags of a book instead of a single state
// word.
QJsonObject ToJson(const Report &report)
{
    QJsonArray audio;
    for (const AudioFile &file : report.audio) {
        audio.append(QJsonObject{{"path", file.path},
                                 {"kind", file.kind},
                                 {"layer", file.layer.isNull() ? QString() : QString(file.layer)},
                                 {"number", file.number},
                                 {"code", file.code}});
    }
    QJsonArray books;
    for (const PagingBook &book : report.books) {
        books.append(QJsonObject{{"name", book.name},
                                 {"number", book.number},
                                 {"audio", book.hasAudio},
                                 {"label", book.hasLabel},
                                 {"labelReadable", book.labelReadable},
                                 {"firstCode", book.firstCode},
                                 {"codeCount", book.codeCount}});
    }
    QJsonArray lists;
    for (const CodeList &list : report.lists) {
        QJsonObject item{{"path", list.path},
                         {"role", list.role},
                         {"number", list.number},
                         {"codes", Array(list.codes)},
                         {"missing", Array(list.missing)},
                         {"damaged", list.damaged}};
        // Keys that make sense for one role only are left out for the others. A card always has
        // "slotsDisagree", as an empty array when its slots agree.
        if (list.role == QLatin1String("slot"))
            item.insert(QStringLiteral("slot"), list.slot);
        if (list.role == QLatin1String("card"))
            item.insert(QStringLiteral("slotsDisagree"), Array(list.disagreeingSlots));
        lists.append(item);
    }
    QJsonArray unknown;
    for (const UnknownFile &file : report.unknown)
        unknown.append(QJsonObject{{"path", file.path}, {"why", file.why}});
    // Stays a JSON null when no firmware image waits at the root, so the key "firmwareUpdate" is
    // present either way.
    QJsonValue update;
    if (!report.firmwareUpdate.isEmpty()) {
        // JSON numbers are doubles here, which hold whole byte counts exactly up to 2^53, far
        // beyond the size of a pen.
        update = QJsonObject{{"path", report.firmwareUpdate},
                             {"bytes", double(report.firmwareUpdateBytes)}};
    }
    return QJsonObject{{"firmware", report.firmware},
                       {"free", double(report.freeBytes)},
                       {"firmwareUpdate", update},
                       {"audio", audio},
                       {"paging", books},
                       {"lists", lists},
                       {"textbooks", QJsonArray::fromStringList(report.textbooks)},
                       {"unknown", unknown},
                       {"unknownFolders", QJsonArray::fromStringList(report.unknownFolders)}};
}

} // namespace PenInspection
