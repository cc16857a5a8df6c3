/*
 * Prepares a message for the error box: the closing stop goes on first, then the text is measured
 * in UTF-8 characters and cut.
 */
#include "base/GameError.h"

namespace kobrlin {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string cutText(std::string_view text, size_t maxChars)
{
    if (maxChars == 0)
        return {};
    size_t chars = 0;
    size_t keep = 0; // bytes of the first maxChars - 1 characters
    for (size_t at = 0; at < text.size();) {
        size_t next = at + 1;
        // A lead byte takes at most three continuation bytes with it.
        while (next < text.size() && next - at < 4 && isContinuation(text[next]) && !isContinuation(text[at]))
            ++next;
        ++chars;
        // The last allowed place is kept for the ellipsis: with maxChars 3, "abcd" gives keep = 2
        // and becomes "ab…", while "abc" returns whole.
        if (chars == maxChars)
            keep = at;
        if (chars > maxChars)
            return std::string(text.substr(0, keep)) + std::string(kEllipsis);
        at = next;
    }
    return std::string(text);
}

std::string errorBoxText(const std::string& message)
{
    std::string text = message;
    // Unsigned, so a final non-ASCII letter's byte (0x80 and up) sorts after '.' too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return cutText(text, kMaxErrorBoxChars);
}

} // namespace kobrlin
