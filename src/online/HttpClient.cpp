#include "online/HttpClient.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/LocalWait.h"
#include "online/OnlineSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <limits>

namespace {

DownloadResult CancelledDownload()
{
    DownloadResult result;
    result.error = QStringLiteral("ABORT");
    result.cancelled = true;
    return result;
}

// A manifest or a list is a few kilobytes; anything near this is not one.
constexpr qint64 MaxTextBytes = 1024 * 1024;

// What a download holds in memory at most: Qt's read buffer, which holds the
// connection back while it is full, and the block moved from it to the file.
constexpr qint64 DownloadBufferBytes = 1024 * 1024;
constexpr qint64 DownloadBlockBytes = 256 * 1024;

// Why the client itself ended a reply (cancel, size or time bound); empty when
// it ran its course.
constexpr char EndReason[] = "qupoEndReason";

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(HttpClient)
};

// Aborts a running reply and records why, so that it never counts as an answer.
void EndReply(QNetworkReply *reply, const QString &reason)
{
    if (reply->isFinished())
        return;
    reply->setProperty(EndReason, reason);
    reply->abort();
}

QString EndReasonOf(QNetworkReply *reply)
{
    return reply->property(EndReason).toString();
}

// True when the server answered with a status, even an error status: then the
// body is the answer. False for failures below HTTP (connection, TLS, time-out,
// a connection dropped before the body was complete) and for replies the client
// ended itself.
bool IsAnswer(QNetworkReply *reply)
{
    if (!reply->isFinished() || !EndReasonOf(reply).isEmpty())
        return false;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return true;
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    // Qt maps HTTP 4xx to the content errors (201..299) and 5xx to 401..499.
    return (error >= 201 && error <= 299) || (error >= 401 && error <= 499);
}

QString FailureText(QNetworkReply *reply, bool userCancelled)
{
    const QString reason = EndReasonOf(reply);
    if (!reason.isEmpty())
        return reason;
    const QNetworkReply::NetworkError error = reply->error();
    if (!userCancelled &&
        (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)) {
        // Qt reports the transfer time-out as a cancel; say what really happened.
        return Text::tr("No data received for %1 seconds").arg(OnlineSettings::StallSeconds());
    }
    return reply->errorString();
}

QString DecodeBody(QNetworkReply *reply, const QByteArray &body)
{
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    QByteArray charset;
    for (const QString &part : contentType.split(QLatin1Char(';'))) {
        const QString item = part.trimmed();
        if (item.startsWith(QLatin1String("charset="), Qt::CaseInsensitive))
            charset = item.mid(8).remove(QLatin1Char('"')).toLatin1();
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

QString TooLargeText()
{
    return Text::tr("The answer is larger than %1 bytes").arg(MaxTextBytes);
}

// The result of a text fetch: the body of a 2xx answer, else a logged error. The
// body of an error status (a server's error page) is never taken for content.
TextAnswer TextResult(QNetworkReply *reply, QByteArray &body)
{
    if (!IsAnswer(reply)) {
        WriteDebugLog(QStringLiteral("HttpGet Error: ") + FailureText(reply, false));
        return {};
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        WriteDebugLog(
            QStringLiteral("HttpGet Error: the server answered %1 %2")
                .arg(status)
                .arg(QString::fromUtf8(
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())));
        return {{}, status};
    }
    body += reply->readAll();
    if (body.size() > MaxTextBytes) {
        WriteDebugLog(QStringLiteral("HttpGet Error: ") + TooLargeText());
        return {};
    }
    return {DecodeBody(reply, body), status};
}

// Why an address is not fetched at all: no server is set, or it is not HTTPS.
// Empty when it may be fetched.
QString RefusalOf(const QString &address)
{
    if (address.isEmpty())
        return Text::tr("No update server is set");
    // Everything the application fetches comes from its update server over TLS.
    if (QUrl(address).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return Text::tr("refused: \"%1\" is not an https address").arg(address);
    return {};
}

} // namespace

int DownloadPercent(qint64 received, qint64 total)
{
    if (total <= 0 || received <= 0)
        return 0;
    if (received >= total)
        return 100;
    const qint64 scaled = received * 100;
    qint64 percent = scaled / total;
    const qint64 twice = (scaled % total) * 2;
    if (twice > total || (twice == total && percent % 2 == 1))
        ++percent;
    return int(percent);
}

QString DownloadFileName(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    const QString segment =
        QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toLatin1());
    // Control characters make names that lists and terminals show wrongly.
    const bool control = std::any_of(segment.cbegin(), segment.cend(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..") ||
        segment.contains(QLatin1Char('/')) || segment.contains(QLatin1Char('\\')) || control) {
        return {};
    }
    return segment;
}

HttpClient::HttpClient(const QString &downloadFolder, Interaction *interaction, QObject *parent)
    : QObject(parent)
    , m_downloadFolder(downloadFolder)
    , m_interaction(interaction)
    , m_manager(new QNetworkAccessManager(this))
{
    if (interaction) {
        connect(interaction, &Interaction::cancelled, this, &HttpClient::cancelDownload);
        connect(interaction, &Interaction::downloadCancelPressed, this,
                &HttpClient::cancelDownload);
    }
}

HttpClient::~HttpClient() = default;

QNetworkRequest HttpClient::makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caFile = OnlineSettings::CaFile();
    if (caFile != m_caFile) {
        m_caFile = caFile;
        m_authorities.clear();
        if (!caFile.isEmpty()) {
            const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
            if (extra.isEmpty())
                WriteDebugLog(QStringLiteral("CA file not readable: ") + caFile);
            else
                m_authorities = QSslConfiguration::systemCaCertificates() + extra;
        }
    }
    // An extra authority is added to the system's, never in place of verification.
    if (!m_authorities.isEmpty())
        ssl.setCaCertificates(m_authorities);
    request.setSslConfiguration(ssl);
    request.setTransferTimeout(OnlineSettings::StallSeconds() * 1000);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Bodies come as the server stores them: Qt inflates a compressed answer it
    // asked for ahead of our size bounds, so a small bomb would fill memory.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

bool HttpClient::wait(QNetworkReply *reply)
{
    WaitForSignal(reply, &QNetworkReply::finished, [reply] { return reply->isFinished(); });
    // The wait also ends when the application quits: a reply still running then
    // is cut off, never taken for an answer.
    if (reply->isFinished())
        return true;
    EndReply(reply, Text::tr("Cancelled"));
    return false;
}

QNetworkReply *HttpClient::startTextFetch(const QString &address,
                                          const std::shared_ptr<QByteArray> &body)
{
    QNetworkReply *reply = m_manager->get(makeRequest(QUrl(address)));
    // Counted as the bytes arrive: progress signals come at most every so often,
    // and a fast server would have delivered the whole body before the next one.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxTextBytes)
            EndReply(reply, TooLargeText());
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        *body += reply->readAll();
        if (body->size() > MaxTextBytes) {
            body->clear();
            EndReply(reply, TooLargeText());
        }
    });
    // The stall timer alone lets a server that sends a byte now and then go on for ever.
    const int seconds = OnlineSettings::FetchSeconds();
    QTimer::singleShot(seconds * 1000, reply, [reply, seconds] {
        EndReply(reply, Text::tr("No complete answer within %1 seconds").arg(seconds));
    });
    return reply;
}

TextAnswer HttpClient::fetchText(const QString &address)
{
    if (m_stopped)
        return {};
    if (const QString refusal = RefusalOf(address); !refusal.isEmpty()) {
        WriteDebugLog(QStringLiteral("HttpGet Error: ") + refusal);
        return {};
    }
    const auto body = std::make_shared<QByteArray>();
    QNetworkReply *reply = startTextFetch(address, body);
    wait(reply);
    const TextAnswer answer = TextResult(reply, *body);
    reply->deleteLater();
    return answer;
}

QString HttpClient::HttpGet(const QString &address)
{
    return fetchText(address).body;
}

void HttpClient::HttpGetAsync(const QString &address, QObject *context,
                              std::function<void(const QString &)> done)
{
    if (const QString refusal = RefusalOf(address); !refusal.isEmpty()) {
        WriteDebugLog(QStringLiteral("HttpGet Error: ") + refusal);
        QTimer::singleShot(0, context, [done = std::move(done)] { done({}); });
        return;
    }
    const auto body = std::make_shared<QByteArray>();
    QNetworkReply *reply = startTextFetch(address, body);
    connect(reply, &QNetworkReply::finished, context,
            [reply, body, done = std::move(done)] { done(TextResult(reply, *body).body); });
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void HttpClient::cancelDownload()
{
    if (!m_downloading)
        return;
    m_download.HttpAbort = true;
    if (m_running)
        m_running->abort();
}

void HttpClient::cancelAll()
{
    cancelDownload();
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>())
        EndReply(reply, Text::tr("Cancelled"));
}

void HttpClient::stopAll()
{
    m_stopped = true;
    cancelAll();
}

DownloadResult HttpClient::DownloadFile(const QString &address, qint64 maxBytes)
{
    if (m_downloading)
        return {{}, tr("another download is running")};
    if (m_stopped)
        return CancelledDownload();
    m_downloading = true;
    const auto idle = qScopeGuard([this] {
        m_downloading = false;
        m_running = nullptr;
    });

    m_download = {};

    if (const QString refusal = RefusalOf(address); !refusal.isEmpty()) {
        WriteDebugLog(refusal);
        return {{}, refusal};
    }
    const QUrl url(address);
    const QString name = DownloadFileName(url);
    if (name.isEmpty()) {
        const QString error =
            tr("refused download: the address \"%1\" does not end in a usable file name")
                .arg(address);
        WriteDebugLog(error);
        return {{}, error};
    }

    // Probe first: an unreachable server fails here without a GET.
    QNetworkReply *probe = m_manager->head(makeRequest(url));
    m_running = probe;
    if (!wait(probe))
        m_download.HttpAbort = true;
    const bool probeFailed = !IsAnswer(probe);
    const QString probeError = FailureText(probe, m_download.HttpAbort).toLower();
    const qint64 announced = probe->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    probe->deleteLater();
    const QString tooLarge = tr("%1 is larger than %2 bytes").arg(name).arg(maxBytes);

    const QString localPath = m_downloadFolder + name;
    QFile file(localPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {{}, file.errorString().toLower()};
    if (m_download.HttpAbort)
        return CancelledDownload();
    if (probeFailed)
        return {{}, probeError};
    if (announced > maxBytes) {
        file.remove();
        WriteDebugLog(tooLarge);
        return {{}, tooLarge.toLower(), 0, false, tooLarge};
    }
    return receive(url, file, maxBytes, tooLarge);
}

QString HttpClient::tooSlowText(const QUrl &url)
{
    const QString server = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                        QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                               .toString();
    return tr("%1 is too slow: less than %2 bytes a second for %3 seconds")
        .arg(server)
        .arg(OnlineSettings::SlowRate())
        .arg(OnlineSettings::SlowSeconds());
}

DownloadResult HttpClient::receive(const QUrl &url, QFile &file, qint64 maxBytes,
                                   const QString &tooLarge)
{
    // A fresh id per download defeats caches between us and the server.
    QUrl getUrl(url);
    QUrlQuery query(getUrl);
    query.addQueryItem(QStringLiteral("id"),
                       QString::number(QRandomGenerator::global()->bounded(10000000, 20000000)));
    getUrl.setQuery(query);
    QNetworkReply *reply = m_manager->get(makeRequest(getUrl));
    if (!reply) {
        m_download.HttpStatus = QStringLiteral("Download Error");
        return {{}, m_download.HttpStatus};
    }
    m_running = reply;
    reply->setReadBufferSize(DownloadBufferBytes);
    bool writeFailed = false;
    QString givenUp;
    qint64 arrived = 0;
    QByteArray block(DownloadBlockBytes, Qt::Uninitialized);
    const auto store = [&] {
        while (reply->isOpen() && !writeFailed) {
            const qint64 got = reply->read(block.data(), block.size());
            if (got <= 0)
                return;
            arrived += got;
            // Counted as it arrives: a body without a length may go on for ever.
            if (arrived > maxBytes) {
                givenUp = tooLarge;
                EndReply(reply, givenUp);
                return;
            }
            if (file.write(block.constData(), got) != got) {
                writeFailed = true;
                EndReply(reply, file.errorString());
            }
        }
    };
    // Each window must bring its share: a server that sends a byte now and then
    // never trips the stall time.
    QTimer slowCheck;
    qint64 windowStart = 0;
    connect(&slowCheck, &QTimer::timeout, this, [&] {
        if (arrived - windowStart <
            qint64(OnlineSettings::SlowRate()) * slowCheck.interval() / 1000) {
            givenUp = tooSlowText(url);
            EndReply(reply, givenUp);
        }
        windowStart = arrived;
    });
    slowCheck.start(OnlineSettings::SlowSeconds() * 1000);
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes) {
            givenUp = tooLarge;
            EndReply(reply, givenUp);
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, store);
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64 total) {
        m_download.HttpTotalSize =
            int(qBound(qint64(0), total, qint64(std::numeric_limits<qint32>::max())));
        m_download.HttpProgress = DownloadPercent(received, total);
        if (m_interaction)
            m_interaction->setDialogProgress(m_download.HttpProgress);
    });
    if (!wait(reply))
        m_download.HttpAbort = true;
    slowCheck.stop();
    store();
    disconnect(reply, nullptr, this, nullptr);
    return finish(reply, file, writeFailed, tooLarge, givenUp);
}

DownloadResult HttpClient::finish(QNetworkReply *reply, QFile &file, bool writeFailed,
                                  const QString &tooLarge, const QString &givenUp)
{
    const bool answered = IsAnswer(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (answered) {
        m_download.HttpStatus = QString::fromUtf8(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        if (m_download.HttpStatus.isEmpty())
            m_download.HttpStatus = QString::number(status);
    } else {
        m_download.HttpStatus = FailureText(reply, m_download.HttpAbort).toLower();
    }
    if (writeFailed)
        m_download.HttpStatus = file.errorString().toLower();
    else if (!givenUp.isEmpty())
        m_download.HttpStatus = givenUp.toLower();
    file.close();
    if (givenUp == tooLarge) {
        file.remove();
        WriteDebugLog(tooLarge);
    }
    const bool complete = answered && status == 200 && !writeFailed && givenUp.isEmpty() &&
                          file.error() == QFileDevice::NoError && !m_download.HttpAbort;
    m_download.HttpProgress = complete ? 100 : 0;
    reply->deleteLater();
    m_download.HttpDone = true;

    if (m_download.HttpAbort)
        return CancelledDownload();
    if (m_download.HttpProgress == 100)
        return {file.fileName(), {}, m_download.HttpTotalSize};
    return {{}, m_download.HttpStatus, 0, false, givenUp};
}
