/*
 * Carries a signal out of its handler to two readers. One byte on the socket pair wakes the
 * notifier on the event loop, which emits received(); the same byte on the Watch pipe wakes the
 * watchdog thread. The event loop answers through the `taken` pipe, and without an answer within
 * the grace time the watchdog ends the process. The descriptors are global because a signal
 * handler gets no object, so one instance works at a time.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to descriptors: the event loop reads the other end
// of the first, the watchdog thread that of the second.
int Pipe[2] = {-1, -1};
int Watch[2] = {-1, -1};
struct sigaction Previous[std::size(Handled)];

void Forward(int signalNumber)
{
    // The interrupted code may be about to test errno, which write() can change.
    const int saved = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] ssize_t written = ::write(Pipe[0], &byte, 1);
    written = ::write(Watch[1], &byte, 1);
    errno = saved;
}

// Reads one byte, going on after an interrupted call; 0 at the end or on error.
char ReadByte(int fd)
{
    char byte = 0;
    ssize_t got;
    while ((got = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    return got == 1 ? byte : 0;
}

} // namespace

struct TerminationSignals::Watchdog
{
    int graceMs = DefaultGraceMs;
    int taken[2] = {-1, -1}; // the event loop writes a byte for each signal it took
    std::mutex mutex;
    QByteArray lastWords;
    std::thread thread;

    // Each signal must be taken by the event loop within the grace time; a byte
    // 0 ends the watch.
    void run()
    {
        for (char signalNumber; (signalNumber = ReadByte(Watch[0])) != 0;) {
            pollfd wait{taken[0], POLLIN, 0};
            int ready;
            while ((ready = ::poll(&wait, 1, graceMs)) < 0 && errno == EINTR) {
            }
            // One answer is consumed for each signal, so the next signal has to earn its own.
            if (ready > 0) {
                ReadByte(taken[0]);
                continue;
            }
            forcedEnd(signalNumber);
        }
    }

    [[noreturn]] void forcedEnd(int signalNumber)
    {
        QByteArray words;
        {
            // Copied under the lock because setLastWords() may run on another thread; the slow
            // write happens after the lock is released.
            const std::lock_guard lock(mutex);
            words = lastWords;
        }
        words.replace("%1", QByteArray::number(signalNumber));
        if (!words.isEmpty()) {
            words += '\n';
            [[maybe_unused]] const ssize_t written =
                ::write(STDERR_FILENO, words.constData(), size_t(words.size()));
        }
        ::_exit(1);
    }
};

TerminationSignals::TerminationSignals(QObject *parent, int graceMs)
    : QObject(parent)
{
    // A descriptor already open means another instance is active. This one then stays inert:
    // m_notifier and m_watchdog remain null, which the destructor and setLastWords() test.
    if (Pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pipe) != 0)
        return;
    auto watchdog = std::make_unique<Watchdog>();
    watchdog->graceMs = graceMs;
    if (::pipe2(Watch, O_CLOEXEC) != 0 || ::pipe2(watchdog->taken, O_CLOEXEC) != 0) {
        for (int fd : {Pipe[0], Pipe[1], Watch[0], Watch[1], watchdog->taken[0]})
            if (fd >= 0)
                ::close(fd);
        Pipe[0] = Pipe[1] = Watch[0] = Watch[1] = -1;
        return;
    }
    ::fcntl(Pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(Watch[1], F_SETFL, O_NONBLOCK);
    ::fcntl(watchdog->taken[1], F_SETFL, O_NONBLOCK);
    m_watchdog = std::move(watchdog);
    // Started only after the move, since the thread reaches its watchdog through m_watchdog.
    m_watchdog->thread = std::thread([this] { m_watchdog->run(); });
    m_notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(Pipe[1], &byte, 1) == 1) {
            m_last = byte;
            // Answered before received() is emitted, so the grace time measures how long the loop
            // takes to notice the signal, not how long the slots work.
            [[maybe_unused]] const ssize_t written = ::write(m_watchdog->taken[1], &byte, 1);
            Q_EMIT received(byte);
        }
    });
    struct sigaction action = {};
    action.sa_handler = Forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when both readers are ready for the handler's bytes.
    for (size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &action, &Previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The old handlers return first, so Forward() is not called for a new signal once the
    // descriptors close.
    for (size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &Previous[i], nullptr);
    delete m_notifier;
    const char stop = 0;
    while (::write(Watch[1], &stop, 1) < 0 && errno == EINTR) {
    }
    // The thread still reads Watch[0] and taken[0]; they may be closed only after it has ended.
    m_watchdog->thread.join();
    for (int fd :
         {Pipe[0], Pipe[1], Watch[0], Watch[1], m_watchdog->taken[0], m_watchdog->taken[1]})
        ::close(fd);
    Pipe[0] = Pipe[1] = Watch[0] = Watch[1] = -1;
}

void TerminationSignals::setLastWords(const QString &text)
{
    if (!m_watchdog)
        return;
    const std::lock_guard lock(m_watchdog->mutex);
    m_watchdog->lastWords = text.toUtf8();
}
