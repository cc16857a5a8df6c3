#pragma once
// One data folder's lock, shared by every copy of the game that uses the folder: a save holds it
// for its whole read, compare and write, a reader of a file rewritten in place holds it shared,
// so no reader or writer ever meets another writer half-way. Held by the open folder itself (no
// lock file, so a read-only folder locks too) and dropped when its holder ends or dies.
// FolderLockPosix.cpp or FileSystemWindows.cpp, chosen at build time. Any thread; a thread that
// already holds a folder's lock takes it again for free (a save inside a merge).
//
// Invariant: a lock never waits longer than kMaxWait; after that (a stuck or hostile holder) the
// caller goes on unlocked rather than freezing the game, and held() says so.
#include <chrono>
#include <cstdint>
#include <string>

namespace kobrlin {

class FolderLock {
public:
    enum class Mode { shared, exclusive };
    static constexpr std::chrono::milliseconds kMaxWait{5000};

    // Locks the folder `fileInFolder` lies in. A missing folder locks nothing.
    FolderLock(const std::string& fileInFolder, Mode mode);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether this thread holds the folder's lock now (through this object or an outer one).
    bool held() const { return held_; }

private:
    intptr_t handle_ = -1; // the open folder (POSIX) or the named mutex (Windows); -1: none
    uint64_t folderId_ = 0;
    bool held_ = false;
    bool outer_ = false; // this object took the lock (and gives it back)
};

} // namespace kobrlin
