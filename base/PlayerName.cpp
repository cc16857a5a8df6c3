/*
 * Filters text down to the characters a name may hold; the check reuses that filter and accepts
 * only text that passes unchanged and is not blank.
 */
#include "base/PlayerName.h"

#include "base/Cp1250.h"
#include "base/Utf8.h"

namespace kobrlin {

namespace {

bool isControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

} // namespace

std::string nameCharacters(std::string_view utf8, size_t room, size_t& taken)
{
    std::string out;
    taken = 0;
    // Decoding moves pos on; a dropped character uses up no room.
    for (size_t pos = 0; pos < utf8.size() && taken < room;) {
        char32_t cp = decodeUtf8(utf8, pos);
        // The high-score file is Windows-1250, one byte a character: what it cannot hold is
        // refused like a control character.
        if (cp == kInvalidCodePoint || isControl(cp) || !cp1250Byte(cp))
            continue;
        appendUtf8(out, cp);
        ++taken;
    }
    return out;
}

std::optional<std::string> nameProblem(std::string_view utf8)
{
    size_t taken = 0;
    // Sixteen plain letters stop the filter with taken at 15; "a", tab, "b" ends with taken at 2.
    if (nameCharacters(utf8, kMaxNameLength, taken) != utf8)
        return taken == kMaxNameLength ? "the name is longer than 15 characters"
                                       : "the name has a character the high-score file cannot hold";
    // Empty text also counts as blank.
    if (utf8.find_first_not_of(' ') == std::string_view::npos)
        return std::string("the name is blank");
    return std::nullopt;
}

} // namespace kobrlin
