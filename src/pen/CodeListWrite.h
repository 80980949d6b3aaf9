#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One list file to write: its name below a pen root and its play codes.
struct CodeListFile
{
    QString relativeName;
    QList<int> codes;

    bool operator==(const CodeListFile &) const = default;
};

// Copies one built file onto one pen under `relative`; false with `error` set.
using PenCopy = std::function<bool(const QString &built, const QString &pen,
                                   const QString &relative, QString *error)>;

// Where the lists are built and whether the built copies stay there: in the
// backup folder with automatic backup on (they are the backup), otherwise in the
// working folder, removed afterwards, so that an earlier backup under the same
// name stays as it was.
struct CodeListBuild
{
    QString root;
    bool keep = false;
};
CodeListBuild ChooseListBuild(bool autoBackup, const QString &backupFolder,
                              const QString &workingFolder);

// The total-play lists and cards: builds every file under `build`, then copies
// each onto every pen through `copy`, in order. Stops at the first failure.
bool WriteCodeListsToPens(const QList<CodeListFile> &files, const CodeListBuild &build,
                          const QStringList &pens, const PenCopy &copy, QString *error);
