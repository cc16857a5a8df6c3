#pragma once
// What the shared table asks of a name beyond the name box's rules: spaces at either end are
// trimmed off, and a name that would read as blank or as another player's is refused with the
// reason: an invisible character (the soft hyphen), a no-break space (it passes for a space, so
// for padding), or spaces in a row. Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin::scores {

std::string trimmedName(std::string_view utf8);
// Why the (trimmed) name is refused, or nothing.
std::optional<std::string> whyNameIsPadded(std::string_view utf8);

} // namespace kobrlin::scores
