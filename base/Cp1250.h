#pragma once
// Windows-1250, the code page of the high-score file (the game was made for Czech Windows),
// against the UTF-8 the rest of the game speaks. Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

// The byte that stands for the code point; nullopt where the code page has none.
std::optional<uint8_t> cp1250Byte(char32_t codePoint);

// UTF-8 text as Windows-1250 bytes; a character the code page lacks becomes '?' and an
// invalid byte is dropped (the name box lets neither through).
std::string cp1250FromUtf8(std::string_view utf8);

// How the high-score file's text is written: the game's own single-byte Windows-1250, or UTF-8
// where the file says so with a byte-order mark (which the game's own file never starts with).
enum class FileText { windows1250, utf8 };
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A line of the file as UTF-8. Windows-1250 text can happen to be valid UTF-8 ("\xC8\x8A",
// "ČŠ"), so only the byte-order mark makes a file UTF-8. Windows-1250's five unassigned bytes
// and UTF-8's invalid bytes show as U+FFFD.
std::string utf8FromFileLine(std::string_view bytes, FileText encoding = FileText::windows1250);

} // namespace kobrlin
