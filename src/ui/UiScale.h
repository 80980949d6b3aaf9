#pragma once

#include <QSize>

#include <memory>

class QApplication;
class QWidget;

// The window is laid out at a design size of 1024 × 770 and every position keeps
// its design value. On large screens Qt's global scale factor makes everything
// bigger; on small ones the window is drawn smaller through a ScaledWindow, as
// Qt's factor cannot go below 1. Text and SVG art stay sharp either way.
namespace UiScale {

inline constexpr QSize DesignSize(1024, 770);
// Room left for the title bar and frame the window system adds around the window.
inline constexpr int FrameReserve = 40;

// The factor for a screen area of `available` logical pixels: the largest step of
// 1/8 at which the window and its frame fit; it grows above 1 only while the
// window takes at most nine tenths of the height.
double FitScale(const QSize &available);

// Builds the application object, grown by Qt's factor when the primary screen
// has room. A QT_SCALE_FACTOR set by the user is kept; ours is not passed on
// to the programs we start.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv);

// Shows `window` centred in the available area of its screen: as it is when it
// fits, else drawn smaller inside a new host window, which is returned (the
// caller keeps it for as long as `window` lives).
std::unique_ptr<QWidget> ShowFitted(QWidget *window);

} // namespace UiScale
