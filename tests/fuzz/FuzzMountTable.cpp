// The table of mounted file systems, read as Linux mountinfo and as a macOS listing.
#include "device/MountTable.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = FuzzInput::Text(data, size).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Each line goes to the functions of both formats, whichever it resembles; with the
        // results dropped, these calls fail only by crashing.
        DecodeMountInfoField(line);
        ParseMountInfoLine(line);
        ListingFolder(line, false);
        ListingFolder(line, true);
        PenCandidateFolder(line, MountTableFormat::MountInfo);
        PenCandidateFolder(line, MountTableFormat::Listing);
    }
    for (MountTableFormat format : {MountTableFormat::MountInfo, MountTableFormat::Listing}) {
        const DiscMount disc = FindDiscMount(lines, format);
        FuzzInput::Require(disc.result >= 0 && disc.result <= 2);
        // Result 0 must come without a folder. The reverse is not demanded: 1 or 2 with an empty
        // folder passes.
        FuzzInput::Require(disc.result != 0 || disc.folder.isEmpty());
    }
    return 0;
}
