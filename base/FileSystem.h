#pragma once
// The file operations whose POSIX and Windows forms differ, for the data files' reading and
// the high-score save: FileSystemPosix.cpp or FileSystemWindows.cpp, chosen at build time.
// Paths are UTF-8. Descriptors are the C runtime's (read, write, lseek and close work on them)
// and are opened in binary mode. Any thread; no state. Failures return -1 with errno set, as
// POSIX calls do.
#include <cstdint>
#include <string>

namespace kobrlin {

enum class OpenFor { reading, update };

// Opens the regular file at `path` without waiting on a FIFO; the descriptor then blocks as
// usual. For reading, links are followed; for update (read and write), a link is refused.
// Anything but a regular disk file (a folder, a device, a pipe) sets `notAFile` and returns -1.
int openRegularFile(const std::string& path, OpenFor purpose, bool& notAFile);

// The size the open file claims, or -1.
int64_t fileSize(int fd);

// Creates `path` for writing; fails with EEXIST when the name is taken, even by a link.
int createNewFile(const std::string& path);

// Marks the freshly made file `fd`, named `path`, as being written until it is closed (or its
// process ends), so that removeIfUnused leaves it alone. Non-zero when another process's
// removeIfUnused took the file in the moment before: then it is not ours to write.
int holdWhileWriting(int fd, const std::string& path);

// Removes `path` when it is a regular file of this user (not a link) that no process holds
// for writing; false when it stays.
bool removeIfUnused(const std::string& path);

struct FileFacts {
    bool exists = false;   // something, a dangling link included, has this name
    bool writable = false; // a regular file this process may and should write
    unsigned links = 0;    // the file's names (hard links)
};
// What `path` itself is, a final link not followed. A file whose owner took away every write
// permission (a read-only file on Windows) counts as not writable, even for root.
FileFacts inspectFile(const std::string& path);

// Where `path` leads once every symbolic link is followed; the file at the end may be missing.
std::string resolveLinks(const std::string& path);

// Gives the new file `fd` the permissions, owner and group of the existing `target`; false
// when they cannot all be kept.
bool keepAccessRights(int fd, const std::string& target);

// Cuts the open file to `length` bytes.
int truncateFile(int fd, int64_t length);

// Flushes a written file to the disk.
int syncFile(int fd);

// Puts `from` in the place of `to` in one step, replacing it: afterwards `to` holds either its
// old or its new contents, never a mix, even after a crash.
int replaceFile(const std::string& from, const std::string& to);

// Makes a finished replace durable where the folder needs its own flush (POSIX).
void syncFolderOf(const std::string& path);

int removeFile(const std::string& path);

} // namespace kobrlin
