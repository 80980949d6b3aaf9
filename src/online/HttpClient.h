#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

#include <functional>
#include <memory>

class Interaction;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// The running or last download: status, abort flag, size and progress.
struct DownloadState
{
    QString HttpStatus;
    bool HttpAbort = false;
    qint32 HttpTotalSize = 0;
    qint32 HttpProgress = 0;
    bool HttpDone = false;
};

// A text fetch: the body of the server's 2xx answer and its status; an empty
// body for another status, and status 0 too when no answer came.
struct TextAnswer
{
    QString body;
    int status = 0;
};

// No file the application fetches comes near this.
inline constexpr qint64 MaxDownloadBytes = qint64(2) << 30;

struct DownloadResult
{
    QString path;           // the local file; empty unless the whole file arrived with status 200
    QString error;          // "ABORT", the response's status text, or the failure's message
    qint32 totalSize = 0;   // the size the server announced; 0 when unknown
    bool cancelled = false; // stopped by a cancel; the error then reads "ABORT"
    // Why the client gave the download up itself: too large or too slow. Empty
    // for a failure of the network or the server, and for a cancel.
    QString givenUp = {};
};

// Percent of a body received, rounded to the nearest whole number with ties to
// the even neighbour; 0 when the size is unknown.
int DownloadPercent(qint64 received, qint64 total);

// The local file name of a download: the address path's last segment. Empty
// when that segment is empty, ".", ".." or holds a separator, so that nothing
// named by the server can land outside the download folder.
QString DownloadFileName(const QUrl &url);

// The one HTTP client of the application, on Qt Network. Certificates are
// always verified (TLS 1.2 or newer, plus the CA file setting); a transfer that
// stalls longer than the stall setting fails, a download that stays under the
// rate floor fails, and a text fetch is also bounded in size and overall time.
// A download goes to its file as it arrives, through a buffer of fixed size. Waiting runs a local
// event loop, so the window stays live; a wait that ends before its reply (the application quits)
// cancels it.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    // `downloadFolder` ends in "/". `interaction` shows the dialog's progress bar
    // and delivers the job's cancel and the download dialog's cancel; it may be null.
    HttpClient(const QString &downloadFolder, Interaction *interaction, QObject *parent = nullptr);
    ~HttpClient() override;

    // Fetches a small text. Returns the body of a 2xx answer; the empty text for
    // any other status, a request error or a body over 1 MiB, which is written to
    // the diagnostic log.
    QString HttpGet(const QString &address);
    // The same with the answer's status, for callers that name an error status.
    TextAnswer fetchText(const QString &address);
    // The same without waiting: `done` runs with the body once it is in, unless
    // `context` is gone by then.
    void HttpGetAsync(const QString &address, QObject *context,
                      std::function<void(const QString &body)> done);

    // Fetches a file into the download folder, keeping download() up to date.
    // Only one download runs at a time. A file announced or arriving larger than
    // `maxBytes` is stopped and removed.
    DownloadResult DownloadFile(const QString &address, qint64 maxBytes = MaxDownloadBytes);
    const DownloadState &download() const { return m_download; }

public Q_SLOTS:
    // Stops the running download; it ends as cancelled.
    void cancelDownload();
    // Stops the download and every fetch still running (the window closes).
    void cancelAll();
    // Stops as cancelAll does and refuses every later request: the running job
    // was asked to stop and must not start another download on its way out.
    void stopAll();

private:
    QNetworkRequest makeRequest(const QUrl &url);
    // Waits on a local event loop until `reply` has finished. False when the
    // wait ended first and the reply was cut off.
    bool wait(QNetworkReply *reply);
    // Collects the body into `body` as it arrives, within the bounds of a text.
    QNetworkReply *startTextFetch(const QString &address, const std::shared_ptr<QByteArray> &body);
    // Fetches the body of `url` into the open `file`, ending it when it grows
    // beyond `maxBytes` with the reason `tooLarge`, or when it is too slow.
    DownloadResult receive(const QUrl &url, QFile &file, qint64 maxBytes, const QString &tooLarge);
    // Why a download from `url` was given up as too slow, naming the server.
    static QString tooSlowText(const QUrl &url);
    // The download's state and result once `reply` has ended; `givenUp` is why
    // the client ended it itself, empty when it did not.
    DownloadResult finish(QNetworkReply *reply, QFile &file, bool writeFailed,
                          const QString &tooLarge, const QString &givenUp);

    DownloadState m_download;
    QString m_downloadFolder;
    QPointer<Interaction> m_interaction;
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_running;
    bool m_downloading = false;
    bool m_stopped = false;
    // The trusted authorities, rebuilt only when the CA file setting changes.
    QString m_caFile;
    QList<QSslCertificate> m_authorities;
};
