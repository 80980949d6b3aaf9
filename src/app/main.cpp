#include "MainForm.h"
#include "PenOnUsb.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Loaded before the window exists and released after it has closed.
    const UsbLibraryScope usb;
    QApplication app(argc, argv);
    TMainForm form;
    form.show();
    return app.exec();
}
