/*
 * Builds a pen folder and a backup folder whose faults are known in advance. Small helpers produce
 * the raw material: word lists, ffmpeg tones, a tone with ruined frames and file names that carry
 * the id of an ended process. Make() combines them, and Snapshot() captures a folder's state so
 * that a test can compare before and after.
 */
#include "support/FaultyPen.h"

#include "support/TestPens.h"
#include "transfer/AudioFormat.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

namespace FaultyPen {

namespace {

// Each word is stored low byte first: 3000 is 0x0bb8 and becomes b8 0b. The result has exactly
// `total` words, filled up with zeros or cut.
QByteArray Words(const QList<int> &words, int total)
{
    QByteArray data;
    for (int word : words)
        data += char(word & 0xff) + QByteArray(1, char(word >> 8));
    data.resize(total * 2, '\0');
    return data;
}

// Appends the closing word 63000 and fills up to 256 words, so a sound list has 512 bytes.
QByteArray List(const QList<int> &codes)
{
    return Words(codes + QList<int>{63000}, 256);
}

// The process id of a process that has ended.
qint64 GoneProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    // The id must be read while the process is still attached; after waitForFinished() it is 0.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace

bool MakeAudio(const QString &path, int sampleRate)
{
    QDir().mkpath(QFileInfo(path).path());
    QStringList args{"-v",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     "sine=f=440:d=1.5",
                     "-ar",
                     QString::number(sampleRate)};
    // The lower bitrate is for the MPEG-2 rates, whose Layer III bitrates end at 160k, below the
    // 192k used otherwise.
    if (!path.endsWith(".wav"))
        args << "-c:a"
             << "libmp3lame"
             << "-b:a" << (sampleRate < 32000 ? "64k" : "192k");
    args << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

QByteArray Garbled(const QByteArray &mp3)
{
    QByteArray data = mp3;
    // A fixed seed gives the same noise on each run.
    QRandomGenerator noise(7);
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    // Starts at the first frame header, so a tag in front of the audio stays as it is.
    qsizetype position = data.indexOf("\xff\xfb");
    while (position >= 0 && position + 4 <= data.size()) {
        const std::optional<Mp3FrameHeader> header = ParseMp3FrameHeader(bytes + position);
        if (!header || header->length <= 4)
            break;
        // The 4 header bytes are left alone because their length leads to the next frame. The
        // upper bound matters when the last frame is cut short.
        for (qsizetype i = position + 4; i < qMin(position + header->length, data.size()); ++i)
            bytes[i] = uchar(noise.bounded(256));
        position += header->length;
    }
    return data;
}

QString StaleTemporary()
{
    // The name is made once and kept, so the file Make() writes and the name a test asks for carry
    // the same process id. SweptTemporary() starts a new process on each call, so its result has
    // to be stored by the caller.
    static const QString name =
        QStringLiteral("REC/A/A001/~00001.mp3.%1-abcdefgh.part").arg(GoneProcess());
    return name;
}

QString SweptTemporary(const QString &folder)
{
    return QStringLiteral("%1/~%2-abcdefgh.part").arg(folder).arg(GoneProcess());
}

// `pen` must end with a slash and `backup` must not, as the paths are simply joined. The first
// failure skips the remaining files and gives false.
bool Make(const QString &pen, const QString &backup)
{
    const QByteArray version = TestPens::VersionMemo(QStringLiteral("123456789"));
    const QString good = pen + "REC/A/A001/00001.mp3";
    bool ok = TestPens::WriteFile(pen + "MEMO/00000.memo", version) && MakeAudio(good) &&
              MakeAudio(pen + "REC/A/A001/00002.mp3", 22050);
    const QByteArray tone = TestPens::ReadFile(good);
    // Each file is meant to have one fault only: song.mp3 holds a sound tone under a wrong name,
    // and 00003.mp3 has a right name over ruined frames. The short list keeps 100 of its 512
    // bytes.
    ok = ok && TestPens::WriteFile(pen + "REC/A/A001/00003.mp3", Garbled(tone)) &&
         TestPens::WriteFile(pen + "REC/A/A001/song.mp3", tone) &&
         TestPens::WriteFile(pen + StaleTemporary(), tone.left(100)) &&
         TestPens::WriteFile(pen + "MARK/SB0001.lab", Words({7, 7, 3000, 300, 2}, 8)) &&
         TestPens::WriteFile(pen + "MARK/SB0002.mp3", tone) &&
         TestPens::WriteFile(pen + "MARK/SB0003.MP3", tone) &&
         TestPens::WriteFile(pen + "MARK/SB0003.lab", Words({7, 7, 3000, 100, 2}, 8)) &&
         TestPens::WriteFile(pen + "MEMO/00001.memo", List({1, 100, 101, 4, 5, 6})) &&
         TestPens::WriteFile(pen + "MEMO/00002.memo", List({1}).left(100)) &&
         TestPens::WriteFile(pen + "MEMO/00003.memo", List({1, 61000}));
    // The backup: half of what is missing, and other versions of what is there.
    ok = ok && MakeAudio(backup + "/REC/A/A001/00004.mp3") &&
         MakeAudio(backup + "/REC/B/B001/00006.wav") &&
         TestPens::WriteFile(backup + "/MARK/SB0001.mp3", tone) &&
         TestPens::WriteFile(backup + "/MARK/SB0003.mp3", "other") &&
         TestPens::WriteFile(backup + "/REC/A/A001/00002.mp3", tone) &&
         TestPens::WriteFile(backup + "/REC/A/A001/song.mp3", "other");
    return ok;
}

// Keeping the time beside the bytes reveals a file that was rewritten with the same content.
// Relative keys let two folders be compared with each other.
QMap<QString, FileState> Snapshot(const QString &root)
{
    QMap<QString, FileState> files;
    for (const QString &relative : TestPens::FilesBelow(root)) {
        const QString path = QDir(root).filePath(relative);
        files.insert(relative, {TestPens::ReadFile(path), QFileInfo(path).lastModified()});
    }
    return files;
}

} // namespace FaultyPen
