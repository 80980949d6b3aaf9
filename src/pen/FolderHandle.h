#pragma once

#include <QString>

// A folder held by its descriptor, closed when the handle goes. Files on a pen
// or in the backup folder are made relative to folders opened once, walking
// down from the root without following links: a link swapped in on the path
// afterwards cannot redirect a write.
class FolderHandle
{
public:
    FolderHandle() = default;
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    ~FolderHandle();

    bool isValid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Opens `path` as a folder. A link on the path itself is followed: the
    // root is the one the user or the device check chose.
    static FolderHandle Open(const QString &path);
    // Opens `name` in this folder, never through a link; a missing one is
    // created first when `create` is set. On failure errno is ELOOP for a link
    // and ENOTDIR for anything else that is no folder.
    FolderHandle child(const QString &name, bool create) const;
    // Another handle on the same folder.
    FolderHandle duplicate() const;
    // Whether `other` holds this very folder.
    bool isSameAs(const FolderHandle &other) const;

private:
    explicit FolderHandle(int fd)
        : m_fd(fd)
    {
    }
    int m_fd = -1;
};
