#include "assets/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kobrlin {

int openDataFile(const std::string& path, DataFileStatus& status)
{
    int fd;
    do {
        // Without O_NONBLOCK opening a FIFO waits for a writer that never comes.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        status = DataFileStatus::cannotOpen;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        status = DataFileStatus::notAFile;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    status = DataFileStatus::ok;
    return fd;
}

DataFileStatus readDescriptor(int fd, size_t maxBytes, std::string& bytes)
{
    struct stat st {};
    // A sparse file claims its size without holding it: believe the claim only to refuse.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return DataFileStatus::tooLarge;
    std::string read;
    if (st.st_size > 0)
        read.reserve(static_cast<size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        // Files under /proc claim no size at all: the limit holds for what is read too.
        const size_t room = maxBytes - read.size() + 1;
        const ssize_t got = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return DataFileStatus::readError;
        }
        if (got == 0)
            break;
        read.append(chunk, static_cast<size_t>(got));
        if (read.size() > maxBytes)
            return DataFileStatus::tooLarge;
    }
    bytes.swap(read);
    return DataFileStatus::ok;
}

DataFileStatus readDataFile(const std::string& path, size_t maxBytes, std::string& bytes)
{
    DataFileStatus status;
    const int fd = openDataFile(path, status);
    if (fd < 0)
        return status;
    status = readDescriptor(fd, maxBytes, bytes);
    ::close(fd);
    return status;
}

} // namespace kobrlin
