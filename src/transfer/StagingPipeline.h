#pragma once

#include "transfer/AudioFormat.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

// Prepares the staged MP3 of each transferred row ahead of the copies: files are
// copied into the staging folder and encoded unless they are MP3 as a pen wants
// it already, CD tracks are ripped (one rip at a time) and encoded, and every MP3
// gets its loudness adjustment: the steps measured while encoding, or the loudness
// tool's own analysis where there is no measurement. Up to `parallel` rows are
// encoded or adjusted at once, so the work of upcoming rows overlaps the copies of
// the current one. Tools run as asynchronous processes and ripping, file copies
// and format probes on worker threads; the owner waits for one row at a time on a
// local event loop.
class StagingPipeline : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        int row = 0; // grid row; the staged name is row + 1 unless `name` is set
        bool fromCd = false;
        QString file; // file rows: the source file, taken as it is when it is an MP3
        // CD rows: the disc's tracks ripped and joined in this order.
        QList<int> tracks;
        // Files joined in this order and always encoded (instead of `file`).
        QStringList joinFiles;
        QString name; // the staged MP3's base name
    };
    struct Settings
    {
        QString staging; // ends in "/"
        QString drive;   // CD rows
        QString gain;    // the page's gain text
        int parallel = 1;
    };
    enum class State
    {
        Waiting,
        Ready,
        Failed,
        Cancelled,
    };

    StagingPipeline(const Settings &settings, const QList<Item> &items, QObject *parent = nullptr);
    ~StagingPipeline() override;

    void start();
    // Stops every running tool and rip at once; unsettled items become Cancelled.
    void cancel();
    // Waits until item `index` has settled and returns its state.
    State waitFor(int index);
    State state(int index) const { return m_work.at(index).state; }
    QString stagedMp3(int index) const { return m_work.at(index).mp3; }
    QString error(int index) const { return m_work.at(index).error; }
    // Why a Ready item's MP3 is not quite what was asked (too short for a loudness
    // adjustment, so left as encoded); empty for most.
    QString note(int index) const { return m_work.at(index).note; }
    // How much of the item the encoder has done, 0 to 1 (0 while its length is unknown).
    double encoded(int index) const { return m_work.at(index).encoded; }
    // Cancels and waits until no tool or thread is running any more.
    void shutdown();

Q_SIGNALS:
    void itemSettled(int index);
    void becameIdle();
    // encoded(index) has grown by at least a percent.
    void encodeProgressed(int index);

private:
    enum class Step
    {
        NotStarted,
        Staging,
        Ripping,
        Ripped,
        Encoding,
        Gaining,  // the loudness tool's analysis and adjustment
        Applying, // only the adjustment by measured steps: no work to speak of
        Settled,
    };
    struct Work
    {
        Item item;
        Step step = Step::NotStarted;
        State state = State::Waiting;
        QStringList inputs; // what the encoder reads, in order
        // A join's inputs in runs of one format, each decoded by one decoder in
        // turn into the pipe the encoder reads (see AudioTools::JoinRuns).
        QList<QStringList> runs;
        QStringList made;           // files made on the way to the MP3 (join lists, the pipe)
        int feed = -1;              // our end of the pipe: the encoder reads on until it is closed
        int joins = 0;              // joins started, so that an earlier one's decoder is told apart
        QPointer<QProcess> decoder; // the decoder writing into the pipe now
        AudioFormat format;         // of the inputs together
        QString mp3;                // the staged MP3
        bool measure = true;
        QByteArray log; // the encoder's lines about the measurement
        double encodedSeconds = 0;
        double encoded = 0;
        QByteArray toolOutput; // what the loudness tool or a join's converter printed
        bool diskFull = false; // the encoder said the staging folder is full
        QString error;
        QString note;
    };

    void pump();
    void startStaging(int index);
    void startJoin(int index);
    // Writes a list per run and makes the pipe that the decoders write into.
    bool prepareFeed(Work &work, const QString &pcm, QString *error);
    // Decodes run `run` of join `join` into the pipe, then the next; after the last
    // the pipe is closed, so the encoder ends with the last sample.
    void feedRun(int index, int join, qsizetype run);
    // Stops the decoder still writing, if any, and closes our end of the pipe.
    void stopFeed(Work &work);
    void removeMade(Work &work);
    void startRip(int index);
    void startEncode(int index);
    void startGain(int index);
    void startApply(int index, int steps);
    void encoderLine(int index, const QByteArray &line, bool fromErrorChannel);
    // Keeps a tool's lines in the item's toolOutput, up to a bound.
    std::function<void(const QByteArray &, bool)> keepOutput(int index);
    // Why item `index` failed: a full working folder when the tool said so,
    // else `otherwise`.
    QString failure(int index, const QString &otherwise) const;
    void settle(int index, State state, const QString &error = {});
    // `line` gets each line of the tool's output (standard error marked); `done`
    // runs when a started tool has ended (not when it was cancelled).
    QProcess *runProcess(int index, const QString &program, const QStringList &arguments,
                         std::function<void(const QByteArray &line, bool fromErrorChannel)> line,
                         std::function<void(bool normalExit, int exitCode)> done);
    void runThread(std::function<bool(QString *error)> work,
                   std::function<void(bool ok, const QString &error)> done);
    // After a worker thread: settles the item when it was cancelled or failed.
    bool settledAfterThread(int index, bool ok, const QString &error);
    void activityEnded();
    QString describe(const Work &work) const;
    QString baseName(const Work &work) const;
    int busyCpu() const;
    bool busyCd() const;
    int rippedWaiting() const;

    Settings m_settings;
    QList<Work> m_work;
    std::atomic_bool m_cancelFlag{false};
    bool m_cancelled = false;
    int m_active = 0; // running processes and threads
    QList<QProcess *> m_processes;
};

// Why the source file `source` is not there to be read.
QString MissingSourceMessage(const QString &source);
