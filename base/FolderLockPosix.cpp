#include "base/FolderLock.h"

#include "base/ThreadSleep.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kobrlin {

namespace {

// The folders this thread holds: a second flock on a fresh descriptor of the same folder would
// wait for this thread itself.
thread_local std::vector<uint64_t> tHeld;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

uint64_t idOf(const struct stat& st)
{
    return (static_cast<uint64_t>(st.st_dev) << 40) ^ static_cast<uint64_t>(st.st_ino);
}

} // namespace

FolderLock::FolderLock(const std::string& fileInFolder, Mode mode)
{
    const int fd = ::open(folderOf(fileInFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    folderId_ = idOf(st);
    if (std::find(tHeld.begin(), tHeld.end(), folderId_) != tHeld.end()) {
        ::close(fd);
        held_ = true;
        return;
    }
    const int operation = (mode == Mode::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    // Saves hold the lock for milliseconds; a short poll keeps the wait bounded.
    const auto deadline = std::chrono::steady_clock::now() + kMaxWait;
    for (;;) {
        if (::flock(fd, operation) == 0) {
            held_ = outer_ = true;
            break;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            break;
        sleepFor(std::chrono::milliseconds(1));
    }
    if (!outer_) {
        ::close(fd);
        return;
    }
    handle_ = fd;
    tHeld.push_back(folderId_);
}

FolderLock::~FolderLock()
{
    if (!outer_)
        return;
    tHeld.erase(std::find(tHeld.begin(), tHeld.end(), folderId_));
    ::close(static_cast<int>(handle_)); // drops the lock
}

} // namespace kobrlin
