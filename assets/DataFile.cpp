#include "assets/DataFile.h"

#include "base/FileSystem.h"

#include <cerrno>
#include <unistd.h>

namespace kobrlin {

int openDataFile(const std::string& path, DataFileStatus& status)
{
    bool notAFile = false;
    const int fd = openRegularFile(path, OpenFor::reading, notAFile);
    status = fd >= 0 ? DataFileStatus::ok : notAFile ? DataFileStatus::notAFile : DataFileStatus::cannotOpen;
    return fd;
}

DataFileStatus readDescriptor(int fd, size_t maxBytes, std::string& bytes)
{
    // A sparse file claims its size without holding it: believe the claim only to refuse.
    const int64_t claimed = fileSize(fd);
    if (claimed > 0 && static_cast<uint64_t>(claimed) > maxBytes)
        return DataFileStatus::tooLarge;
    std::string read;
    if (claimed > 0)
        read.reserve(static_cast<size_t>(claimed));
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
