/*
 * Gives tests a local HTTPS server with its own certificates, plus the means to fill it, change
 * its answers and read its request log. start() creates the certificates with openssl, launches a
 * python3 script and learns the port from its first output line. After that, files, answer modes
 * and the log are exchanged with the script through a temporary folder. configureClient() passes
 * address and CA file on through environment variables and therefore needs a started server. The
 * openssl, python3 and zip programs must be installed.
 */
#include "online/UpdateServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// Runs a program to its end and succeeds only on a normal exit with code 0 within 60 seconds. Both
// output channels are merged, so the error text includes what the program wrote to stderr. The
// error pointer may be null.
bool Run(const QString &program, const QStringList &args, const QString &folder, QString *error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error) {
            *error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) +
                     QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()) +
                     process.errorString();
        }
        return false;
    }
    return true;
}

// Creates missing parent folders and replaces an existing file. Writing fewer bytes than given
// counts as failure.
bool WriteFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Makes a self-signed CA, valid for two days, as name.key and name.pem in the folder. The key is
// left unencrypted (-nodes), so openssl does not stop to ask for a passphrase.
bool MakeCa(const QString &folder, const QString &name, QString *error)
{
    return Run(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), QStringLiteral("/CN=QUPO test ") + name,
                QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
               folder, error);
}

} // namespace

// Ends the server process before the members are destroyed, the temporary folder it works in among
// them.
UpdateServer::~UpdateServer()
{
    stop();
}

// Prepares the certificates, starts the server and waits for its port. The error pointer must not
// be null, because some branches write to it directly.
bool UpdateServer::start(QString *error)
{
    const QString folder = m_dir.path();
    if (!m_dir.isValid() || !QDir().mkpath(root())) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!MakeCa(folder, QStringLiteral("ca"), error) ||
        !MakeCa(folder, QStringLiteral("other-ca"), error) ||
        !WriteFile(m_dir.filePath(QStringLiteral("server.ext")),
                   "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                   "extendedKeyUsage=serverAuth\n") ||
        !Run(QStringLiteral("openssl"),
             {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
              QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
              QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
              QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
              QStringLiteral("/CN=127.0.0.1")},
             folder, error) ||
        !Run(QStringLiteral("openssl"),
             {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
              QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
              QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
              QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
              QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
             folder, error)) {
        return false;
    }

    // Standard output must carry only the port line, so error output goes to a file of its own.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.err")));
    m_process.start(QStringLiteral("python3"),
                    {QStringLiteral(QUPO_TEST_SERVER_SCRIPT), QStringLiteral("--root"), root(),
                     QStringLiteral("--cert"), m_dir.filePath(QStringLiteral("server.pem")),
                     QStringLiteral("--key"), m_dir.filePath(QStringLiteral("server.key")),
                     QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.log"))});
    if (!m_process.waitForStarted(10000)) {
        *error = m_process.errorString();
        return false;
    }
    // Waits for a whole line, as output may arrive in pieces. It gives up when the process ends or
    // stays silent for ten seconds, and the check for PORT then fails.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    if (!line.startsWith(QLatin1String("PORT "))) {
        *error = QStringLiteral("server did not start: ") + line;
        return false;
    }
    // "PORT 43210" gives 43210. Text that is no number gives 0, which is reported as a failed
    // start.
    m_port = line.mid(5).toInt();
    return m_port > 0;
}

// Can be called repeatedly, as a process that is not running is left alone. The wait lets the
// killed process finish before its files go.
void UpdateServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString UpdateServer::url() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

// The path is appended to root() as it stands, so it has to begin with a slash.
bool UpdateServer::serve(const QString &path, const QByteArray &data)
{
    return WriteFile(root() + path, data);
}

// Publishes a lab archive together with a manifest that has only a db line, replacing any manifest
// served before. Each catalogue entry becomes a line of pages.db: a and b give "a\nb\n".
bool UpdateServer::serveLabDatabase(const QString &version, const QStringList &catalogue,
                                    const QList<QPair<QString, QByteArray>> &labels)
{
    const QString archive = m_dir.filePath(QStringLiteral("lab.bin"));
    QList<QPair<QString, QByteArray>> entries{
        {QStringLiteral("pages.db"), catalogue.join(QLatin1Char('\n')).toUtf8() + '\n'}};
    entries += labels;
    QFile built(archive);
    if (!MakeLabArchive(archive, QString::fromLatin1(TestLabPassword), entries) ||
        !built.open(QIODevice::ReadOnly))
        return false;
    return serve(QStringLiteral("/QUPO/vers.txt"), "db=" + version.toUtf8() + '\n') &&
           serve(QStringLiteral("/QUPO/lab.bin"), built.readAll());
}

void UpdateServer::remove(const QString &path)
{
    QFile::remove(root() + path);
}

void UpdateServer::setMode(const QString &path, const QJsonObject &mode)
{
    if (mode.isEmpty())
        m_modes.remove(path);
    else
        m_modes.insert(path, mode);
    WriteFile(root() + QStringLiteral("/modes.json"), QJsonDocument(m_modes).toJson());
}

void UpdateServer::clearModes()
{
    m_modes = {};
    QFile::remove(root() + QStringLiteral("/modes.json"));
}

// Returns one entry per non-empty log line, or an empty list when there is no log file, as after
// clearRequests().
QStringList UpdateServer::requests() const
{
    QFile file(m_dir.filePath(QStringLiteral("requests.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void UpdateServer::clearRequests()
{
    QFile::remove(m_dir.filePath(QStringLiteral("requests.log")));
}

// Sets variables for the whole test process. Calling it again restores the address after a test
// has pointed the client elsewhere.
void UpdateServer::configureClient() const
{
    qputenv("QUPO_SERVER", url().toUtf8());
    qputenv("QUPO_CA_FILE", caFile().toUtf8());
    qputenv("QUPO_STALL_SECONDS", "2");
    qputenv("QUPO_LAB_PASSWORD", TestLabPassword);
}

// Writes the entries to a temporary folder and zips them from there, so they are stored under
// their relative names. The archive path should be absolute, because zip runs in that folder.
bool MakeLabArchive(const QString &archive, const QString &password,
                    const QList<QPair<QString, QByteArray>> &entries)
{
    QTemporaryDir staging;
    QStringList names;
    for (const auto &[name, content] : entries) {
        if (!WriteFile(staging.filePath(name), content))
            return false;
        names << name;
    }
    // zip adds to an archive that already exists, so an old one is removed first to keep its
    // entries out.
    QFile::remove(archive);
    QDir().mkpath(QFileInfo(archive).absolutePath());
    QString error;
    return Run(QStringLiteral("zip"),
               QStringList{QStringLiteral("-q"), QStringLiteral("-P"), password, archive} + names,
               staging.path(), &error);
}
