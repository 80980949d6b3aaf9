#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct VersionState;
class HttpClient;
class Interaction;

// Whether a downloaded image may go onto a pen: it arrived whole (the download
// reported success), is not empty, and has the announced size when there was one
// (`announced` 0 or less: none).
bool IsCompleteImage(const QString &path, qint64 announced);

// The pens whose firmware version, read as a whole number, differs from
// `latest`. Versions are read by `readVersion` from each root.
QStringList PensNeedingFirmware(const QStringList &roots, const QString &latest,
                                const std::function<QString(const QString &)> &readVersion);

// The download button of the settings page: asks about the charge, downloads
// the announced firmware image under the cancellable dialog, waits for a pen and
// writes FWUPDATE.bin onto each pen found at that moment whose version differs.
// The closing instructions name the pens that received the image and appear only
// when one did.
class FirmwareUpdate : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        NoAddress,    // "點讀筆暫時無法下載"
        NotConfirmed, // the charge question was not answered yes
        DownloadFailed,
        NoPen,    // the pen wait was cancelled; the image is deleted
        UpToDate, // every pen already has the announced version
        Updated,  // at least one pen received the image
        Failed,   // no pen received it
    };

    FirmwareUpdate(const VersionState &versions, Interaction &interaction, HttpClient &http,
                   QObject *parent = nullptr);

    // Pen discovery: the roots of the attached pens. Required.
    std::function<QStringList()> findPens;

    Outcome run();
    QStringList updatedPens() const { return m_updated; }
    // Pens that needed the image and did not receive it.
    QStringList failedPens() const { return m_failed; }
    QString message() const { return m_message; }

    static QString ImageName() { return QStringLiteral("FWUPDATE.bin"); }

Q_SIGNALS:
    // The update is over (written or not) after the download: show the home page.
    // Not after the pen question was cancelled.
    void showHomePage();

private:
    Outcome install(const QString &image);
    Outcome inform(Outcome outcome, const QString &message);

    const VersionState &m_versions;
    Interaction &m_interaction;
    HttpClient &m_http;
    QStringList m_updated;
    QStringList m_failed;
    QString m_message;
};
