/*
 * Works out a scale from the screen's available area and applies it in one of two ways: above 1
 * through Qt's scale variable while the application object is built, below 1 through a host
 * window. MakeApplication() comes first, since ShowFitted() needs a running application; it
 * measures the screen again, by then in scaled logical pixels.
 */
#include "ui/UiScale.h"

#include "ui/ScaledWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace UiScale {

namespace {
constexpr double Step = 0.125;
constexpr double Smallest = 0.5;
constexpr double GrowthShare = 0.9;
constexpr char FactorVariable[] = "QT_SCALE_FACTOR";

// The primary screen's available area, read through a short-lived application
// object: Qt takes its scale factor only when the application starts.
QSize ProbeAvailableArea(int argc, char **argv)
{
    // Qt removes the arguments it handles from the list it is given, so the probe gets a copy and
    // the real application still sees them all.
    std::vector<char *> args(argv, argv + argc);
    args.push_back(nullptr);
    int count = argc;
    const QGuiApplication probe(count, args.data());
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}
} // namespace

double FitScale(const QSize &available)
{
    if (available.isEmpty())
        return 1.0;
    const double width = double(available.width()) / DesignSize.width();
    const double height = double(available.height() - FrameReserve) / DesignSize.height();
    // For 1920 × 1040 the height allows 1000 / 770 = 1.29, the nine-tenths rule cuts that to 1.21,
    // and rounding down gives 1.125. For 1366 × 728 the height gives 0.89, rounded down to 0.875.
    double fit = std::min(width, height);
    if (fit > 1.0)
        fit = std::max(1.0, std::min(fit, GrowthShare * available.height() / DesignSize.height()));
    return std::max(Smallest, std::floor(fit / Step) * Step);
}

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv)
{
    if (qEnvironmentVariableIsSet(FactorVariable))
        return std::make_unique<QApplication>(argc, argv);
    const double factor = FitScale(ProbeAvailableArea(argc, argv));
    if (factor <= 1.0)
        return std::make_unique<QApplication>(argc, argv);
    // Qt reads the variable while the application is constructed, so it can be removed right
    // after.
    qputenv(FactorVariable, QByteArray::number(factor));
    auto app = std::make_unique<QApplication>(argc, argv);
    qunsetenv(FactorVariable);
    return app;
}

std::unique_ptr<QWidget> ShowFitted(QWidget *window)
{
    const QScreen *screen = window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const double scale = FitScale(available.size());
    std::unique_ptr<QWidget> host;
    QWidget *shown = window;
    if (scale < 1.0) {
        host = std::make_unique<ScaledWindow>(window, scale);
        shown = host.get();
    }
    if (!available.isEmpty()) {
        const QSize frame = shown->size() + QSize(0, FrameReserve);
        shown->move(available.x() + std::max(0, (available.width() - frame.width()) / 2),
                    available.y() + std::max(0, (available.height() - frame.height()) / 2));
    }
    // Without a host both calls reach the same widget, and the second changes nothing.
    window->show();
    shown->show();
    return host;
}

} // namespace UiScale
