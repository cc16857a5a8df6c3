#include "base/FolderLock.h"

#include <cwctype>
#include <windows.h>

namespace kobrlin {

namespace {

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
