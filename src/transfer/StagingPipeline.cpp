/*
 * Turns every item into a volume-adjusted MP3 in the staging folder, running several items at
 * once. pump() starts work whenever there is room: CD tracks are ripped and then encoded, single
 * files are staged and then encoded or passed straight to the gain step, and joined files are
 * checked and then encoded. Each step's callback starts the next one, until settle() records the
 * outcome. Callbacks run on the owner's thread and alone change m_work; worker threads hand
 * results over in shared pointers and watch m_cancelFlag.
 */
#include "transfer/StagingPipeline.h"

#include "app/BoundedRead.h"
#include "app/LocalWait.h"
#include "pen/PenFiles.h"
#include "transfer/AudioFormat.h"
#include "transfer/AudioTools.h"
#include "transfer/CdAudio.h"
#include "transfer/Loudness.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(StagingPipeline)
};

// A line of a tool's output longer than this is cut; more lines about the
// measurement than this are not kept.
constexpr qsizetype MaxLineBytes = 4096;
constexpr qsizetype MaxLogBytes = 64 * 1024;

// Joins of more files than this are not probed for their length (it only moves
// the progress bar within a book).
constexpr qsizetype MaxProbedInputs = 1000;

// The inputs of a join together: what the encoder makes of them and how long they last.
AudioFormat JoinedFormat(const QStringList &inputs)
{
    AudioFormat joined;
    if (inputs.size() == 1)
        return ProbeAudioFile(inputs.first());
    joined.sampleRate = 44100;
    joined.channels = 2;
    if (inputs.size() > MaxProbedInputs)
        return joined;
    for (const QString &input : inputs) {
        const double seconds = ProbeAudioFile(input).seconds;
        // One input of unknown length makes the total 0, meaning unknown. A sum of the others
        // would be too short and bring the progress to 100% early; with 0, encoderLine reports no
        // progress at all.
        if (seconds <= 0)
            return {joined.sampleRate, joined.channels, 0};
        joined.seconds += seconds;
    }
    return joined;
}

// The decoded format of an MP3 by its first frame, after an ID3v2 tag if it has
// one: MP3 files of one key can follow each other in one decoder's list. Empty
// for anything else.
QString JoinKey(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    QByteArray head = file.read(10);
    if (head.size() == 10 && head.startsWith("ID3")) {
        const auto byte = [&head](int i) { return qint64(uchar(head.at(i)) & 0x7F); };
        // The tag size has 7 bits in each of four bytes: 0, 0, 2, 1 is 2 * 128 + 1 = 257. The
        // 10-byte header is not counted in it, so the first frame is at 267, or at 277 when the
        // flag for a 10-byte footer is set.
        const qint64 tagSize = 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9)) +
                               ((uchar(head.at(5)) & 0x10) ? 10 : 0);
        if (!file.seek(tagSize))
            return {};
        head = file.read(4);
    }
    if (head.size() < 4)
        return {};
    const std::optional<Mp3FrameHeader> frame =
        ParseMp3FrameHeader(reinterpret_cast<const unsigned char *>(head.constData()));
    if (!frame || frame->layer != 3)
        return {};
    return QStringLiteral("%1/%2").arg(frame->sampleRate).arg(frame->channels);
}

bool WriteList(const QString &path, const QByteArray &data, QString *error)
{
    QFile file(path);
    // The flush is part of the test because writes are buffered: a full disk may show up only
    // here, and closing the file would not report it to the caller.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() &&
        file.flush())
        return true;
    *error = file.errorString();
    return false;
}

// Puts the source into the staging folder under its row's name. An MP3 is
// copied, because the loudness tool changes its staged file in place; any other
// file is only read by the encoder, so a link to it is enough and a CD's worth of
// WAV files is not written twice.
bool Stage(const QString &source, const QString &target, bool copy, const std::atomic_bool &cancel,
           QString *error)
{
    const QFileInfo info(source);
    if (!info.exists()) {
        *error = MissingSourceMessage(source);
        return false;
    }
    QFile in;
    if (!OpenRegularFile(in, source, error))
        return false;
    if (in.size() == 0) {
        *error = Tr::tr("音檔是空的：%1").arg(source);
        return false;
    }
    // A link left at the target would be followed by the open below, which would truncate the file
    // it points to. QFile::link also fails when the name is taken.
    QFile::remove(target);
    if (!copy) {
        // The path is made absolute because a relative link would be resolved from the staging
        // folder. If the link cannot be made, the file is copied after all.
        if (QFile::link(info.absoluteFilePath(), target))
            return true;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = Tr::tr("無法寫入 %1：%2").arg(target, out.errorString());
        return false;
    }
    QByteArray buffer;
    while (!(buffer = in.read(1 << 20)).isEmpty()) {
        // Returns without an error text: settledAfterThread looks at the same flag first and
        // settles the item as cancelled, not failed.
        if (cancel.load())
            return false;
        if (out.write(buffer) != buffer.size()) {
            *error = Tr::tr("無法寫入 %1：%2").arg(target, out.errorString());
            return false;
        }
    }
    // read() gives an empty array both at the end of the file and on a failure; only the error
    // state tells a whole copy from a cut one.
    if (in.error() != QFile::NoError) {
        *error = Tr::tr("無法讀取音檔：%1（%2）").arg(source, in.errorString());
        return false;
    }
    return true;
}

// Whether the MP3 at `path` holds at least one frame of audio.
bool HoldsAudioFrame(const QString &path)
{
    QFile file;
    return OpenRegularFile(file, path) && ReadMp3Stream(file).audioFrames > 0;
}

} // namespace

StagingPipeline::StagingPipeline(const Settings &settings, const QList<Item> &items,
                                 QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    // With 0 slots pump() would not start anything, and waitFor() would not return.
    m_settings.parallel = qMax(1, m_settings.parallel);
    for (const Item &item : items) {
        Work work;
        work.item = item;
        m_work.append(work);
    }
}

StagingPipeline::~StagingPipeline()
{
    // Callbacks of running threads and processes hold `this`, so they must all have ended before
    // the members go.
    shutdown();
}

void StagingPipeline::start()
{
    pump();
}

QString StagingPipeline::describe(const Work &work) const
{
    if (!work.item.name.isEmpty())
        return work.item.name;
    return work.item.fromCd ? Tr::tr("光碟音軌 %1").arg(work.item.row + 1) : work.item.file;
}

QString StagingPipeline::baseName(const Work &work) const
{
    // The staging path is joined as it is and so must end in "/". An unnamed item in row 4 becomes
    // "5" in that folder. The MP3, WAV, list and pipe names all build on this, so two items with
    // the same base would overwrite each other's files.
    return m_settings.staging +
           (work.item.name.isEmpty() ? QString::number(work.item.row + 1) : work.item.name);
}

int StagingPipeline::busyCpu() const
{
    int busy = 0;
    for (const Work &work : m_work) {
        // Ripping and Applying take no slot: another encode may start while a finished one has its
        // gain applied.
        if (work.step == Step::Staging || work.step == Step::Encoding || work.step == Step::Gaining)
            ++busy;
    }
    return busy;
}

bool StagingPipeline::busyCd() const
{
    for (const Work &work : m_work) {
        if (work.step == Step::Ripping)
            return true;
    }
    return false;
}

int StagingPipeline::rippedWaiting() const
{
    int waiting = 0;
    for (const Work &work : m_work) {
        if (work.step == Step::Ripped)
            ++waiting;
    }
    return waiting;
}

void StagingPipeline::pump()
{
    // Runs at the start and after each thread or process ends. With `parallel` at 2, a third track
    // is not ripped while two ripped ones still wait for an encoder, which limits how much WAV
    // data piles up.
    if (m_cancelled)
        return;
    // One rip at a time, in row order, and never far ahead of the encoders.
    if (!busyCd() && rippedWaiting() < m_settings.parallel) {
        for (int i = 0; i < m_work.size(); ++i) {
            if (m_work.at(i).item.fromCd && m_work.at(i).step == Step::NotStarted) {
                startRip(i);
                break;
            }
        }
    }
    // The busy count is taken again on each turn, since every start changes a step. Ripped tracks
    // and plain files share the slots in row order.
    for (int i = 0; i < m_work.size() && busyCpu() < m_settings.parallel; ++i) {
        const Work &work = m_work.at(i);
        if (work.step == Step::Ripped) {
            startEncode(i);
        } else if (!work.item.fromCd && work.step == Step::NotStarted) {
            if (work.item.joinFiles.isEmpty())
                startStaging(i);
            else
                startJoin(i);
        }
    }
}

void StagingPipeline::startStaging(int index)
{
    Work &work = m_work[index];
    work.step = Step::Staging;
    const QString suffix = QFileInfo(work.item.file).suffix().toLower();
    const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QString base = baseName(work);
    // For a source named "Song.MP3" with base "12", the staged copy is "12.mp3", the same file as
    // work.mp3. That is why an MP3 that needs no encoding can go straight to the gain step.
    work.inputs = {base + ext};
    const bool isMp3 = ext == QLatin1String(".mp3");
    work.mp3 = base + QStringLiteral(".mp3");
    const QString source = work.item.file;
    const QString target = work.inputs.first();
    // Written by the worker and read by the callback once the thread has finished, so it needs no
    // lock and the worker keeps out of m_work.
    auto format = std::make_shared<AudioFormat>();
    runThread(
        [this, source, target, isMp3, format](QString *error) {
            if (!Stage(source, target, isMp3, m_cancelFlag, error))
                return false;
            *format = ProbeAudioFile(target);
            return true;
        },
        [this, index, isMp3, format](bool ok, const QString &error) {
            if (settledAfterThread(index, ok, error))
                return;
            m_work[index].format = *format;
            // An MP3 as a pen wants it is taken as it is; any other is encoded.
            if (isMp3 && format->penMp3)
                startGain(index);
            else
                startEncode(index);
        });
}

void StagingPipeline::startJoin(int index)
{
    Work &work = m_work[index];
    work.step = Step::Staging;
    work.mp3 = baseName(work) + QStringLiteral(".mp3");
    const QStringList files = work.item.joinFiles;
    auto format = std::make_shared<AudioFormat>();
    auto runs = std::make_shared<QList<QStringList>>();
    runThread(
        [files, format, runs](QString *error) {
            for (const QString &file : files) {
                const QFileInfo info(file);
                // exists() follows links, so a link with a missing target is told apart here and
                // reported as not being a regular file instead of as not found. The first bad file
                // ends the check.
                if (!info.exists() && !info.isSymLink())
                    *error = Tr::tr("找不到音檔：%1").arg(file);
                else if (info.isSymLink() || !info.isFile())
                    *error = Tr::tr("音檔不是一般檔案：%1").arg(file);
                else if (info.size() == 0)
                    *error = Tr::tr("音檔是空的：%1").arg(file);
                if (!error->isEmpty())
                    return false;
            }
            *format = JoinedFormat(files);
            QStringList keys;
            for (const QString &file : files)
                keys << JoinKey(file);
            *runs = AudioTools::JoinRuns(files, keys);
            return true;
        },
        [this, index, files, format, runs](bool ok, const QString &error) {
            if (settledAfterThread(index, ok, error))
                return;
            // These are the source files themselves, not staged copies. They must not be deleted
            // afterwards; the places that remove inputs deal with ripped WAV files only.
            m_work[index].inputs = files;
            m_work[index].runs = *runs;
            m_work[index].format = *format;
            startEncode(index);
        });
}

bool StagingPipeline::prepareFeed(Work &work, const QString &pcm, QString *error)
{
    // The inputs go to the decoders in list files, never on a command line.
    for (qsizetype run = 0; run < work.runs.size(); ++run) {
        const QStringList &files = work.runs.at(run);
        const std::optional<QByteArray> list = AudioTools::JoinList(files);
        const QString listFile = baseName(work) + QStringLiteral("-%1.list").arg(run + 1);
        // Noted before it is written, so a half-written list is removed too. The name may be there
        // already, because startEncode can run a second time for the same item.
        if (!work.made.contains(listFile))
            work.made << listFile;
        if (!list) {
            // Relies on JoinList giving nothing only when a name holds a line break; otherwise the
            // search would find no file to name.
            const QString named =
                *std::find_if(files.cbegin(), files.cend(), [](const QString &input) {
                    return input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\r'));
                });
            *error = Tr::tr("檔名含有換行，無法合併：%1")
                         .arg(QString(named)
                                  .replace(QLatin1Char('\n'), QLatin1String("\\n"))
                                  .replace(QLatin1Char('\r'), QLatin1String("\\r")));
            return false;
        }
        if (!WriteList(listFile, *list, error)) {
            *error = Tr::tr("無法寫入 %1：%2").arg(listFile, *error);
            return false;
        }
    }
    if (!work.made.contains(pcm))
        work.made << pcm;
    // mkfifo fails if the name exists, and a second encode of the same item finds the pipe of the
    // first one still there.
    const QByteArray name = QFile::encodeName(pcm);
    ::unlink(name.constData());
    // Held open for reading and writing, the pipe opens for the encoder and every
    // decoder at once, and ends for the encoder only when it is closed here.
    if (::mkfifo(name.constData(), 0600) != 0 ||
        (work.feed = ::open(name.constData(), O_RDWR | O_CLOEXEC)) < 0) {
        *error = Tr::tr("無法寫入 %1：%2").arg(pcm, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void StagingPipeline::feedRun(int index, int join, qsizetype run)
{
    Work &work = m_work[index];
    // The runs are decoded one after the other into the same pipe, each callback starting the
    // next. With two runs, the call with run 2 closes the pipe, and the encoder then sees the end
    // of its input.
    if (run == work.runs.size()) {
        stopFeed(work);
        return;
    }
    const QString list = baseName(work) + QStringLiteral("-%1.list").arg(run + 1);
    const QString pcm = baseName(work) + QStringLiteral(".pcm");
    work.decoder =
        runProcess(index, AudioTools::Ffmpeg(), AudioTools::DecodeToPcmArguments(list, pcm), {},
                   [this, index, join, run](bool normalExit, int exitCode) {
                       Work &work = m_work[index];
                       // A decoder killed by stopFeed still reports back later. If the encode was
                       // started again meanwhile, `joins` has gone from 1 to 2, and the old
                       // decoder must neither clear the new one's pointer nor fail the item.
                       if (work.joins != join || work.step == Step::Settled)
                           return;
                       work.decoder = nullptr;
                       if (!normalExit || exitCode != 0) {
                           // Settling closes the pipe, so the encoder ends by itself; its callback
                           // then finds the item settled and removes the partial file.
                           return settle(index, State::Failed,
                                         Tr::tr("無法轉換音檔：%1").arg(work.runs.at(run).first()));
                       }
                       feedRun(index, join, run + 1);
                   });
}

void StagingPipeline::stopFeed(Work &work)
{
    // Called when the runs are through, when the encoder ends and when the item settles, so it
    // must bear being repeated: both fields are reset once dealt with. A killed decoder stays in
    // m_processes until its end is reported.
    if (work.decoder) {
        work.decoder->kill();
        work.decoder = nullptr;
    }
    if (work.feed >= 0) {
        ::close(work.feed);
        work.feed = -1;
    }
}

void StagingPipeline::removeMade(Work &work)
{
    // Covers the list files and the pipe, not the inputs or the finished MP3.
    for (const QString &file : std::as_const(work.made))
        QFile::remove(file);
    work.made.clear();
}

void StagingPipeline::startRip(int index)
{
    Work &work = m_work[index];
    work.step = Step::Ripping;
    const QList<int> tracks = work.item.tracks;
    const QString base = baseName(work);
    work.inputs.clear();
    for (int track : tracks) {
        // A single track is "5.wav" for base "5"; tracks 3 and 4 of one item are "5-3.wav" and
        // "5-4.wav".
        work.inputs << (tracks.size() == 1 ? base + QStringLiteral(".wav")
                                           : base + QStringLiteral("-%1.wav").arg(track));
    }
    work.mp3 = base + QStringLiteral(".mp3");
    // A disc's tracks are all ripped to the same PCM: one decoder reads them all.
    work.runs = {work.inputs};
    const QString drive = m_settings.drive;
    const QStringList wavs = work.inputs;
    auto format = std::make_shared<AudioFormat>();
    runThread(
        [this, drive, tracks, wavs, format](QString *error) {
            for (qsizetype i = 0; i < tracks.size(); ++i) {
                if (!RipTrackToWav(drive, tracks.at(i), wavs.at(i), &m_cancelFlag, error))
                    return false;
            }
            *format = JoinedFormat(wavs);
            return true;
        },
        [this, index, format](bool ok, const QString &error) {
            // The flag is tested as well because a rip can succeed just as the user cancels. All
            // the item's WAV files go, including tracks that were already complete; removing one
            // that was not written yet does nothing.
            if (m_cancelFlag.load() || !ok) {
                for (const QString &wav : std::as_const(m_work.at(index).inputs))
                    QFile::remove(wav);
            }
            if (settledAfterThread(index, ok, error))
                return;
            m_work[index].format = *format;
            // Frees the drive for the next rip, while this item waits for an encoder slot.
            m_work[index].step = Step::Ripped;
            pump();
        });
}

void StagingPipeline::startEncode(int index)
{
    Work &work = m_work[index];
    work.step = Step::Encoding;
    // Cleared each time because the encode can be repeated without the measuring filter, and the
    // first attempt's log must not count for the second.
    work.log.clear();
    work.diskFull = false;
    work.encodedSeconds = 0;
    // For "12.mp3" this is "~12.mp3.part" in the same folder. The encoder cannot write to work.mp3
    // directly, since a staged MP3 that needs encoding is its input under that very name.
    const QString partial = m_settings.staging + QStringLiteral("~") +
                            QFileInfo(work.mp3).fileName() + QStringLiteral(".part");
    QStringList arguments =
        AudioTools::EncodeArguments(work.inputs.value(0), partial, work.format, work.measure);
    const int join = ++work.joins;
    if (work.inputs.size() > 1) {
        // Each run is decoded on its own and the samples meet in one pipe, so no
        // join loses or adds a sample whatever the inputs' formats.
        const QString pcm = baseName(work) + QStringLiteral(".pcm");
        QString error;
        if (!prepareFeed(work, pcm, &error))
            return settle(index, State::Failed, error);
        arguments = AudioTools::EncodePcmArguments(pcm, partial, work.measure);
    }
    runProcess(
        index, AudioTools::Ffmpeg(), arguments,
        [this, index](const QByteArray &line, bool fromErrorChannel) {
            encoderLine(index, line, fromErrorChannel);
        },
        [this, index, partial](bool normalExit, int exitCode) {
            Work &work = m_work[index];
            // Comes before anything else: the pipe is still held open here, so with the encoder
            // gone a decoder would fill it and then wait without end.
            stopFeed(work);
            // A decoder that failed has settled the join already.
            if (work.step == Step::Settled) {
                QFile::remove(partial);
                return;
            }
            // ffmpeg can leave a partial file behind when it fails half way, and
            // exits 0 when only the end of the file found no room.
            if (!normalExit || exitCode != 0 || QFileInfo(partial).size() == 0 || work.diskFull) {
                QFile::remove(partial);
                // An encoder without the measuring filter still encodes.
                if (!work.diskFull && work.measure && AudioTools::LacksMeasuringFilter(work.log)) {
                    // Cleared first, so this branch cannot be taken twice. Without a measurement
                    // the callback goes to startGain, where the gain tool analyses the file
                    // itself.
                    work.measure = false;
                    return startEncode(index);
                }
                return settle(index, State::Failed,
                              failure(index, Tr::tr("無法轉換音檔：%1").arg(describe(work))));
            }
            // QFile::rename does not overwrite. For an MP3 that was encoded again, this removes
            // the staged copy that served as input.
            QFile::remove(work.mp3);
            if (!QFile::rename(partial, work.mp3)) {
                return settle(index, State::Failed, Tr::tr("無法寫入 %1").arg(work.mp3));
            }
            if (work.item.fromCd) {
                for (const QString &wav : std::as_const(work.inputs))
                    QFile::remove(wav); // a CD's PCM is large; the MP3 is what stays
            }
            removeMade(work);
            // A log from too little audio is not used; those items go through startGain, which
            // knows how to handle a file too short to analyse.
            const std::optional<double> trackGain =
                work.measure && work.encodedSeconds >= Loudness::MinimumMeasuredSeconds
                    ? Loudness::TrackGainFromLog(work.log)
                    : std::nullopt;
            if (trackGain)
                startApply(index, Loudness::ToolSteps(*trackGain, m_settings.gain.toDouble()));
            else
                startGain(index);
        });
    // The encoder and the decoders may open the pipe in any order, because prepareFeed already
    // holds both ends.
    if (work.inputs.size() > 1)
        feedRun(index, join, 0);
}

void StagingPipeline::encoderLine(int index, const QByteArray &line, bool fromErrorChannel)
{
    Work &work = m_work[index];
    // The encoder's messages come on the error channel and its progress on the standard output.
    // Only lines about the measurement are kept, but every message is checked for a full disk.
    if (fromErrorChannel) {
        if (line.contains("replaygain") && work.log.size() < MaxLogBytes)
            work.log += line + '\n';
        if (AudioTools::ReportsFullDisk(line))
            work.diskFull = true;
        return;
    }
    if (!line.startsWith("out_time_us="))
        return;
    // Skips the 12 characters of the key: 2500000 becomes 2.5 seconds, and a value that is not a
    // number becomes 0. Stored even when the total length is unknown, since the choice of gain
    // step needs it.
    work.encodedSeconds = qMax(0.0, line.mid(12).toDouble() / 1e6);
    if (work.format.seconds <= 0)
        return;
    const double encoded = qMin(1.0, work.encodedSeconds / work.format.seconds);
    // Signals only when the whole percentage grows: of 200 seconds, 2.5 gives 1% and a signal, 3.0
    // is still 1% and gives none. `encoded` is not reset for a repeated encode, so progress does
    // not jump back.
    if (int(encoded * 100) > int(work.encoded * 100)) {
        work.encoded = encoded;
        Q_EMIT encodeProgressed(index);
    }
}

void StagingPipeline::startGain(int index)
{
    Work &work = m_work[index];
    work.step = Step::Gaining;
    work.toolOutput.clear();
    runProcess(
        index, AudioTools::Mp3Gain(), AudioTools::GainArguments(m_settings.gain, work.mp3),
        keepOutput(index), [this, index](bool normalExit, int exitCode) {
            Work &work = m_work[index];
            // The tool fails on a very short file, but the MP3 itself can still be used: the item
            // becomes Ready with a note in place of an error.
            if (normalExit && exitCode != 0 && Loudness::TooShortForAnalysis(work.toolOutput)) {
                // Copied unadjusted only with some audio: a header alone is an empty file.
                if (!HoldsAudioFrame(work.mp3))
                    return settle(index, State::Failed,
                                  Tr::tr("音檔是空的：%1").arg(describe(work)));
                work.note = Tr::tr("音檔太短，無法調整音量，已直接複製：%1").arg(describe(work));
                return settle(index, State::Ready);
            }
            if (!normalExit || exitCode != 0) {
                return settle(index, State::Failed,
                              failure(index, Tr::tr("無法調整音量：%1").arg(describe(work))));
            }
            settle(index, State::Ready);
        });
}

void StagingPipeline::startApply(int index, int steps)
{
    Work &work = m_work[index];
    // The steps were worked out from the encoder's log, so there is no analysis here that could
    // find the file too short.
    work.step = Step::Applying;
    work.toolOutput.clear();
    runProcess(
        index, AudioTools::Mp3Gain(), AudioTools::ApplyGainArguments(steps, work.mp3),
        keepOutput(index), [this, index](bool normalExit, int exitCode) {
            if (!normalExit || exitCode != 0) {
                return settle(
                    index, State::Failed,
                    failure(index, Tr::tr("無法調整音量：%1").arg(describe(m_work.at(index)))));
            }
            settle(index, State::Ready);
        });
}

std::function<void(const QByteArray &, bool)> StagingPipeline::keepOutput(int index)
{
    return [this, index](const QByteArray &line, bool) {
        QByteArray &output = m_work[index].toolOutput;
        // Tested before the line is added, so the text can pass the limit by one line, which
        // runProcess has already cut to MaxLineBytes.
        if (output.size() < MaxLogBytes)
            output += line + '\n';
    };
}

QString StagingPipeline::failure(int index, const QString &otherwise) const
{
    const Work &work = m_work.at(index);
    // A full disk takes the place of the general message, whether the encoder or the gain tool
    // reported it.
    if (work.diskFull || AudioTools::ReportsFullDisk(work.toolOutput))
        return Tr::tr("工作資料夾的空間已滿，無法處理：%1").arg(describe(work));
    return otherwise;
}

QProcess *StagingPipeline::runProcess(int index, const QString &program,
                                      const QStringList &arguments,
                                      std::function<void(const QByteArray &, bool)> line,
                                      std::function<void(bool, int)> done)
{
    // `done` runs at most once, and not at all when the tool could not start or the pipeline was
    // cancelled; the item is then settled here. With an empty `line` the output is thrown away.
    // The process deletes itself after its end, so a caller must not keep the pointer beyond that.
    auto *process = new QProcess(this);
    m_processes.append(process);
    ++m_active;
    // ffmpeg reads key commands from its standard input; the null device gives it none.
    process->setStandardInputFile(QProcess::nullDevice());
    if (!line) {
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
    }
    // Whole lines go to `line`; what follows the last newline waits for more.
    auto pending = std::make_shared<std::array<QByteArray, 2>>();
    const auto readLines = [process, pending, line](bool errorChannel, bool last) {
        // Each channel has its own buffer, so their lines do not mix. A chunk "ab\ncd" passes on
        // "ab" and keeps "cd" for the next read.
        QByteArray &buffer = (*pending)[errorChannel ? 1 : 0];
        buffer += errorChannel ? process->readAllStandardError() : process->readAllStandardOutput();
        qsizetype end = 0;
        while ((end = buffer.indexOf('\n')) >= 0) {
            line(buffer.left(qMin(end, MaxLineBytes)), errorChannel);
            buffer.remove(0, end + 1);
        }
        if (last && !buffer.isEmpty())
            line(buffer.left(MaxLineBytes), errorChannel);
        // Text that passes MaxLineBytes without a newline is dropped, so the buffer cannot grow
        // without bound.
        if (last || buffer.size() > MaxLineBytes)
            buffer.clear();
    };
    auto finish = [this, process, index, program, line, readLines,
                   done](bool started, bool normalExit, int exitCode) {
        if (!m_processes.removeOne(process))
            return; // already reported
        process->deleteLater();
        // The rest of the output goes out before `done`, which judges the run by the log and the
        // tool output collected so far.
        if (started && line) {
            readLines(false, true);
            readLines(true, true);
        }
        // Checked first, because a process killed by cancel() would otherwise look like a failure.
        if (m_cancelFlag.load())
            settle(index, State::Cancelled);
        else if (!started)
            settle(index, State::Failed,
                   Tr::tr("找不到工具 %1（%2）").arg(program, process->errorString()));
        else
            done(normalExit, exitCode);
        // Comes after `done`, which may have started the next step. The count then goes from 1 to
        // 2 and back to 1, and becameIdle is not sent between two steps of an item.
        activityEnded();
    };
    if (line) {
        connect(process, &QProcess::readyReadStandardOutput, this,
                [readLines] { readLines(false, false); });
        connect(process, &QProcess::readyReadStandardError, this,
                [readLines] { readLines(true, false); });
    }
    connect(process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        // The other errors are followed by finished(), which reports them; after a failed start
        // finished() does not come.
        if (error == QProcess::FailedToStart)
            finish(false, false, -1);
    });
    connect(process, &QProcess::finished, this,
            [finish](int exitCode, QProcess::ExitStatus status) {
                finish(true, status == QProcess::NormalExit, exitCode);
            });
    process->start(program, arguments);
    return process;
}

void StagingPipeline::runThread(std::function<bool(QString *)> work,
                                std::function<void(bool, const QString &)> done)
{
    auto ok = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    QThread *thread = QThread::create([work, ok, error] { *ok = work(error.get()); });
    ++m_active;
    // With `this` as context, `done` runs on the owner's thread. Unlike in runProcess it is also
    // called after a cancel, so each callback asks settledAfterThread first and stops if that
    // returns true.
    connect(thread, &QThread::finished, this, [this, thread, ok, error, done] {
        thread->deleteLater();
        done(*ok, *error);
        activityEnded();
    });
    thread->start();
}

bool StagingPipeline::settledAfterThread(int index, bool ok, const QString &error)
{
    if (m_cancelFlag.load())
        settle(index, State::Cancelled);
    else if (!ok)
        settle(index, State::Failed, error);
    else
        return false;
    return true;
}

void StagingPipeline::activityEnded()
{
    --m_active;
    // pump() may start new work and raise the count again, so the test for 0 has to follow it.
    pump();
    if (m_active == 0)
        Q_EMIT becameIdle();
}

void StagingPipeline::settle(int index, State state, const QString &error)
{
    Work &work = m_work[index];
    // The first outcome stands. A failed decoder and its encoder, for example, both end up
    // reporting on the same item.
    if (work.step == Step::Settled)
        return;
    work.step = Step::Settled;
    work.state = state;
    work.error = error;
    stopFeed(work);
    removeMade(work);
    // Sent last, so that a listener finds the state and error filled in and the helper files gone.
    Q_EMIT itemSettled(index);
}

void StagingPipeline::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancelFlag.store(true);
    for (QProcess *process : std::as_const(m_processes))
        process->kill();
    for (int i = 0; i < m_work.size(); ++i) {
        // Running threads and processes settle their own items when they end. These two steps have
        // nothing running behind them, so they are settled here or waitFor() would hang.
        const Step step = m_work.at(i).step;
        if (step == Step::NotStarted || step == Step::Ripped)
            settle(i, State::Cancelled);
    }
}

StagingPipeline::State StagingPipeline::waitFor(int index)
{
    // An item that has settled sends no further signal, so waiting for it would not end. For any
    // other item, start() or cancel() must have been called.
    if (m_work.at(index).step != Step::Settled) {
        LocalWait wait;
        connect(this, &StagingPipeline::itemSettled, &wait, [&](int settled) {
            if (settled == index)
                wait.finish();
        });
        wait.exec();
    }
    return m_work.at(index).state;
}

void StagingPipeline::shutdown()
{
    cancel();
    // Waits for the killed processes and stopped threads to report back. A second call finds the
    // count at 0 and returns at once.
    if (m_active > 0)
        WaitForSignal(this, &StagingPipeline::becameIdle);
}

QString MissingSourceMessage(const QString &source)
{
    // A name that is not valid UTF-8 reaches us with replacement characters and
    // so cannot be found again: say so instead of "not found".
    return source.contains(QChar::ReplacementCharacter)
               ? Tr::tr("無法讀取檔名含有無法辨識字元的音檔：%1").arg(source)
               : Tr::tr("找不到音檔：%1").arg(source);
}
