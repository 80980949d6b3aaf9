/*
 * Checks how one line of a mount table is turned into a folder, both for Linux mountinfo lines and
 * for the "source on folder (options)" listing of macOS. The tests come in pairs: a _data method
 * fills a table of rows, and the method it is named after runs once per row and fetches the
 * columns by name. Field decoding is tested first, then the line parser that returns decoded
 * fields, then the functions that pick a folder from a single line or from a whole list. The input
 * is literal text, so no device has to be mounted.
 */
#include "device/MountTable.h"

#include <QTest>

// The line rules of both mount-table formats.
class TestMountTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodeField_data();
    void decodeField();
    void parseMountInfo_data();
    void parseMountInfo();
    void penCandidate_data();
    void penCandidate();
    void discMount_data();
    void discMount();
};

// Lets the enum travel as a test column, since addColumn and QFETCH pass their values through the
// meta-type system.
Q_DECLARE_METATYPE(MountTableFormat)

void TestMountTable::decodeField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("decoded");
    // An escape is a backslash and exactly three octal digits: of \0401 the decoder takes \040, a
    // space, and leaves the 1 as part of the name.
    QTest::newRow("space") << R"(/media/u/QUPO\0401)"
                           << "/media/u/QUPO 1";
    // Octal 011 is 9, 012 is 10 and 134 is 64 + 24 + 4 = 92, the codes of tab, line feed and
    // backslash.
    QTest::newRow("tab, line feed, backslash") << R"(/a\011b\012c\134d)"
                                               << "/a\tb\nc\\d";
    QTest::newRow("escape at the end") << R"(/media/QUPO\040)"
                                       << "/media/QUPO ";
    // Two digits are one too few for an escape, so the text passes through unchanged and nothing
    // is read beyond its end.
    QTest::newRow("short escape kept") << R"(/media/a\04)"
                                       << R"(/media/a\04)";
    // Three characters follow the backslash, but 8 and 9 are not octal digits, so the length alone
    // does not make an escape.
    QTest::newRow("not octal kept") << R"(/media/a\089)"
                                    << R"(/media/a\089)";
    QTest::newRow("UTF-8 name") << "/media/u/點讀筆"
                                << "/media/u/點讀筆";
}

void TestMountTable::decodeField()
{
    QFETCH(QString, field);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeMountInfoField(field), decoded);
}

void TestMountTable::parseMountInfo_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("type");
    QTest::newRow("optional fields")
        << R"(98 29 8:17 / /media/u/QUPO\0401 rw,nosuid,nodev shared:51 master:1 - vfat /dev/sdb1 rw,uid=1000)"
        << true << "/dev/sdb1"
        << "/media/u/QUPO 1"
        << "vfat";
    // The optional fields may be absent, so the type has no fixed place: it is the tenth field in
    // the row above and the eighth here. It has to be found from the "-" separator.
    QTest::newRow("no optional fields")
        << "36 35 98:0 /mnt1 /mnt/cd ro - iso9660 /dev/sr0 ro" << true << "/dev/sr0"
        << "/mnt/cd"
        << "iso9660";
    QTest::newRow("no separator") << "36 35 98:0 /mnt1 /mnt/cd ro iso9660 /dev/sr0 ro" << false
                                  << ""
                                  << ""
                                  << "";
    // The separator is there but the source after the type is missing; the line is refused as a
    // whole instead of giving a half-filled entry.
    QTest::newRow("cut short") << "36 35 98:0 /mnt1 /mnt/cd ro - iso9660" << false << ""
                               << ""
                               << "";
    QTest::newRow("empty") << "" << false << ""
                           << ""
                           << "";
}

void TestMountTable::parseMountInfo()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    const std::optional<MountEntry> entry = ParseMountInfoLine(line);
    QCOMPARE(entry.has_value(), valid);
    // A refused line has no entry to look into, and reading through the empty optional would be
    // undefined.
    if (!valid)
        return;
    QTEST(entry->source, "source");
    QTEST(entry->folder, "folder");
    QTEST(entry->type, "type");
}

void TestMountTable::penCandidate_data()
{
    const auto listing = MountTableFormat::Listing;
    const auto mountInfo = MountTableFormat::MountInfo;
    QTest::addColumn<MountTableFormat>("format");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("folder"); // null: not a candidate
    QTest::newRow("macOS FAT volume")
        << listing << "/dev/disk2s1 on /Volumes/QUPO (msdos, local, nodev, nosuid, noowners)"
        << "/Volumes/QUPO";
    QTest::newRow("macOS any name")
        << listing << "/dev/disk3s1 on /Volumes/NO NAME (msdos, local, nodev, nosuid, noowners)"
        << "/Volumes/NO NAME";
    // The folder ends where the bracket with the options begins, not at its first space.
    QTest::newRow("macOS folder with a space")
        << listing << "/dev/disk2s1 on /Volumes/QUPO 1 (msdos, local, nodev, nosuid)"
        << "/Volumes/QUPO 1";
    QTest::newRow("msdos with /QUPO")
        << listing << "msdos://disk2s1/QUPO on /Volumes/QUPO (msdos, nodev, nosuid)"
        << "/Volumes/QUPO";
    QTest::newRow("msdos without /QUPO")
        << listing << "msdos://disk2s1/NONAME on /Volumes/NONAME (msdos, nodev, nosuid)"
        << QString();
    // The source holds both texts, but in the wrong order. A test that only looked for each of
    // them somewhere in the line would accept it.
    QTest::newRow("msdos /QUPO at the start only")
        << listing << "/QUPOmsdos://x on /Volumes/A (msdos)" << QString();
    QTest::newRow("other source")
        << listing << "map auto_home on /System/Volumes/Data/home (autofs, automounted)"
        << QString();
    // With no bracket to end it, the folder runs to the end of the line.
    QTest::newRow("no options") << listing << "/dev/disk4 on /Volumes/Plain"
                                << "/Volumes/Plain";
    QTest::newRow("no on") << listing << "/dev/disk4 at /Volumes/Plain" << QString();
    QTest::newRow("Linux FAT volume")
        << mountInfo << R"(98 29 8:17 / /media/u/QUPO\0401 rw shared:5 - vfat /dev/sdb1 rw)"
        << "/media/u/QUPO 1";
    // The line is well formed, but its source is the word tmpfs and not a path under /dev.
    QTest::newRow("Linux virtual file system")
        << mountInfo << "40 27 0:33 / /run/user/1000 rw - tmpfs tmpfs rw" << QString();
    QTest::newRow("Linux malformed") << mountInfo << "garbage" << QString();
}

void TestMountTable::penCandidate()
{
    QFETCH(MountTableFormat, format);
    QFETCH(QString, line);
    QFETCH(QString, folder);
    const QString found = PenCandidateFolder(line, format);
    // A null and an empty QString compare as equal, so the null state is checked separately;
    // otherwise an empty folder would pass for "not a candidate".
    QCOMPARE(found.isNull(), folder.isNull());
    QCOMPARE(found, folder);
}

void TestMountTable::discMount_data()
{
    const auto listing = MountTableFormat::Listing;
    const auto mountInfo = MountTableFormat::MountInfo;
    const QString audio =
        "/dev/disk3 on /Volumes/Audio CD (cddafs, local, nodev, nosuid, read-only, noowners)";
    const QString iso1 = "/dev/disk4 on /Volumes/DATA1 (cd9660, local, nodev, read-only)";
    const QString iso2 = "/dev/disk5 on /Volumes/DATA2 (cd9660, local, nodev, read-only)";
    const QString udf = "/dev/disk6 on /Volumes/DVD (udf, local, nodev, read-only)";
    const QString root = "/dev/disk1s1 on / (apfs, local, journaled)";
    const QString isoLinux = "60 29 11:0 / /media/u/DATA\\0401 ro - iso9660 /dev/sr0 ro";
    const QString iso2Linux = "61 29 7:0 / /media/u/IMAGE ro - iso9660 /dev/loop0 ro";
    const QString udfLinux = "62 29 11:1 / /media/u/DVD ro shared:7 - udf /dev/sr1 ro";
    const QString vfatLinux = "63 29 8:17 / /media/u/udf\\040stick rw - vfat /dev/sdb1 rw";

    QTest::addColumn<MountTableFormat>("format");
    QTest::addColumn<QStringList>("lines");
    // In the rows below 1 goes with a cddafs line, 2 with a data disc, and 0 with an empty folder
    // when nothing was found.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("folder");
    QTest::newRow("audio CD") << listing << QStringList{root, audio} << 1 << "/Volumes/Audio CD";
    // An ISO 9660 match is provisional: the scan goes on, and an audio CD further down replaces
    // it.
    QTest::newRow("ISO 9660 then audio CD")
        << listing << QStringList{iso1, audio} << 1 << "/Volumes/Audio CD";
    QTest::newRow("only ISO 9660") << listing << QStringList{root, iso1} << 2 << "/Volumes/DATA1";
    QTest::newRow("last ISO 9660 wins")
        << listing << QStringList{iso1, iso2} << 2 << "/Volumes/DATA2";
    QTest::newRow("ISO 9660 then UDF") << listing << QStringList{iso1, udf} << 2 << "/Volumes/DVD";
    // UDF ends the scan at once, so the audio CD after it is not reached. The order of the lines
    // therefore decides the result.
    QTest::newRow("UDF stops before audio CD")
        << listing << QStringList{udf, audio} << 2 << "/Volumes/DVD";
    // In a listing the folder name takes part in the match: the type is hfs, yet udfbackup gives
    // result 2. The mountinfo rows further down go by the type field.
    QTest::newRow("udf in a folder name")
        << listing << QStringList{"/dev/disk7s1 on /Volumes/udfbackup (hfs, local)"} << 2
        << "/Volumes/udfbackup";
    QTest::newRow("audio CD without options")
        << listing << QStringList{"/dev/disk3 on /Volumes/cddafs"} << 0 << "";
    QTest::newRow("nothing") << listing << QStringList{root} << 0 << "";
    QTest::newRow("Linux ISO 9660")
        << mountInfo << QStringList{vfatLinux, isoLinux} << 2 << "/media/u/DATA 1";
    QTest::newRow("Linux last ISO 9660 wins")
        << mountInfo << QStringList{isoLinux, iso2Linux} << 2 << "/media/u/IMAGE";
    // The UDF line replaces the ISO 9660 line before it and also stops the scan before the one
    // after it.
    QTest::newRow("Linux ISO 9660 then UDF")
        << mountInfo << QStringList{isoLinux, udfLinux, iso2Linux} << 2 << "/media/u/DVD";
    QTest::newRow("Linux UDF first")
        << mountInfo << QStringList{udfLinux, isoLinux} << 2 << "/media/u/DVD";
    // Unlike ISO 9660, where a later line overwrites an earlier one, the first UDF line is final.
    QTest::newRow("Linux first UDF wins")
        << mountInfo << QStringList{udfLinux, "65 29 11:2 / /media/u/DVD2 ro - udf /dev/sr2 ro"}
        << 2 << "/media/u/DVD";
    // The folder decodes to "udf stick" while the type field says vfat, so a search through the
    // whole line would report a disc here.
    QTest::newRow("Linux type only from its field")
        << mountInfo << QStringList{vfatLinux} << 0 << "";
    // The type fits, but the source is "none" and not a device path, so the line does not count.
    QTest::newRow("Linux not from a device")
        << mountInfo << QStringList{"64 29 0:50 / /mnt/iso ro - iso9660 none ro"} << 0 << "";
}

void TestMountTable::discMount()
{
    QFETCH(MountTableFormat, format);
    QFETCH(QStringList, lines);
    const DiscMount found = FindDiscMount(lines, format);
    QTEST(found.result, "result");
    QTEST(found.folder, "folder");
}

// Runs the tests with a QCoreApplication only, so they need no display.
QTEST_GUILESS_MAIN(TestMountTable)
#include "TestMountTable.moc"
