#pragma once
// Opening the files the game reads from data/: a FIFO in their place must not block, a
// directory or a device (a link to /dev/zero) is no data file, and no file is read past the
// caller's limit, whatever size it claims. Any thread; no state.
#include <cstddef>
#include <string>

namespace kobrlin {

enum class DataFileStatus { ok, cannotOpen, notAFile, tooLarge, readError };

// A blocking descriptor of the regular file at `path` (links followed), or -1 with the
// reason in `status`.
int openDataFile(const std::string& path, DataFileStatus& status);

// Replaces `bytes` with the whole file when it is a regular file of at most maxBytes;
// otherwise leaves them as they were.
DataFileStatus readDataFile(const std::string& path, size_t maxBytes, std::string& bytes);

// Reads what is left of an open descriptor, at most maxBytes; tooLarge when there is more.
DataFileStatus readDescriptor(int fd, size_t maxBytes, std::string& bytes);

} // namespace kobrlin
