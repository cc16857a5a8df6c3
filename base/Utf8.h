#pragma once
// Strict UTF-8 decoding and encoding, shared by the name box and the high-score file's code
// page. Pure functions; any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace kobrlin {

inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFFu;

// Decodes one code point at `pos` and advances past it. Overlong forms, surrogates, values
// past U+10FFFF and cut-off sequences give kInvalidCodePoint and skip only the first byte, so
// the next valid character is still found.
char32_t decodeUtf8(std::string_view s, size_t& pos);
void appendUtf8(std::string& out, char32_t cp);

} // namespace kobrlin
