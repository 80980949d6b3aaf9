/*
 * Makes the small files the tests put on a pen or feed to a job, and reads results back. Outcomes
 * come as return values, without test macros, so these functions also work outside a test method.
 * ReadFile() returns an empty array both for an empty file and for one it cannot open.
 */
#include "support/TestPens.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

namespace TestPens {

QString MakePen(const QString &root)
{
    QString folder = root;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    WriteFile(folder + QStringLiteral("BOOK/OPEN.GMP"), QByteArray("GMP"));
    return folder;
}

bool WriteFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray LabelFile(int first, int count)
{
    // LabelFile(0, 3) puts 00 00 at offset 6 and 03 00 at offset 8; bytes not set below keep the
    // filler 0x33.
    QByteArray data(12, '\x33');
    qToLittleEndian<quint16>(0, data.data() + 4);
    qToLittleEndian<quint16>(quint16(first), data.data() + 6);
    qToLittleEndian<quint16>(quint16(count), data.data() + 8);
    return data;
}

bool WriteTone(const QString &path, double seconds)
{
    // Blocks until ffmpeg ends. A missing ffmpeg gives a negative code and so returns false; -y
    // replaces an existing file without asking.
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                              QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                              path}) == 0;
}

QByteArray VersionMemo(const QString &version)
{
    QByteArray data(512, '\0');
    // Each digit takes two bytes, its value first and then zero: "12" becomes 01 00 02 00.
    for (int i = 0; i < version.size(); ++i)
        data[2 * i] = char(version.at(i).digitValue());
    return data;
}

QStringList FilesBelow(const QString &root)
{
    // The closing slash is part of the cut, so "/tmp/pen/BOOK/a" below "/tmp/pen" gives "BOOK/a".
    const QString base = QDir(root).absolutePath() + QLatin1Char('/');
    QStringList files;
    QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(base.size());
    // The iterator promises no order; sorting makes lists comparable.
    files.sort();
    return files;
}

} // namespace TestPens
