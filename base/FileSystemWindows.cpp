#include "base/FileSystem.h"
#include "base/FolderLock.h"

#include <cerrno>
#include <cwctype>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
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

std::string utf8Path(const std::wstring& wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string path(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, path.data(), size, nullptr, nullptr);
    path.resize(static_cast<size_t>(size - 1));
    return path;
}

DWORD attributesOf(const std::string& path)
{
    return GetFileAttributesW(widePath(path).c_str());
}

// The folder's full path, case folded as the file system folds it: one mutex name a folder.
std::wstring mutexName(const std::string& fileInFolder)
{
    const std::wstring file = widePath(fileInFolder);
    wchar_t full[MAX_PATH * 2];
    wchar_t* name = nullptr;
    const DWORD n = GetFullPathNameW(file.c_str(), MAX_PATH * 2, full, &name);
    if (n == 0 || n >= MAX_PATH * 2)
        return {};
    std::wstring folder(full, name ? static_cast<size_t>(name - full) : n);
    // A mutex name may hold anything but a backslash.
    std::wstring out = L"Local\\kobrlin-folder-";
    for (wchar_t c : folder)
        out += c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(c));
    return out;
}

} // namespace

int openRegularFile(const std::string& path, OpenFor purpose, bool& notAFile)
{
    notAFile = false;
    if (purpose == OpenFor::update) {
        const DWORD attributes = attributesOf(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            errno = ELOOP;
            return -1;
        }
    }
    const int access = purpose == OpenFor::reading ? _O_RDONLY : _O_RDWR;
    const int fd = ::_wopen(widePath(path).c_str(), access | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return -1;
    // A console, a pipe or a device opens like a file but is none.
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::_close(fd);
        notAFile = true;
        errno = EINVAL;
        return -1;
    }
    return fd;
}

int64_t fileSize(int fd)
{
    return ::_filelengthi64(fd);
}

int createNewFile(const std::string& path)
{
    return ::_wopen(widePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

// A file open for writing cannot be deleted on Windows: the C runtime opens without sharing
// deletion, so a running save's file is safe without a lock.
int holdWhileWriting(int, const std::string&)
{
    return 0; // an open file cannot be deleted here: nothing can take it from us
}

bool removeIfUnused(const std::string& path)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY)))
        return false;
    return DeleteFileW(widePath(path).c_str()) != 0;
}

FileFacts inspectFile(const std::string& path)
{
    FileFacts facts;
    const std::wstring wide = widePath(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
        return facts;
    facts.exists = true;
    facts.writable = !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
    facts.links = 1;
    const HANDLE handle =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(handle, &info))
            facts.links = info.nNumberOfLinks;
        CloseHandle(handle);
    }
    return facts;
}

std::string resolveLinks(const std::string& path)
{
    // Most files are no link: their path stays as the player gave it.
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const HANDLE handle = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    std::wstring resolved(MAX_PATH, L'\0');
    DWORD size = GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()), 0);
    if (size >= resolved.size()) {
        resolved.resize(size);
        size = GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()), 0);
    }
    CloseHandle(handle);
    if (size == 0 || size >= resolved.size())
        return path;
    resolved.resize(size);
    return utf8Path(resolved);
}

// Windows files carry no POSIX mode or owner: the new file inherits the folder's access list,
// and the record's own list goes with it when it replaces the record.
bool keepAccessRights(int, const std::string&)
{
    return true;
}

int truncateFile(int fd, int64_t length)
{
    const errno_t error = ::_chsize_s(fd, length);
    if (error == 0)
        return 0;
    errno = error;
    return -1;
}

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

int removeFile(const std::string& path)
{
    return ::_wunlink(widePath(path).c_str());
}

// A named mutex: Windows gives it back when its holder dies, and lets its holder take it again.
// Readers and writers alike take it whole.
FolderLock::FolderLock(const std::string& fileInFolder, Mode /*mode*/)
{
    const std::wstring name = mutexName(fileInFolder);
    if (name.empty())
        return;
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return;
    const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(kMaxWait.count()));
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(mutex);
    held_ = outer_ = true;
}

FolderLock::~FolderLock()
{
    if (!outer_)
        return;
    const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

} // namespace kobrlin
