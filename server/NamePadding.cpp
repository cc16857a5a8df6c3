/*
 * Both functions search the raw UTF-8 bytes: only the plain space is trimmed, and the first
 * padding found gives the reason.
 */
#include "server/NamePadding.h"

namespace kobrlin::scores {

namespace {

constexpr std::string_view kSoftHyphen = "\xC2\xAD";   // U+00AD
constexpr std::string_view kNoBreakSpace = "\xC2\xA0"; // U+00A0

} // namespace

std::string trimmedName(std::string_view utf8)
{
    const size_t first = utf8.find_first_not_of(' ');
    // An empty or all-space name has no character to keep, and an npos start would make substr
    // throw.
    if (first == std::string_view::npos)
        return {};
    const size_t last = utf8.find_last_not_of(' ');
    return std::string(utf8.substr(first, last - first + 1));
}

std::optional<std::string> whyNameIsPadded(std::string_view utf8)
{
    if (utf8.find(kSoftHyphen) != std::string_view::npos)
        return "the name holds an invisible character (U+00AD, the soft hyphen)";
    if (utf8.find(kNoBreakSpace) != std::string_view::npos)
        return "the name holds a no-break space (U+00A0), which passes for a space; use a plain space";
    // Two in a row also catches longer runs.
    if (utf8.find("  ") != std::string_view::npos)
        return "the name has spaces in a row";
    return std::nullopt;
}

} // namespace kobrlin::scores
