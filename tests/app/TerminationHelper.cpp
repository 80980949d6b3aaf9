// A program that takes termination signals the way qupo-cli does, for
// TestTerminationSignals. "loop FIFO GRACE": says "ready" from its running event
// loop and ends with 0 once a signal came. "blocked FIFO GRACE": says "ready",
// then its main thread opens FIFO for reading, which waits for a writer that
// never comes, so the event loop never runs.
#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <cstdio>
#include <fcntl.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    TerminationSignals termination(nullptr, args.value(3).toInt());
    termination.setLastWords(QStringLiteral("helper: ended by signal %1"));
    QObject::connect(&termination, &TerminationSignals::received, &app, [](int signalNumber) {
        std::printf("received %d\n", signalNumber);
        QCoreApplication::exit(0);
    });
    const auto ready = [] {
        std::printf("ready\n");
        std::fflush(stdout);
    };
    if (args.value(1) == QLatin1String("blocked")) {
        ready();
        const int fd = ::open(QFile::encodeName(args.value(2)).constData(), O_RDONLY);
        std::printf("opened %d\n", fd);
        return 2;
    }
    QMetaObject::invokeMethod(&app, ready, Qt::QueuedConnection);
    return app.exec();
}
