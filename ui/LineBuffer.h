#pragma once
// The hidden list box `body`: a line buffer with the high-score file's reading and writing
// rules, and the number rules of its first line. Window thread only (saves of different
// buffers, even from different processes, may run at once).
//
// Invariants: no line holds a CR, an LF or a NUL once it came from setText or a file; the
// lines are stored back to back with their ends, so a file of line breaks costs four bytes
// a line. A failed load leaves the buffer as it was; a failed save leaves the file as it was.
// Lines are bytes as in the file (Windows-1250, or UTF-8 after a byte-order mark, which is not
// a line's part and is written back); lineText and setLineText speak UTF-8.
#include "base/Cp1250.h"
#include "base/SafeSave.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrlin::ui {

// The save's file operations, shared with every file the game replaces.
using SaveFileOps = kobrlin::SaveFileOps;

class LineBuffer {
public:
    // A real record is a few bytes: a bigger file is damaged or hostile.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // Replaces all lines by the file's lines. Throws GameError("Cannot open file <path>") for
    // a missing or unreadable file or anything but a regular file, and
    // GameError("<path> is too large") above kMaxFileBytes.
    void loadFromFile(const std::string& path);
    // Writes every line followed by CR LF where `path` leads (through symbolic links). The new
    // contents go to a fresh temporary file beside the file that replaces it in one step, so
    // the file holds the old or the new record, never a torn one. Where no temporary file can
    // be made or put in place (a read-only folder), the file is rewritten in place and its old
    // contents put back if that fails; a kill leaves its first lines the old or the new record,
    // and loadFromFile, which waits for the save's folder lock, finds one or the other whole. A
    // file that cannot be written (read-only, not a regular file) is left alone. Throws
    // GameError("Cannot create file <path>") or GameError("Stream write error").
    void saveToFile(const std::string& path) const;
    void saveToFile(const std::string& path, SaveFileOps& ops) const;

    // Cuts text into lines: CR LF, lone CR, lone LF; no extra line for a final break;
    // a NUL ends the text; empty text has no lines. A leading byte-order mark makes it UTF-8.
    void setText(std::string_view bytes);
    // The bytes saveToFile writes.
    std::string text() const;

    size_t count() const { return ends_.size(); }
    // The line's bytes. Throws GameError("List index out of bounds (<index>)").
    std::string line(size_t index) const;
    // The line as UTF-8 text, read as the file's encoding.
    std::string lineText(size_t index) const;
    FileText encoding() const { return encoding_; }
    // Replacing the line just past the end appends it.
    void setLine(size_t index, std::string_view bytes);
    // Sets the line to UTF-8 text, stored in the file's encoding.
    void setLineText(size_t index, std::string_view utf8);
    std::vector<std::string> lines() const;

private:
    std::string_view at(size_t index) const;

    std::string bytes_;          // every line's bytes, back to back
    std::vector<uint32_t> ends_; // where each line ends in bytes_
    FileText encoding_ = FileText::windows1250;
};

// The first line's number: leading spaces, one sign, decimal digits to the end; without a
// sign also hexadecimal after "$", "x", "X", "0x", "0X"; signed 32-bit range. nullopt otherwise.
std::optional<int32_t> parseInteger(std::string_view text);
// Throws GameError("'<text>' is not a valid integer value") where parseInteger fails, the
// text read as lineText reads it and cut to kMaxQuotedChars.
int32_t toInteger(std::string_view text, FileText encoding = FileText::windows1250);
inline constexpr size_t kMaxQuotedChars = 200;

} // namespace kobrlin::ui
