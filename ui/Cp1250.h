#pragma once
// Windows-1250, the code page of the high-score file (the game was made for Czech Windows),
// against the UTF-8 the rest of the game speaks. Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin::ui {

// The byte that stands for the code point; nullopt where the code page has none.
std::optional<uint8_t> cp1250Byte(char32_t codePoint);

// UTF-8 text as Windows-1250 bytes; a character the code page lacks becomes '?' and an
// invalid byte is dropped (the name box lets neither through).
std::string cp1250FromUtf8(std::string_view utf8);

// A line of the file as UTF-8. A line that is valid UTF-8 with a multi-byte character in it
// was saved by a UTF-8 editor (Czech Windows-1250 text practically never is valid UTF-8);
// any other line is Windows-1250, its five unassigned bytes shown as U+FFFD.
std::string utf8FromFileLine(std::string_view bytes);

} // namespace kobrlin::ui
