#include "ui/LineBuffer.h"

#include "base/FileSystem.h"
#include "base/GameError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kobrlin::ui {

namespace {

// Closes a descriptor on every path out of a function unless released.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string readWholeFile(const std::string& path)
{
    FdGuard fd(::open(path.c_str(), O_RDONLY | kOpenFlags));
    if (fd.get() < 0)
        throw GameError("Cannot open file " + path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw GameError("Cannot open file " + path);

    std::string bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw GameError("Cannot open file " + path);
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    return bytes;
}

bool writeAll(SaveFileOps& ops, int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        long wrote = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A zero-byte write would loop forever; a full disk shows up as one.
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

} // namespace

int SaveFileOps::createTemporary(const std::string& tempPath, const std::string& target)
{
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0666);
    if (fd < 0)
        return -1;
    // The rename would otherwise give the record the temporary's fresh permissions.
    copyAccessRights(fd, target);
    return fd;
}

long SaveFileOps::write(int fd, const char* data, size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}

int SaveFileOps::sync(int fd)
{
    return syncFile(fd);
}

int SaveFileOps::close(int fd)
{
    return ::close(fd);
}

int SaveFileOps::rename(const std::string& from, const std::string& to)
{
    return replaceFile(from, to);
}

int SaveFileOps::remove(const std::string& path)
{
    return ::unlink(path.c_str());
}

void LineBuffer::loadFromFile(const std::string& path)
{
    setText(readWholeFile(path));
}

void LineBuffer::saveToFile(const std::string& path) const
{
    SaveFileOps ops;
    saveToFile(path, ops);
}

void LineBuffer::saveToFile(const std::string& path, SaveFileOps& ops) const
{
    const std::string bytes = text();
    const std::string tempPath = temporaryPathFor(path);
    int fd = ops.createTemporary(tempPath, path);
    if (fd < 0)
        throw GameError("Cannot create file " + path);

    bool written = writeAll(ops, fd, bytes) && ops.sync(fd) == 0;
    // Close even after a failed write, and count a failed close as a failed write: NFS and
    // full disks report late.
    written = ops.close(fd) == 0 && written;
    if (!written || ops.rename(tempPath, path) != 0) {
        ops.remove(tempPath);
        throw GameError("Stream write error");
    }

    // Make the rename itself durable; the record is already in place, so a failure here
    // changes nothing the player could act on.
    syncFolderOf(path);
}

// Calls emit(begin, length) for every line of `bytes`, already cut at the first NUL.
template <typename Emit> void forEachLine(std::string_view bytes, Emit emit)
{
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* lineStart = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        emit(lineStart, static_cast<size_t>(p - lineStart));
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        if (p < end)
            ++p;
    }
}

void LineBuffer::setText(std::string_view bytes)
{
    size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);

    // Count first so the vector is allocated once: growing it by doubling could hold twice
    // the needed size for a file of nothing but line breaks.
    size_t lineCount = 0;
    forEachLine(bytes, [&](const char*, size_t) { ++lineCount; });
    std::vector<std::string> lines;
    lines.reserve(lineCount);
    forEachLine(bytes, [&](const char* begin, size_t length) { lines.emplace_back(begin, length); });
    lines_.swap(lines);
}

std::string LineBuffer::text() const
{
    size_t size = 0;
    for (const std::string& line : lines_)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines_) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

const std::string& LineBuffer::line(size_t index) const
{
    if (index >= lines_.size())
        throw GameError("List index out of bounds (" + std::to_string(index) + ")");
    return lines_[index];
}

void LineBuffer::setLine(size_t index, const std::string& text)
{
    if (index == lines_.size())
        lines_.push_back(text);
    else if (index < lines_.size())
        lines_[index] = text;
    else
        throw GameError("List index out of bounds (" + std::to_string(index) + ")");
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<int32_t> parseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        if (significant > 0 || d != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> parseInteger(std::string_view text)
{
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(i);

    bool negative = false;
    bool signedNumber = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        signedNumber = true;
        rest.remove_prefix(1);
    }
    if (!signedNumber) {
        if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
            return parseHex(rest.substr(1));
        if (rest.starts_with("0x") || rest.starts_with("0X"))
            return parseHex(rest.substr(2));
    }

    if (rest.empty())
        return std::nullopt;
    // Accumulate the magnitude in 64 bits and stop as soon as it cannot fit any more, so
    // long runs of digits cannot overflow.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

int32_t toInteger(const std::string& text)
{
    std::optional<int32_t> value = parseInteger(text);
    if (!value)
        throw GameError("'" + text + "' is not a valid integer value");
    return *value;
}

} // namespace kobrlin::ui
