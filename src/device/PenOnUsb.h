#pragma once

#include <QtGlobal>

#include <functional>

// The pen on the USB bus. libusb is loaded at run time, so the application still
// starts (and finds no pen) on a machine without it.

inline constexpr quint16 PenVendorId = 0x0C45;
inline constexpr quint16 PenProductIds[] = {0xFF01, 0x3201};

// Answers whether a device with this vendor and product identifier is on the bus.
// An empty probe stands for a USB library that could not be loaded.
using UsbProbe = std::function<bool(quint16 vendor, quint16 product)>;

// Loads libusb and initialises its default context. Call once at program start;
// returns whether the library is usable.
bool StartUsbLibrary();
// Releases the default context and unloads the library. Call once at the end.
void EndUsbLibrary();

// The probe backed by the loaded library; empty when it is not loaded.
UsbProbe LibUsbProbe();

// Tries the pen's identifiers in order and logs why nothing was found.
bool PenOnUsb(const UsbProbe &probe);
// The same with the loaded library.
bool PenOnUsb();

// Starts the library for the lifetime of a scope (main() of each executable).
class UsbLibraryScope
{
public:
    UsbLibraryScope() { StartUsbLibrary(); }
    ~UsbLibraryScope() { EndUsbLibrary(); }
    UsbLibraryScope(const UsbLibraryScope &) = delete;
    UsbLibraryScope &operator=(const UsbLibraryScope &) = delete;
};
