#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The local HTTPS update server of the online tests (update_server.py) with a
// certificate authority and a server certificate (IP 127.0.0.1) made at start,
// plus a second authority that signed nothing the server uses.
class UpdateServer
{
public:
    UpdateServer() = default;
    ~UpdateServer();
    UpdateServer(const UpdateServer &) = delete;
    UpdateServer &operator=(const UpdateServer &) = delete;

    // Makes the certificates and starts the server; false with `error` set.
    bool start(QString *error);
    void stop();

    QString url() const; // "https://127.0.0.1:PORT"
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString otherCaFile() const { return m_dir.filePath(QStringLiteral("other-ca.pem")); }
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }

    // Serves `data` at `path` (e.g. "/QUPO/vers.txt").
    bool serve(const QString &path, const QByteArray &data);
    // Serves a label database: "/QUPO/vers.txt" announcing `version` and
    // "/QUPO/lab.bin" holding pages.db with the `catalogue` lines, then the label
    // files `labels` (name, content), locked with TestLabPassword.
    bool serveLabDatabase(const QString &version, const QStringList &catalogue,
                          const QList<QPair<QString, QByteArray>> &labels = {});
    void remove(const QString &path);
    // Gives `path` a behaviour of update_server.py (see there); an empty object clears it.
    void setMode(const QString &path, const QJsonObject &mode);
    void clearModes();

    // "METHOD PATH?QUERY", oldest first.
    QStringList requests() const;
    void clearRequests();

    // Sets QUPO_SERVER, QUPO_CA_FILE and a short stall time for the client.
    void configureClient() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QJsonObject m_modes;
};

// Writes a zip archive protected by `password` holding `entries` (relative
// name, content) in the given order, with `zip -P`.
bool MakeLabArchive(const QString &archive, const QString &password,
                    const QList<QPair<QString, QByteArray>> &entries);

// A test label password of 32 letters and digits.
inline constexpr const char *TestLabPassword = "T3stLabPassw0rdForQupoUnitTests9";
