#pragma once
// Player names on the shared table follow the name box's rules: at most 15 characters, each one
// Windows-1250 holds, no control characters, and not blank (base/PlayerName.h decides for both,
// so the two never drift apart). Stored and sent as UTF-8. Pure function; any thread.
#include <string_view>

namespace kobrlin::scores {

bool isValidName(std::string_view utf8);

} // namespace kobrlin::scores
