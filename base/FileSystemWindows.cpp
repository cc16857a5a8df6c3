#include "base/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace kobrlin {

namespace {

// The game's paths are UTF-8; Windows takes them as UTF-16.
std::wstring widePath(const std::string& path)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

} // namespace

const int kOpenFlags = O_BINARY | O_NOINHERIT;

int syncFile(int fd)
{
    return ::_commit(fd);
}

int replaceFile(const std::string& from, const std::string& to)
{
    // rename() refuses an existing target on Windows. Write-through returns only once the
    // move is on the disk, so no folder flush follows.
    if (MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return -1;
}

void syncFolderOf(const std::string&) {}

// Windows files carry no POSIX mode: the new file inherits the folder's access list, as the
// old one did.
void copyAccessRights(int, const std::string&) {}

} // namespace kobrlin
