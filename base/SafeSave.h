#pragma once
// The one way the game replaces a small file of its own (the high-score record, the remembered
// settings): a fresh temporary file beside it, made exclusively and never through a link, put
// in place in one step; where that cannot be (a read-only folder), the file is rewritten in
// place so that it holds the old or the new contents at every instant for a reader that holds
// the folder's lock (base/FolderLock.h). Only regular files are ever written. Any thread; saves
// of one folder from several threads or processes take turns under that lock.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kobrlin {

// The file operations a save goes through, so that tests can make any one of them fail and
// another platform can replace a file its own way. Return values follow POSIX: -1 (with
// errno set) on failure.
class SaveFileOps {
public:
    virtual ~SaveFileOps() = default;
    // Creates a new file with a fresh name beside `target` (never an existing file, never
    // through a link) with the permissions of `target`; its path goes to `tempPath`. The file
    // stays marked as in use until it is closed.
    virtual int createTemporary(const std::string& target, std::string& tempPath);
    // Opens the existing regular file `target` for reading and writing, not through a link.
    virtual int openInPlace(const std::string& target);
    virtual long write(int fd, const char* data, size_t size);
    // Cuts the file to `length` bytes.
    virtual int truncate(int fd, size_t length);
    virtual int sync(int fd);
    virtual int close(int fd);
    // Puts the file `from` in the place of `to` in one step, so that readers see one or the
    // other and never a mix.
    virtual int replaceFile(const std::string& from, const std::string& to);
    virtual int remove(const std::string& path);
};

enum class SaveResult {
    saved,
    cannotCreate, // no file could be made or opened there (read-only, not a regular file)
    writeError,   // writing failed; the file holds what it held
};

// Writes `bytes` where `path` leads (through symbolic links; the links stay). The file's old
// contents may be at most `maxOldBytes` when it has to be rewritten in place.
SaveResult saveReplacing(const std::string& path, const std::string& bytes, size_t maxOldBytes, SaveFileOps& ops);
SaveResult saveReplacing(const std::string& path, const std::string& bytes, size_t maxOldBytes);

// How many saves this process has made so far: a cheap sign that a file changed.
uint64_t savesMade();

// Removes the temporary files that saves of `target` left when they were killed: only names of
// this routine's own pattern, only regular files, only those no running save holds. Returns how
// many went.
int removeStaleTemporaries(const std::string& target);

// Whether `name` (a bare file name) is one of the temporary names of the file named `base`.
bool isTemporaryNameOf(const std::string& name, const std::string& base);

} // namespace kobrlin
