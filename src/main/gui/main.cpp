#include "device/PenOnUsb.h"
#include "ui/LogForm.h"
#include "ui/MainForm.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    // Loaded before the window exists and released after it has closed.
    const UsbLibraryScope usb;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUPO"));
    QApplication::setApplicationVersion(QStringLiteral(QUPO_VERSION));
    Theme::Apply();
    TMainForm form;
    if (!form.startupError().isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("QUPO"), form.startupError());
        return 1;
    }
    TLogForm logForm;
    form.setLogForm(&logForm);
    form.show();
    return app.exec();
}
