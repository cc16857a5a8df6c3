#pragma once
// The one exception type of the game. Handlers throw it; the dispatcher catches it at the
// handler boundary and shows the message in the error box, then the program goes on.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kobrlin {

class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

// A damaged file can put megabytes into a message; the box shows a few lines of it.
inline constexpr size_t kMaxErrorBoxChars = 300;

// The error box appends a full stop when the message's last character sorts after '.'; a
// text longer than kMaxErrorBoxChars is cut and ends in "…".
std::string errorBoxText(const std::string& message);

// At most maxChars characters of UTF-8 text (a stray byte counts as one), never cutting one
// in two; a longer text keeps maxChars - 1 of them and ends in "…".
std::string cutText(std::string_view text, size_t maxChars);

} // namespace kobrlin
