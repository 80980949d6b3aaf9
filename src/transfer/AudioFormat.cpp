/*
 * Finds the rate, channels and length of audio files from their own headers, and asks ffprobe
 * about the rest. ProbeAudioFile() tries the WAV reader, then the MP3 walk, then ffprobe. The MP3
 * side rests on ParseMp3FrameHeader(): ReadMp3Stream() steps from frame to frame by the lengths it
 * computes, and FormatOf() turns the totals into an AudioFormat. ProbeSource() goes straight to
 * ffprobe, because only decoding shows that a source can be read.
 */
#include "transfer/AudioFormat.h"

#include "app/BoundedRead.h"
#include "app/Settings.h"

#include <QFile>
#include <QIODevice>
#include <QProcess>

#include <array>

namespace {

// kbit/s by bit-rate index: MPEG-1 layers I, II, III; MPEG-2 and 2.5 layer I, layers II and III.
constexpr std::array<std::array<int, 15>, 5> Bitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
// Indexed by the header's rate bits. MPEG-2 halves these and MPEG-2.5 quarters them: index 1 is
// 48000, 24000 or 12000.
constexpr std::array<int, 3> Mpeg1Rates{44100, 48000, 32000};

// How far from the start an MP3's first frame may lie behind junk.
constexpr qint64 FrameSearchBytes = 64 * 1024;
// Chunks of a WAV header looked at before its data chunk must have come.
constexpr int WavChunkLimit = 64;
// ffprobe answers in well under this for any file it can read.
constexpr int ProbeMilliseconds = 20000;

// Seeks on each call, so the readers never depend on where the last one stopped. The result may be
// short or empty near the end of the file; callers check its size.
QByteArray ReadAt(QIODevice &device, qint64 position, qint64 size)
{
    if (!device.seek(position))
        return {};
    return device.read(size);
}

// Byte by byte: the compiler's bounds check cannot see a QByteArray's size
// through a raw pointer and fails the sanitizer build.
quint32 LittleEndianAt(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    // Starts at the highest byte: 44 AC 00 00 becomes 0x0000AC44, which is 44100. The caller must
    // have checked that offset + size lies within the array.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

std::optional<Mp3FrameHeader> HeaderAt(QIODevice &device, qint64 position)
{
    const QByteArray bytes = ReadAt(device, position, 4);
    if (bytes.size() < 4)
        return std::nullopt;
    return ParseMp3FrameHeader(reinterpret_cast<const unsigned char *>(bytes.constData()));
}

// Bit rate and channel count are left out on purpose, as they may change within one stream;
// ReadMp3Stream() records such a change in `uniform`.
bool SameStream(const Mp3FrameHeader &a, const Mp3FrameHeader &b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// A Xing or Info frame (the encoder's summary) or a VBRI one holds no audio.
bool IsSummaryFrame(QIODevice &device, qint64 position, const Mp3FrameHeader &header, bool crc)
{
    // The Xing or Info tag follows the side information, whose size depends on version and
    // channels. MPEG-1 stereo without a CRC puts it at 4 + 32 = 36, with a CRC at 38. The VBRI tag
    // has a fixed place at 36.
    const int sideInfo =
        header.version == 1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
    const QByteArray tag = ReadAt(device, position + 4 + (crc ? 2 : 0) + sideInfo, 4);
    return tag == "Xing" || tag == "Info" || ReadAt(device, position + 36, 4) == "VBRI";
}

// Nothing left counts as a proper end. Eleven bytes are read because "LYRICSBEGIN", the longest
// mark, has that length; only the start of the tail is judged.
bool ClosingTag(QIODevice &device, qint64 position)
{
    const QByteArray tail = ReadAt(device, position, 11);
    return tail.isEmpty() || tail.startsWith("TAG") || tail.startsWith("APETAGEX") ||
           tail.startsWith("LYRICSBEGIN") || tail.startsWith("ID3");
}

AudioFormat FormatOf(const Mp3Stream &stream)
{
    AudioFormat format;
    if (!stream.first)
        return format;
    const Mp3FrameHeader &first = *stream.first;
    format.sampleRate = first.sampleRate;
    format.channels = first.channels;
    // All counted frames share version, layer and rate, so the first one's sample count holds for
    // each: 1000 frames of 1152 samples at 44100 Hz last about 26.1 seconds.
    format.seconds = double(stream.audioFrames) * first.samples / first.sampleRate;
    // `uniform` extends the first frame's 192 kbit/s to all the others, so testing the first is
    // enough.
    format.penMp3 = stream.uniform && stream.wholeFile && stream.audioFrames > 0 &&
                    first.version == 1 && first.layer == 3 && first.bitrate == 192;
    return format;
}

struct FfprobeAnswer
{
    AudioFormat format;
    bool decoded = false; // the first audio frame came out of the decoder
};

// ffprobe on the first audio stream of `path`; with `decodeFirstFrame` it also
// decodes the stream's first packets (an AAC decoder gives nothing for the first
// one), which yield no frame when the decoder cannot read the file.
FfprobeAnswer AskFfprobe(const QString &path, bool decodeFirstFrame)
{
    QProcess probe;
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"),
                          QStringLiteral("-select_streams"), QStringLiteral("a:0")};
    if (decodeFirstFrame)
        arguments << QStringLiteral("-read_intervals") << QStringLiteral("%+#8");
    // "nw=1" drops the section headings and leaves plain key=value lines, which the loop below
    // relies on.
    arguments << QStringLiteral("-show_entries")
              << QStringLiteral("stream=sample_rate,channels:format=duration") +
                     (decodeFirstFrame ? QStringLiteral(":frame=nb_samples") : QString())
              << QStringLiteral("-of") << QStringLiteral("default=nw=1") << path;
    probe.start(ReadSetting(Setting::Ffprobe), arguments);
    FfprobeAnswer answer;
    // Also false when ffprobe could not be started. After kill() the second wait lets the process
    // end before `probe` is destroyed; the empty answer means nothing is known.
    if (!probe.waitForFinished(ProbeMilliseconds)) {
        probe.kill();
        probe.waitForFinished();
        return answer;
    }
    AudioFormat &format = answer.format;
    const QList<QByteArray> lines = probe.readAllStandardOutput().left(4096).split('\n');
    for (const QByteArray &line : lines) {
        // A value that is no number, such as "N/A", converts to 0, which stands for unknown.
        // trimmed() also removes a carriage return.
        const QByteArray value = line.mid(line.indexOf('=') + 1).trimmed();
        if (line.startsWith("sample_rate="))
            format.sampleRate = qMax(0, value.toInt());
        else if (line.startsWith("channels="))
            format.channels = qMax(0, value.toInt());
        else if (line.startsWith("duration="))
            format.seconds = qMax(0.0, value.toDouble());
        else if (line.startsWith("nb_samples="))
            answer.decoded = answer.decoded || value.toInt() > 0;
    }
    return answer;
}

} // namespace

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const unsigned char *bytes)
{
    // A frame opens with eleven set bits.
    if (bytes[0] != 0xff || (bytes[1] & 0xe0) != 0xe0)
        return std::nullopt;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    // These are the reserved values. Refusing them also keeps the table lookups below in range,
    // and layer bits 0 turn away AAC frames in ADTS form, which share the sync bits.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    Mp3FrameHeader header;
    header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    header.layer = 4 - layerBits;
    const int table = header.version == 1 ? header.layer - 1 : header.layer == 1 ? 3 : 4;
    header.bitrate = Bitrates[table][bitrateIndex];
    header.sampleRate = Mpeg1Rates[rateIndex] / (header.version == 1   ? 1
                                                 : header.version == 2 ? 2
                                                                       : 4);
    header.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    const int padding = (bytes[2] >> 1) & 1;
    if (header.layer == 1) {
        header.samples = 384;
        header.length = (12 * header.bitrate * 1000 / header.sampleRate + padding) * 4;
    } else {
        header.samples = header.layer == 3 && header.version != 1 ? 576 : 1152;
        // MPEG-1 layer III at 192 kbit/s and 44100 Hz: 144 * 192000 / 44100 gives 626 bytes, or
        // 627 with padding. Free format (bit rate 0) leaves at most the padding, so whoever steps
        // by `length` must refuse it first.
        header.length = header.samples / 8 * header.bitrate * 1000 / header.sampleRate + padding;
    }
    return header;
}

qint64 Id3v2Size(QIODevice &device)
{
    const QByteArray head = ReadAt(device, 0, 10);
    if (head.size() < 10 || !head.startsWith("ID3"))
        return 0;
    // Each size byte carries seven bits: 00 00 02 01 is 2 * 128 + 1 = 257, so the tag takes 267
    // bytes with its header, or 277 with a footer.
    qint64 size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(head.at(i)) & 0x7f);
    const bool footer = quint8(head.at(5)) & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

Mp3Stream ReadMp3Stream(QIODevice &device)
{
    Mp3Stream stream;
    const qint64 size = device.size();
    const qint64 start = Id3v2Size(device);
    // The first frame is the first header followed by another one of its stream.
    const QByteArray window = ReadAt(device, start, FrameSearchBytes + 4);
    const auto *bytes = reinterpret_cast<const unsigned char *>(window.constData());
    qint64 position = -1;
    std::optional<Mp3FrameHeader> first;
    for (qsizetype i = 0; position < 0 && i + 4 <= window.size(); ++i) {
        first = ParseMp3FrameHeader(bytes + i);
        if (!first || first->bitrate == 0)
            continue;
        const std::optional<Mp3FrameHeader> next = HeaderAt(device, start + i + first->length);
        // Junk can look like a header by chance, so a matching one must follow at the computed
        // distance. A single frame has no follower and is accepted when it ends exactly at the end
        // of the file.
        if ((next && SameStream(*first, *next)) || start + i + first->length == size)
            position = start + i;
    }
    if (position < 0)
        return stream;

    // `first` still belongs to `position`, because the search stops as soon as that is set. A
    // cleared lowest bit in the second header byte means a CRC is present.
    if (IsSummaryFrame(device, position, *first, !(bytes[position - start + 1] & 1)))
        position += first->length;
    while (position + 4 <= size) {
        const std::optional<Mp3FrameHeader> header = HeaderAt(device, position);
        // A cut-off last frame stops the walk before it is counted; ClosingTag() then finds a
        // frame header instead of a tag, and `wholeFile` stays false.
        if (!header || header->bitrate == 0 || position + header->length > size)
            break;
        // Set only here, so a file holding nothing but a summary frame leaves `first` empty and
        // FormatOf() returns zeros.
        if (!stream.first)
            stream.first = header;
        if (!SameStream(*stream.first, *header))
            break;
        if (header->bitrate != stream.first->bitrate || header->channels != stream.first->channels)
            stream.uniform = false;
        ++stream.audioFrames;
        position += header->length;
    }
    stream.wholeFile = ClosingTag(device, position);
    return stream;
}

std::optional<AudioFormat> ReadWavFormat(QIODevice &device)
{
    const QByteArray riff = ReadAt(device, 0, 12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    AudioFormat format;
    qint64 byteRate = 0;
    qint64 position = 12;
    for (int chunk = 0; chunk < WavChunkLimit; ++chunk) {
        const QByteArray head = ReadAt(device, position, 8);
        if (head.size() < 8)
            return std::nullopt;
        const qint64 length = LittleEndianAt(head, 4, 4);
        if (head.startsWith("fmt ")) {
            const QByteArray fmt = ReadAt(device, position + 8, 16);
            if (fmt.size() < 16)
                return std::nullopt;
            format.channels = int(LittleEndianAt(fmt, 2, 2));
            format.sampleRate = int(LittleEndianAt(fmt, 4, 4));
            byteRate = LittleEndianAt(fmt, 8, 4);
        } else if (head.startsWith("data")) {
            // The fmt chunk must come before the data; without its rate and channels the length
            // would mean little.
            if (format.sampleRate <= 0 || format.channels <= 0)
                return std::nullopt;
            // A streamed WAV leaves the length open: the file ends the data.
            const qint64 data = qMin(length, device.size() - position - 8);
            if (byteRate > 0)
                format.seconds = double(data) / double(byteRate);
            return format;
        }
        // Chunks are padded to an even length: one of 25 bytes moves the position by 8 + 25 + 1 =
        // 34. A length past the end makes the next read short, which ends the search.
        position += 8 + length + (length & 1);
    }
    return std::nullopt;
}

int Mp3SampleRate(int sourceRate)
{
    if (sourceRate == 32000 || sourceRate == 44100 || sourceRate == 48000)
        return sourceRate;
    // 96000 becomes 48000, while 88200 is no multiple of 8000 and falls through to 44100, as do
    // low rates such as 24000 and the unknown 0.
    if (sourceRate > 48000 && sourceRate % 8000 == 0)
        return 48000;
    return 44100;
}

AudioFormat ProbeAudioFile(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    // WAV goes first since its check is strict, while the MP3 search could take sample bytes for
    // frames. Only the MP3 path can set penMp3.
    if (const std::optional<AudioFormat> wav = ReadWavFormat(file))
        return *wav;
    const AudioFormat mp3 = FormatOf(ReadMp3Stream(file));
    // The rate is above 0 only when at least one audio frame was found.
    if (mp3.sampleRate > 0)
        return mp3;
    file.close();
    return AskFfprobe(path, false).format;
}

SourceProbe ProbeSource(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    // Opened only to make sure it is a regular file that can be read; ffprobe opens the path
    // itself.
    file.close();
    const FfprobeAnswer answer = AskFfprobe(path, true);
    // `seconds` may be filled in even when no frame was decoded, so `readable` must be checked
    // first.
    return {answer.decoded, answer.format.seconds};
}
