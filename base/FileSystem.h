#pragma once
// The few file operations whose POSIX and Windows forms differ, for the data files' reading and
// the high-score save: FileSystemPosix.cpp or FileSystemWindows.cpp, chosen at build time.
// Any thread; no state. Failures return -1 with errno set, as POSIX calls do.
#include <string>

namespace kobrlin {

// Flags added to every open(): bytes as they are (no CR LF translation on Windows), and no
// descriptor leaks into a browser started from the game.
extern const int kOpenFlags;

// Flushes a written file to the disk.
int syncFile(int fd);

// Puts `from` in the place of `to` in one step, replacing it: afterwards `to` holds either its
// old or its new contents, never a mix, even after a crash.
int replaceFile(const std::string& from, const std::string& to);

// Makes a finished replace durable where the folder needs its own flush (POSIX).
void syncFolderOf(const std::string& path);

// Gives the open file `fd` the access rights of `target`, when it exists.
void copyAccessRights(int fd, const std::string& target);

} // namespace kobrlin
