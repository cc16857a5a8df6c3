#pragma once
// The hidden list box `body`: a line buffer with the high-score file's reading and writing
// rules, and the number rules of its first line. Window thread only.
//
// Invariant: no line holds a CR, an LF or a NUL once it came from setText or a file.
// A failed load leaves the buffer as it was; a failed save leaves the file as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrlin::ui {

// The file operations a save goes through, so that tests can make any one of them fail.
// Return values follow POSIX: -1 (with errno set) on failure.
class SaveFileOps {
public:
    virtual ~SaveFileOps() = default;
    // Creates or truncates `tempPath` for writing, with the permissions of `target` when it exists.
    virtual int createTemporary(const std::string& tempPath, const std::string& target);
    virtual long write(int fd, const char* data, size_t size);
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int remove(const std::string& path);
};

class LineBuffer {
public:
    // Replaces all lines by the file's lines. Throws GameError("Cannot open file <path>").
    void loadFromFile(const std::string& path);
    // Writes every line followed by CR LF. The new contents go to a temporary file beside
    // `path` that is renamed over it, so the file holds the old or the new record, never a
    // torn one. Throws GameError("Cannot create file <path>") or GameError("Stream write error").
    void saveToFile(const std::string& path) const;
    void saveToFile(const std::string& path, SaveFileOps& ops) const;
    // Where saveToFile puts the new contents before the rename.
    static std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

    // Cuts text into lines: CR LF, lone CR, lone LF; no extra line for a final break;
    // a NUL ends the text; empty text has no lines.
    void setText(std::string_view bytes);
    // The bytes saveToFile writes.
    std::string text() const;

    size_t count() const { return lines_.size(); }
    // Throws GameError("List index out of bounds (<index>)").
    const std::string& line(size_t index) const;
    // Replacing the line just past the end appends it.
    void setLine(size_t index, const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The first line's number: leading spaces, one sign, decimal digits to the end; without a
// sign also hexadecimal after "$", "x", "X", "0x", "0X"; signed 32-bit range. nullopt otherwise.
std::optional<int32_t> parseInteger(std::string_view text);
// Throws GameError("'<text>' is not a valid integer value") where parseInteger fails.
int32_t toInteger(const std::string& text);

} // namespace kobrlin::ui
