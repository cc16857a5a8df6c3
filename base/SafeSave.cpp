#include "base/SafeSave.h"

#include "base/FileSystem.h"
#include "base/FolderLock.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <utility>

namespace kobrlin {

namespace {

constexpr char kTemporaryMark[] = ".tmp-";
std::atomic<uint64_t> gSaves{0};
constexpr size_t kTemporaryDigits = 10;
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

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

std::string temporaryName(const std::string& target)
{
    std::random_device random;
    std::string name = target + kTemporaryMark;
    for (size_t i = 0; i < kTemporaryDigits; ++i)
        name += kDigits[random() % 36];
    return name;
}

bool readOld(int fd, size_t maxBytes, std::string& old)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    old.clear();
    char chunk[4096];
    for (;;) {
        const auto n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        old.append(chunk, static_cast<size_t>(n));
        if (old.size() > maxBytes)
            return false;
    }
}

// The new contents go over the old from the start in one write, then the file is cut to their
// length: a reader (or a kill) in between finds the new lines followed by the old file's tail,
// never an empty or half-written record.
SaveResult rewriteInPlace(SaveFileOps& ops, int fd, const std::string& bytes, size_t maxOldBytes)
{
    std::string old;
    if (!readOld(fd, maxOldBytes, old)) {
        ops.close(fd);
        return SaveResult::cannotCreate;
    }
    const auto rewrite = [&](const std::string& contents) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(ops, fd, contents) && ops.truncate(fd, contents.size()) == 0 &&
               ops.sync(fd) == 0;
    };
    if (rewrite(bytes)) {
        // Synced already: a late close error loses nothing.
        ops.close(fd);
        return SaveResult::saved;
    }
    (void)rewrite(old); // as far as the disk still lets us
    ops.close(fd);
    return SaveResult::writeError;
}

std::filesystem::path fsPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

int SaveFileOps::createTemporary(const std::string& target, std::string& tempPath)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = temporaryName(target);
        // A name already taken, a planted link included, is never used.
        const int fd = createNewFile(name);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // Taken by another game's clean-up before we held it: its name is not ours, try another.
        if (holdWhileWriting(fd, name) != 0) {
            ::close(fd);
            continue;
        }
        // The replaced file keeps its permissions, owner and group, or it is written in place.
        if (!keepAccessRights(fd, target)) {
            ::close(fd);
            removeFile(name);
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
    bool notAFile = false;
    return openRegularFile(target, OpenFor::update, notAFile);
}

long SaveFileOps::write(int fd, const char* data, size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}

int SaveFileOps::truncate(int fd, size_t length)
{
    return truncateFile(fd, static_cast<int64_t>(length));
}

int SaveFileOps::sync(int fd)
{
    return syncFile(fd);
}

int SaveFileOps::close(int fd)
{
    return ::close(fd);
}

int SaveFileOps::replaceFile(const std::string& from, const std::string& to)
{
    return kobrlin::replaceFile(from, to);
}

int SaveFileOps::remove(const std::string& path)
{
    return removeFile(path);
}

SaveResult saveReplacing(const std::string& path, const std::string& bytes, size_t maxOldBytes)
{
    SaveFileOps ops;
    return saveReplacing(path, bytes, maxOldBytes, ops);
}

namespace {

// saveReplacing's work, under the folder's lock.
SaveResult saveLocked(const std::string& path, const std::string& bytes, size_t maxOldBytes, SaveFileOps& ops)
{
    // The file lands where a link points; the link stays.
    const std::string target = resolveLinks(path);
    // Every save of the folder waits for the one running: its clean-up cannot take a temporary
    // another save is about to put in place, and no two in-place rewrites interleave.
    const FolderLock lock(target, FolderLock::Mode::exclusive);
    const FileFacts facts = inspectFile(target);
    if (facts.exists && !facts.writable)
        return SaveResult::cannotCreate;
    removeStaleTemporaries(target);

    // Replacing a file with more than one name would split it from its other names. No name at
    // all: another program's rename replaced it while we looked, so it had one.
    if (!facts.exists || facts.links <= 1) {
        std::string tempPath;
        const int fd = ops.createTemporary(target, tempPath);
        if (fd >= 0) {
            bool written = writeAll(ops, fd, bytes) && ops.sync(fd) == 0;
            // Close even after a failed write, and count a failed close as a failed write: NFS
            // and full disks report late.
            written = ops.close(fd) == 0 && written;
            if (!written) {
                ops.remove(tempPath);
                return SaveResult::writeError;
            }
            if (ops.replaceFile(tempPath, target) == 0) {
                // Make the replacement itself durable; the file is already in place, so a
                // failure here changes nothing the player could act on.
                syncFolderOf(target);
                return SaveResult::saved;
            }
            ops.remove(tempPath);
            if (!facts.exists)
                return SaveResult::writeError;
        } else if (!facts.exists) {
            return SaveResult::cannotCreate;
        }
    }
    // A folder we cannot write to (a shared install), a file we may write but not replace.
    const int fd = ops.openInPlace(target);
    if (fd < 0)
        return SaveResult::cannotCreate;
    return rewriteInPlace(ops, fd, bytes, maxOldBytes);
}

} // namespace

uint64_t savesMade()
{
    return gSaves.load();
}

SaveResult saveReplacing(const std::string& path, const std::string& bytes, size_t maxOldBytes, SaveFileOps& ops)
{
    const SaveResult result = saveLocked(path, bytes, maxOldBytes, ops);
    if (result == SaveResult::saved)
        ++gSaves;
    return result;
}

bool isTemporaryNameOf(const std::string& name, const std::string& base)
{
    const std::string prefix = base + kTemporaryMark;
    if (name.size() != prefix.size() + kTemporaryDigits || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of(kDigits, prefix.size()) == std::string::npos;
}

int removeStaleTemporaries(const std::string& target)
{
    const std::filesystem::path file = fsPath(target);
    const std::string base = utf8Of(file.filename());
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec)
        return 0;
    int removed = 0;
    // A folder of the game's own holds a handful of names; a bound keeps a hostile one cheap.
    int looked = 0;
    for (auto it = entries; it != std::filesystem::directory_iterator() && looked < 10000; it.increment(ec), ++looked) {
        if (ec)
            break;
        if (isTemporaryNameOf(utf8Of(it->path().filename()), base) && removeIfUnused(utf8Of(it->path())))
            ++removed;
    }
    return removed;
}

} // namespace kobrlin
