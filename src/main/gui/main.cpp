#include "app/QtTranslations.h"
#include "app/TerminationSignals.h"
#include "device/PenOnUsb.h"
#include "ui/LogForm.h"
#include "ui/MainForm.h"
#include "ui/Theme.h"
#include "ui/UiScale.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>

int main(int argc, char *argv[])
{
    // A write past a file-size limit fails with its error, as on a full disk,
    // instead of ending the program mid-copy.
    std::signal(SIGXFSZ, SIG_IGN);
    // Loaded before the window exists and released after it has closed.
    const UsbLibraryScope usb;
    const auto app = UiScale::MakeApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUPO"));
    QApplication::setApplicationVersion(QStringLiteral(QUPO_VERSION));
    // The language chosen last time, before any text of the window is made.
    ApplyUiLanguage(SavedUiLanguage());
    Theme::Apply();
    // Asked to end, the window closes without a question: a running job stops
    // cleanly and the working folder is removed on the way out.
    // Caught from before the working folder exists; acted on in the event loop.
    TerminationSignals termination;
    TMainForm form;
    if (!form.startupError().isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("QUPO"), form.startupError());
        return 1;
    }
    QObject::connect(&termination, &TerminationSignals::received, &form,
                     &TMainForm::stopJobAndClose);
    TLogForm logForm;
    form.setLogForm(&logForm);
    const auto host = UiScale::ShowFitted(&form);
    return app->exec();
}
