#include "transfer/StagingPipeline.h"

#include "app/BoundedRead.h"
#include "app/LocalWait.h"
#include "transfer/AudioTools.h"
#include "transfer/CdAudio.h"
#include "transfer/PenFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(StagingPipeline)
};

// Puts the source into the staging folder under its row's name. An MP3 is
// copied, because the loudness tool changes its staged file in place; any other
// file is only read by the encoder, so a link to it is enough and a CD's worth of
// WAV files is not written twice.
bool Stage(const QString &source, const QString &target, bool copy, const std::atomic_bool &cancel,
           QString *error)
{
    const QFileInfo info(source);
    if (!info.exists()) {
        // A name that is not valid UTF-8 reaches us with replacement characters
        // and so cannot be found again: say so instead of "not found".
        *error = source.contains(QChar::ReplacementCharacter)
                     ? Tr::tr("無法讀取檔名含有無法辨識字元的音檔：%1").arg(source)
                     : Tr::tr("找不到音檔：%1").arg(source);
        return false;
    }
    QFile in;
    if (!OpenRegularFile(in, source, error))
        return false;
    if (in.size() == 0) {
        *error = Tr::tr("音檔是空的：%1").arg(source);
        return false;
    }
    QFile::remove(target);
    if (!copy) {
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
        if (cancel.load())
            return false;
        if (out.write(buffer) != buffer.size()) {
            *error = Tr::tr("無法寫入 %1：%2").arg(target, out.errorString());
            return false;
        }
    }
    if (in.error() != QFile::NoError) {
        *error = Tr::tr("無法讀取音檔：%1（%2）").arg(source, in.errorString());
        return false;
    }
    return true;
}

// Whether `path` starts with an MPEG audio layer III frame, after an ID3v2 tag
// if it has one: such files can follow each other in one join list.
bool IsMpegAudioLayer3(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    QByteArray head = file.read(10);
    if (head.size() == 10 && head.startsWith("ID3")) {
        const auto byte = [&head](int i) { return qint64(uchar(head.at(i)) & 0x7F); };
        const qint64 tagSize = 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9)) +
                               ((uchar(head.at(5)) & 0x10) ? 10 : 0);
        if (!file.seek(tagSize))
            return false;
        head = file.read(4);
    }
    if (head.size() < 4)
        return false;
    // Eleven sync bits, a known version, layer bits 01, a usable bit rate and sample rate.
    const uchar b1 = uchar(head.at(1));
    const uchar b2 = uchar(head.at(2));
    return uchar(head.at(0)) == 0xFF && (b1 & 0xE0) == 0xE0 && (b1 & 0x18) != 0x08 &&
           (b1 & 0x06) == 0x02 && (b2 & 0xF0) != 0xF0 && (b2 & 0xF0) != 0 && (b2 & 0x0C) != 0x0C;
}

bool WriteList(const QString &path, const QByteArray &data, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() &&
        file.flush())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace

StagingPipeline::StagingPipeline(const Settings &settings, const QList<Item> &items,
                                 QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    m_settings.parallel = qMax(1, m_settings.parallel);
    for (const Item &item : items) {
        Work work;
        work.item = item;
        m_work.append(work);
    }
}

StagingPipeline::~StagingPipeline()
{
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
    return m_settings.staging +
           (work.item.name.isEmpty() ? QString::number(work.item.row + 1) : work.item.name);
}

int StagingPipeline::busyCpu() const
{
    int busy = 0;
    for (const Work &work : m_work) {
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
    work.inputs = {base + ext};
    const bool isMp3 = ext == QLatin1String(".mp3");
    work.mp3 = base + QStringLiteral(".mp3");
    const QString source = work.item.file;
    const QString target = work.inputs.first();
    runThread([this, source, target,
               isMp3](QString *error) { return Stage(source, target, isMp3, m_cancelFlag, error); },
              [this, index, isMp3](bool ok, const QString &error) {
                  if (m_cancelFlag.load())
                      return settle(index, State::Cancelled);
                  if (!ok)
                      return settle(index, State::Failed, error);
                  if (isMp3)
                      startGain(index);
                  else
                      startEncode(index);
              });
}

void StagingPipeline::startJoin(int index)
{
    Work &work = m_work[index];
    work.step = Step::Encoding;
    work.mp3 = baseName(work) + QStringLiteral(".mp3");
    for (const QString &file : std::as_const(work.item.joinFiles)) {
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink())
            return settle(index, State::Failed, Tr::tr("找不到音檔：%1").arg(file));
        if (info.isSymLink() || !info.isFile())
            return settle(index, State::Failed, Tr::tr("音檔不是一般檔案：%1").arg(file));
        if (info.size() == 0)
            return settle(index, State::Failed, Tr::tr("音檔是空的：%1").arg(file));
    }
    work.inputs = work.item.joinFiles;
    convertJoinInputs(index, 0);
}

void StagingPipeline::convertJoinInputs(int index, qsizetype from)
{
    Work &work = m_work[index];
    qsizetype k = from;
    while (k < work.inputs.size() && IsMpegAudioLayer3(work.inputs.at(k)))
        ++k;
    if (k == work.inputs.size() || work.inputs.size() == 1)
        return startEncode(index);
    const QString source = work.inputs.at(k);
    const QString converted = baseName(work) + QStringLiteral("-%1.mp3").arg(k + 1);
    work.made << converted;
    runProcess(index, AudioTools::Ffmpeg(), AudioTools::EncodeArguments(source, converted),
               [this, index, k, source, converted](bool started, bool normalExit, int exitCode) {
                   if (!started)
                       return;
                   if (!normalExit || exitCode != 0 || QFileInfo(converted).size() == 0) {
                       return settle(index, State::Failed, Tr::tr("無法轉換音檔：%1").arg(source));
                   }
                   m_work[index].inputs[k] = converted;
                   convertJoinInputs(index, k + 1);
               });
}

void StagingPipeline::removeMade(Work &work)
{
    for (const QString &file : std::as_const(work.made))
        QFile::remove(file);
    work.made.clear();
}

void StagingPipeline::startRip(int index)
{
    Work &work = m_work[index];
    work.step = Step::Ripping;
    const QList<int> tracks =
        work.item.tracks.isEmpty() ? QList<int>{work.item.row + 1} : work.item.tracks;
    const QString base = baseName(work);
    work.inputs.clear();
    for (int track : tracks) {
        work.inputs << (tracks.size() == 1 ? base + QStringLiteral(".wav")
                                           : base + QStringLiteral("-%1.wav").arg(track));
    }
    work.mp3 = base + QStringLiteral(".mp3");
    const QString drive = m_settings.drive;
    const QStringList wavs = work.inputs;
    runThread(
        [this, drive, tracks, wavs](QString *error) {
            for (qsizetype i = 0; i < tracks.size(); ++i) {
                if (!RipTrackToWav(drive, tracks.at(i), wavs.at(i), &m_cancelFlag, error))
                    return false;
            }
            return true;
        },
        [this, index](bool ok, const QString &error) {
            if (m_cancelFlag.load() || !ok) {
                for (const QString &wav : std::as_const(m_work.at(index).inputs))
                    QFile::remove(wav);
            }
            if (m_cancelFlag.load())
                return settle(index, State::Cancelled);
            if (!ok)
                return settle(index, State::Failed, error);
            m_work[index].step = Step::Ripped;
            pump();
        });
}

void StagingPipeline::startEncode(int index)
{
    Work &work = m_work[index];
    work.step = Step::Encoding;
    const QString partial = m_settings.staging + QStringLiteral("~") +
                            QFileInfo(work.mp3).fileName() + QStringLiteral(".part");
    QStringList arguments = AudioTools::EncodeArguments(work.inputs.value(0), partial);
    if (work.inputs.size() > 1) {
        // The inputs go to the encoder in a list file, never on its command line.
        const std::optional<QByteArray> list = AudioTools::JoinList(work.inputs);
        const QString listFile = baseName(work) + QStringLiteral(".list");
        work.made << listFile;
        QString error;
        if (!list) {
            const QString named =
                *std::find_if(work.inputs.cbegin(), work.inputs.cend(), [](const QString &input) {
                    return input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\r'));
                });
            error = Tr::tr("檔名含有換行，無法合併：%1")
                        .arg(QString(named)
                                 .replace(QLatin1Char('\n'), QLatin1String("\\n"))
                                 .replace(QLatin1Char('\r'), QLatin1String("\\r")));
        } else if (!WriteList(listFile, *list, &error)) {
            error = Tr::tr("無法寫入 %1：%2").arg(listFile, error);
        }
        if (!error.isEmpty())
            return settle(index, State::Failed, error);
        arguments = AudioTools::JoinArguments(listFile, partial);
    }
    runProcess(index, AudioTools::Ffmpeg(), arguments,
               [this, index, partial](bool started, bool normalExit, int exitCode) {
                   Work &work = m_work[index];
                   if (!started)
                       return;
                   removeMade(work);
                   // ffmpeg can leave a partial file behind when it fails half way.
                   if (!normalExit || exitCode != 0 || QFileInfo(partial).size() == 0) {
                       QFile::remove(partial);
                       return settle(index, State::Failed,
                                     Tr::tr("無法轉換音檔：%1").arg(describe(work)));
                   }
                   QFile::remove(work.mp3);
                   if (!QFile::rename(partial, work.mp3)) {
                       return settle(index, State::Failed, Tr::tr("無法寫入 %1").arg(work.mp3));
                   }
                   if (work.item.fromCd) {
                       for (const QString &wav : std::as_const(work.inputs))
                           QFile::remove(wav); // a CD's PCM is large; the MP3 is what stays
                   }
                   startGain(index);
               });
}

void StagingPipeline::startGain(int index)
{
    Work &work = m_work[index];
    work.step = Step::Gaining;
    runProcess(index, AudioTools::Mp3Gain(), AudioTools::GainArguments(m_settings.gain, work.mp3),
               [this, index](bool started, bool normalExit, int exitCode) {
                   if (!started)
                       return;
                   if (!normalExit || exitCode != 0) {
                       return settle(index, State::Failed,
                                     Tr::tr("無法調整音量：%1").arg(describe(m_work.at(index))));
                   }
                   settle(index, State::Ready);
               });
}

void StagingPipeline::runProcess(int index, const QString &program, const QStringList &arguments,
                                 std::function<void(bool, bool, int)> done)
{
    auto *process = new QProcess(this);
    m_processes.append(process);
    ++m_active;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto finish = [this, process, index, program, done](bool started, bool normalExit,
                                                        int exitCode) {
        if (!m_processes.removeOne(process))
            return; // already reported
        process->deleteLater();
        if (m_cancelFlag.load())
            settle(index, State::Cancelled);
        else if (!started)
            settle(index, State::Failed,
                   Tr::tr("找不到工具 %1（%2）").arg(program, process->errorString()));
        else
            done(true, normalExit, exitCode);
        activityEnded();
    };
    connect(process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false, false, -1);
    });
    connect(process, &QProcess::finished, this,
            [finish](int exitCode, QProcess::ExitStatus status) {
                finish(true, status == QProcess::NormalExit, exitCode);
            });
    process->start(program, arguments);
}

void StagingPipeline::runThread(std::function<bool(QString *)> work,
                                std::function<void(bool, const QString &)> done)
{
    auto ok = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    QThread *thread = QThread::create([work, ok, error] { *ok = work(error.get()); });
    ++m_active;
    connect(thread, &QThread::finished, this, [this, thread, ok, error, done] {
        thread->deleteLater();
        done(*ok, *error);
        activityEnded();
    });
    thread->start();
}

void StagingPipeline::activityEnded()
{
    --m_active;
    pump();
    if (m_active == 0)
        Q_EMIT becameIdle();
}

void StagingPipeline::settle(int index, State state, const QString &error)
{
    Work &work = m_work[index];
    if (work.step == Step::Settled)
        return;
    work.step = Step::Settled;
    work.state = state;
    work.error = error;
    removeMade(work);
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
        const Step step = m_work.at(i).step;
        if (step == Step::NotStarted || step == Step::Ripped)
            settle(i, State::Cancelled);
    }
}

StagingPipeline::State StagingPipeline::waitFor(int index)
{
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
    if (m_active > 0)
        WaitForSignal(this, &StagingPipeline::becameIdle);
}
