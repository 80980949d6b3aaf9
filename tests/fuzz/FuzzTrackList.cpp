// A disc listing's track-list file, and a title written back through FormatLine.
#include "fuzz/FuzzInput.h"
#include "transfer/TrackListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzInput::Text(data, size);
    const TrackListFile::Tracks tracks = TrackListFile::Parse(text);
    FuzzInput::Require(tracks.titles.size() == tracks.times.size());
    ShellEscape(text);

    // Title and length as a listing writes them come back exactly.
    if (size < 3)
        return 0;
    const int seconds = (data[0] << 16 | data[1] << 8 | data[2]) % (100 * 3600);
    const QString title = FuzzInput::Text(data + 3, size - 3);
    if (title.trimmed().isEmpty() || title == QLatin1String("_") ||
        title.contains(QLatin1Char('\r')) || title.contains(QLatin1Char('\n')))
        return 0;
    const TrackListFile::Tracks back =
        TrackListFile::Parse(TrackListFile::FormatLine(7, title, seconds));
    FuzzInput::Require(back.titles == QStringList{title});
    FuzzInput::Require(back.times ==
                       QStringList{TrackListFile::TimeText(QString::number(seconds))});
    return 0;
}
