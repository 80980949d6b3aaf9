/*
 * Binds five libusb functions at run time and uses them to look for the pen's identifiers on the
 * bus. StartUsbLibrary fills the shared g_usb, DeviceOnBus calls through it and EndUsbLibrary
 * empties it, so a probe taken from LibUsbProbe must not be called after the library has ended.
 * PenOnUsb works on whatever probe it is given, so a caller can put its own in place of libusb.
 */
#include "device/PenOnUsb.h"

#include "app/DebugLog.h"

#include <libusb.h>

#include <dlfcn.h>

namespace {

#ifdef Q_OS_MACOS
constexpr const char *LibraryName = "libusb-1.0.0.dylib";
#else
constexpr const char *LibraryName = "libusb-1.0.so.0";
#endif

struct LibUsb
{
    void *handle = nullptr;
    int (*init)(libusb_context **) = nullptr;
    void (*exit)(libusb_context *) = nullptr;
    ssize_t (*getDeviceList)(libusb_context *, libusb_device ***) = nullptr;
    void (*freeDeviceList)(libusb_device **, int) = nullptr;
    int (*getDeviceDescriptor)(libusb_device *, libusb_device_descriptor *) = nullptr;
};

// A non-null handle means that the five pointers are resolved and the default context exists; the
// functions below test nothing else.
LibUsb g_usb;

template <typename F> bool Resolve(void *handle, const char *name, F &function)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

// Reads the descriptors of the devices on the bus. Opening a device would need
// write access to its node, which a normal user lacks, so nothing is opened.
bool DeviceOnBus(quint16 vendor, quint16 product)
{
    libusb_device **list = nullptr;
    const ssize_t count = g_usb.getDeviceList(nullptr, &list);
    if (count < 0)
        return false;
    bool found = false;
    for (ssize_t i = 0; i < count && !found; ++i) {
        libusb_device_descriptor descriptor{};
        // A device whose descriptor cannot be read is passed over, not treated as the end of the
        // search.
        if (g_usb.getDeviceDescriptor(list[i], &descriptor) == 0)
            found = descriptor.idVendor == vendor && descriptor.idProduct == product;
    }
    // The 1 also drops the reference the list holds on each device, so the entries must not be
    // used after this.
    g_usb.freeDeviceList(list, 1);
    return found;
}

} // namespace

bool StartUsbLibrary()
{
    if (g_usb.handle)
        return true;
    void *handle = dlopen(LibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return false;
    // Filled aside and copied to g_usb only after every step succeeded, so a failure leaves g_usb
    // empty and a later call can try again.
    LibUsb usb;
    usb.handle = handle;
    if (!Resolve(handle, "libusb_init", usb.init) || !Resolve(handle, "libusb_exit", usb.exit) ||
        !Resolve(handle, "libusb_get_device_list", usb.getDeviceList) ||
        !Resolve(handle, "libusb_free_device_list", usb.freeDeviceList) ||
        !Resolve(handle, "libusb_get_device_descriptor", usb.getDeviceDescriptor)) {
        dlclose(handle);
        return false;
    }
    // Without a default context the list call has nothing to work on, so a failed
    // initialisation counts as a missing library.
    if (usb.init(nullptr) != 0) {
        dlclose(handle);
        return false;
    }
    g_usb = usb;
    return true;
}

void EndUsbLibrary()
{
    if (!g_usb.handle)
        return;
    // The context must go while the library's code is still loaded. The reset below turns a second
    // call into a no-op and lets StartUsbLibrary load afresh.
    g_usb.exit(nullptr);
    dlclose(g_usb.handle);
    g_usb = LibUsb{};
}

UsbProbe LibUsbProbe()
{
    if (!g_usb.handle)
        return {};
    return DeviceOnBus;
}

bool PenOnUsb(const UsbProbe &probe)
{
    if (!probe) {
        WriteDebugLog(QStringLiteral("libUsbHandle = 0"));
        return false;
    }
    for (const quint16 product : PenProductIds) {
        if (probe(PenVendorId, product))
            return true;
    }
    WriteDebugLog(QStringLiteral("None of the vid/pid pairs found."));
    return false;
}

bool PenOnUsb()
{
    return PenOnUsb(LibUsbProbe());
}
