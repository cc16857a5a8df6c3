#include "base/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kobrlin {

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int openRegularFile(const std::string& path, OpenFor purpose, bool& notAFile)
{
    notAFile = false;
    // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
    const int flags = purpose == OpenFor::reading ? O_RDONLY : O_RDWR | O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        notAFile = true;
        errno = EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

int64_t fileSize(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

int createNewFile(const std::string& path)
{
    // O_NOFOLLOW: a planted link in the name's place is never written through.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int holdWhileWriting(int fd, const std::string& path)
{
    // Another game's clean-up may take a file this young for a dead save's leftover in the
    // moment between its creation and this lock: then the lock fails, or the name is gone or
    // someone else's by the time we hold it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return -1;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
        named.st_ino != held.st_ino)
        return -1;
    return 0;
}

bool removeIfUnused(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat held {};
    struct stat named {};
    // The lock is released only when the writer closes the file or dies; the name must still
    // be the file we hold, not one a running save put there since.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

FileFacts inspectFile(const std::string& path)
{
    FileFacts facts;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return facts;
    facts.exists = true;
    facts.writable = S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
    facts.links = static_cast<unsigned>(st.st_nlink);
    return facts;
}

// A relative link counts from its own folder. A loop of links ends after 40, as the kernel's does.
std::string resolveLinks(const std::string& start)
{
    std::string path = start;
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof target)
            break;
        const std::string next(target, static_cast<size_t>(n));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return path;
}

bool keepAccessRights(int fd, const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    struct stat made {};
    return ::fchmod(fd, st.st_mode & 07777) == 0 && ::fstat(fd, &made) == 0 &&
           ((made.st_uid == st.st_uid && made.st_gid == st.st_gid) || ::fchown(fd, st.st_uid, st.st_gid) == 0);
}

int truncateFile(int fd, int64_t length)
{
    return ::ftruncate(fd, static_cast<off_t>(length));
}

int syncFile(int fd)
{
    return ::fsync(fd);
}

int replaceFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str());
}

void syncFolderOf(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

int removeFile(const std::string& path)
{
    return ::unlink(path.c_str());
}

} // namespace kobrlin
