#pragma once

#include <QString>

// The scratch folder of one run: private (0700), unique, inside the system
// temporary folder, removed at shutdown. A fixed shared name would let another
// local user plant a link there and would mix two running copies.
class WorkingFolder
{
public:
    // Creates the folder and its sub-folders "tracks", "download" and "db", and
    // records the owner's process id in it. Folders of earlier runs in `parent`
    // whose owner is gone (a process killed outright) are removed first.
    // Returns false with a message naming the folder when something could not be
    // created; the folder is then not valid and no path of it may be used.
    bool create(const QString &parent, QString *error);
    // The file inside a working folder that names its owner process.
    static QString OwnerFileName() { return QStringLiteral("owner.pid"); }
    // Deletes the folder with everything in it.
    void remove();

    bool isValid() const { return !m_root.isEmpty(); }
    QString root() const { return m_root; } // ends in "/"
    QString download() const { return m_root + QStringLiteral("download/"); }
    QString debugLog() const { return m_root + QStringLiteral("debug.log"); }
    // The fixed temporary files and staging folders, kept below the root.
    QString staging() const { return m_root + QStringLiteral("freac-tmp/"); }
    QString labStaging() const { return m_root + QStringLiteral("qupolab/"); }
    QString lab() const { return m_root + QStringLiteral("lab/"); }
    QString file(const QString &name) const { return m_root + name; }

private:
    QString m_root;
};
