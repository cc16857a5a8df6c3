#include "ui/LineBuffer.h"

#include "assets/DataFile.h"
#include "base/GameError.h"
#include "i18n/Messages.h"
#include "ui/Cp1250.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kobrlin::ui {

namespace {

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

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where `path` leads: every symbolic link followed, a relative one from its own folder; the
// file at the end may be missing. A loop of links ends after 40, as the kernel's does.
std::string resolveLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof target)
            break;
        const std::string next(target, static_cast<size_t>(n));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return path;
}

// A record whose owner took away every write permission stays as it is, even for root.
bool writable(const std::string& path, const struct stat& st)
{
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string temporaryName(const std::string& target)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::string name = target + ".tmp-";
    for (int i = 0; i < 10; ++i)
        name += digits[random() % 36];
    return name;
}

// Rewrites the open file from its start; the old contents go back if that fails.
void rewriteInPlace(SaveFileOps& ops, int fd, const std::string& path, const std::string& bytes)
{
    std::string old;
    if (readDescriptor(fd, LineBuffer::kMaxFileBytes, old) != DataFileStatus::ok) {
        ops.close(fd);
        throw GameError(i18n::tr("Cannot create file %s", path));
    }
    const auto rewrite = [&](const std::string& contents) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && ops.truncate(fd) == 0 && writeAll(ops, fd, contents) &&
               ops.sync(fd) == 0;
    };
    if (rewrite(bytes)) {
        // Synced already: a late close error loses nothing.
        ops.close(fd);
        return;
    }
    (void)rewrite(old); // as far as the disk still lets us
    ops.close(fd);
    throw GameError(i18n::tr("Stream write error"));
}

} // namespace

int SaveFileOps::createTemporary(const std::string& target, std::string& tempPath)
{
    struct stat st {};
    const bool targetExists = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = temporaryName(target);
        // O_EXCL with O_NOFOLLOW: a name already taken, a planted link included, is never used.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        struct stat made {};
        // The replaced record keeps its permissions, owner and group, or it is written in place.
        const bool kept =
            !targetExists ||
            (::fchmod(fd, st.st_mode & 07777) == 0 && ::fstat(fd, &made) == 0 &&
             ((made.st_uid == st.st_uid && made.st_gid == st.st_gid) || ::fchown(fd, st.st_uid, st.st_gid) == 0));
        if (!kept) {
            ::close(fd);
            ::unlink(name.c_str());
            errno = EPERM;
            return -1;
        }
        tempPath = std::move(name);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int SaveFileOps::openInPlace(const std::string& target)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

long SaveFileOps::write(int fd, const char* data, size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}

int SaveFileOps::truncate(int fd)
{
    return ::ftruncate(fd, 0);
}

int SaveFileOps::sync(int fd)
{
    return ::fsync(fd);
}

int SaveFileOps::close(int fd)
{
    return ::close(fd);
}

int SaveFileOps::replaceFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str());
}

int SaveFileOps::remove(const std::string& path)
{
    return ::unlink(path.c_str());
}

void LineBuffer::loadFromFile(const std::string& path)
{
    std::string bytes;
    switch (readDataFile(path, kMaxFileBytes, bytes)) {
    case DataFileStatus::ok: break;
    case DataFileStatus::tooLarge: throw GameError(i18n::tr("%s is too large", path));
    case DataFileStatus::cannotOpen:
    case DataFileStatus::notAFile:
    case DataFileStatus::readError: throw GameError(i18n::tr("Cannot open file %s", path));
    }
    setText(bytes);
}

void LineBuffer::saveToFile(const std::string& path) const
{
    SaveFileOps ops;
    saveToFile(path, ops);
}

void LineBuffer::saveToFile(const std::string& path, SaveFileOps& ops) const
{
    const std::string bytes = text();
    // The record lands where a link points; the link stays.
    const std::string target = resolveLinks(path);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && !writable(target, st))
        throw GameError(i18n::tr("Cannot create file %s", path));

    // Replacing a file with more than one name would split it from its other names.
    if (!exists || st.st_nlink == 1) {
        std::string tempPath;
        const int fd = ops.createTemporary(target, tempPath);
        if (fd >= 0) {
            bool written = writeAll(ops, fd, bytes) && ops.sync(fd) == 0;
            // Close even after a failed write, and count a failed close as a failed write: NFS
            // and full disks report late.
            written = ops.close(fd) == 0 && written;
            if (!written) {
                ops.remove(tempPath);
                throw GameError(i18n::tr("Stream write error"));
            }
            if (ops.replaceFile(tempPath, target) == 0) {
                // Make the replacement itself durable; the record is already in place, so a
                // failure here changes nothing the player could act on.
                const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (folder >= 0) {
                    (void)::fsync(folder);
                    ::close(folder);
                }
                return;
            }
            ops.remove(tempPath);
            if (!exists)
                throw GameError(i18n::tr("Stream write error"));
        } else if (!exists) {
            throw GameError(i18n::tr("Cannot create file %s", path));
        }
    }
    // A folder we cannot write to (a shared install), a file we may write but not replace.
    const int fd = ops.openInPlace(target);
    if (fd < 0)
        throw GameError(i18n::tr("Cannot create file %s", path));
    rewriteInPlace(ops, fd, path, bytes);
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
    if (bytes.size() > UINT32_MAX)
        throw GameError(i18n::tr("List capacity out of bounds"));

    // Count first so that both are allocated once, at their final size.
    size_t lineCount = 0;
    size_t byteCount = 0;
    forEachLine(bytes, [&](const char*, size_t length) {
        ++lineCount;
        byteCount += length;
    });
    std::string stored;
    stored.reserve(byteCount);
    std::vector<uint32_t> ends;
    ends.reserve(lineCount);
    forEachLine(bytes, [&](const char* begin, size_t length) {
        stored.append(begin, length);
        ends.push_back(static_cast<uint32_t>(stored.size()));
    });
    bytes_.swap(stored);
    ends_.swap(ends);
}

std::string LineBuffer::text() const
{
    std::string bytes;
    bytes.reserve(bytes_.size() + 2 * ends_.size());
    for (size_t i = 0; i < ends_.size(); ++i) {
        bytes += at(i);
        bytes += "\r\n";
    }
    return bytes;
}

std::string_view LineBuffer::at(size_t index) const
{
    const uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

std::string LineBuffer::line(size_t index) const
{
    if (index >= ends_.size())
        throw GameError(i18n::tr("List index out of bounds (%d)", index));
    return std::string(at(index));
}

std::string LineBuffer::lineText(size_t index) const
{
    return utf8FromFileLine(line(index));
}

std::vector<std::string> LineBuffer::lines() const
{
    std::vector<std::string> all;
    all.reserve(ends_.size());
    for (size_t i = 0; i < ends_.size(); ++i)
        all.emplace_back(at(i));
    return all;
}

void LineBuffer::setLine(size_t index, std::string_view bytes)
{
    if (index > ends_.size())
        throw GameError(i18n::tr("List index out of bounds (%d)", index));
    // A line break or NUL would shift every line after it in the file.
    const std::string_view clean = bytes.substr(0, bytes.find_first_of(std::string_view("\r\n\0", 3)));
    if (index == ends_.size()) {
        bytes_.append(clean);
        ends_.push_back(static_cast<uint32_t>(bytes_.size()));
        return;
    }
    const uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    const uint32_t oldLength = ends_[index] - begin;
    bytes_.replace(begin, oldLength, clean);
    const int64_t shift = static_cast<int64_t>(clean.size()) - oldLength;
    for (size_t i = index; i < ends_.size(); ++i)
        ends_[i] = static_cast<uint32_t>(ends_[i] + shift);
}

void LineBuffer::setLineText(size_t index, std::string_view utf8)
{
    setLine(index, cp1250FromUtf8(utf8));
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

int32_t toInteger(std::string_view text)
{
    std::optional<int32_t> value = parseInteger(text);
    if (!value)
        throw GameError(
            i18n::tr("'%s' is not a valid integer value", cutText(utf8FromFileLine(text), kMaxQuotedChars)));
    return *value;
}

} // namespace kobrlin::ui
