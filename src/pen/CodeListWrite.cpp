/*
 * Builds every code list on disk before the first pen is written, so a list that cannot be built
 * leaves all pens untouched.
 */
#include "pen/CodeListWrite.h"

#include "pen/PenNaming.h"

#include <QFile>
#include <QScopeGuard>

CodeListBuild ChooseListBuild(bool autoBackup, const QString &backupFolder,
                              const QString &workingFolder)
{
    // Automatic backup without a folder counts as off, so the copies are built in the working
    // folder and not kept.
    const bool backup = autoBackup && !backupFolder.isEmpty();
    CodeListBuild build{backup ? backupFolder : workingFolder, backup};
    if (!build.root.endsWith(QLatin1Char('/')))
        build.root += QLatin1Char('/');
    return build;
}

bool WriteCodeListsToPens(const QList<CodeListFile> &files, const CodeListBuild &build,
                          const QStringList &pens, const PenCopy &copy, QString *error)
{
    QStringList built;
    // Runs on every return, including a failed pen copy, so working copies do not outlive the
    // call.
    const auto removeWorkingCopies = qScopeGuard([&] {
        if (!build.keep) {
            for (const QString &file : std::as_const(built))
                QFile::remove(file);
        }
    });
    for (const CodeListFile &file : files) {
        const QString path = build.root + file.relativeName;
        PenFiles::WriteOptions options;
        options.root = build.root;
        if (!PenNaming::WriteCodeList(path, file.codes, error, options))
            return false;
        built << path;
    }
    // `built` and `files` match index by index here, since a failed build has already returned.
    for (const QString &pen : pens) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (!copy(built.at(i), pen, files.at(i).relativeName, error))
                return false;
        }
    }
    return true;
}
