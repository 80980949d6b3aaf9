/*
 * Resolves a path one folder level at a time, matching each part without regard to case and
 * building the result from the names found on disk.
 */
#include "pen/FatPath.h"

#include "app/FolderEntries.h"

#include <QFileInfo>
#include <QStringList>

QString FatPath(const QString &root, const QString &relative)
{
    // An exact hit avoids listing folders; isSymLink() also catches a dangling link, for which
    // exists() is false.
    const QFileInfo exact(root + relative);
    if (exact.exists() || exact.isSymLink())
        return relative;
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        QString name;
        const auto entries = ReadFolderEntries(root + found);
        for (const FolderEntry &entry : entries.value_or(QList<FolderEntry>())) {
            if (entry.special || entry.undecodable ||
                entry.name.compare(part, Qt::CaseInsensitive) != 0)
                continue;
            // The exact name wins where a folder holds both (not on a pen).
            if (name.isEmpty() || entry.name == part)
                name = entry.name;
        }
        // Nothing below an unmatched part can be looked up, so the rest is joined on as given,
        // which suits a file yet to be created.
        if (name.isEmpty())
            return found + parts.mid(i).join(QLatin1Char('/'));
        found += name + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
    }
    return found;
}
