/*
 * Forks a child that enters its own user and mount namespaces, binds the folder onto itself,
 * remounts that bind read-only and runs the body. The body's bytes travel through a pipe, which
 * the parent reads to its end before it collects the exit status. That status decides the result:
 * Refused gives nothing, 0 gives the report, and the rest give an error text. The mount exists
 * only in the child's namespace, so the parent has nothing to undo.
 */
#include "support/ReadOnlyMount.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's exit status when a namespace or the mount was refused.
constexpr int Refused = 77;

// A write may take only part of the data: if 4096 of 10000 bytes go out, the next call starts at
// 4096 with 5904 left. Empty data succeeds without a write.
bool WriteAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool WriteProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text);
    // close() stands first in the condition so that it runs even after a failed write.
    return ::close(fd) == 0 && written;
}

// The flags a bind remount must repeat: inside a user namespace, the kernel
// refuses a remount that would drop one of them.
unsigned long KeptFlags(const char *folder)
{
    struct statvfs info = {};
    if (::statvfs(folder, &info) != 0)
        return 0;
    const struct
    {
        unsigned long statFlag;
        unsigned long mountFlag;
    } flags[] = {{ST_NOSUID, MS_NOSUID},         {ST_NODEV, MS_NODEV},
                 {ST_NOEXEC, MS_NOEXEC},         {ST_NOATIME, MS_NOATIME},
                 {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
    unsigned long kept = 0;
    for (const auto &flag : flags) {
        if (info.f_flag & flag.statFlag)
            kept |= flag.mountFlag;
    }
    return kept;
}

// In the child, which has a single thread as a new user namespace requires.
bool EnterReadOnlyMount(const QByteArray &folder, uid_t uid, gid_t gid)
{
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // The order matters: without privileges the kernel refuses gid_map until setgroups is denied.
    // For user 1000 the map reads "0 1000 1", which makes that one user root inside.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
        return false;
    const char *path = folder.constData();
    // Private propagation comes first, so the bind does not spread to the parent's namespace.
    // Read-only needs the separate remount because the kernel ignores that flag when the bind is
    // made.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | KeptFlags(path),
                   nullptr) == 0;
}

} // namespace

std::optional<QByteArray> InReadOnlyMount(const QString &folder,
                                          const std::function<QByteArray()> &body)
{
    const QByteArray path = QFile::encodeName(folder);
    // Read before the child enters its user namespace, where an id with no map yet shows as the
    // overflow id.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    int channel[2];
    // Failures of the pipe or the fork come back as text, not as nothing, so they do not pass for
    // a system that refuses namespaces.
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return QByteArray("no pipe to the child");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return QByteArray("no child process");
    }
    if (child == 0) {
        ::close(channel[0]);
        // _exit() skips exit handlers and static destructors, which belong to the parent's state
        // copied by fork().
        if (!EnterReadOnlyMount(path, uid, gid))
            ::_exit(Refused);
        const bool sent = WriteAll(channel[1], body());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent's write end has to be closed by now, or read() would never meet the end. Reading
    // comes before waitpid() because a child whose report overfills the pipe blocks until someone
    // reads.
    QByteArray report;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        report.append(buffer, got);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == Refused)
        return std::nullopt;
    // Also reached when a signal killed the child. The number is the raw wait status, so an exit
    // code of 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child in the read-only mount ended with status " + QByteArray::number(status);
    return report;
}
