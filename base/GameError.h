#pragma once
// The one exception type of the game. Handlers throw it; the dispatcher catches it at the
// handler boundary and shows the message in the error box, then the program goes on.
#include <stdexcept>
#include <string>

namespace kobrlin {

class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

// The error box appends a full stop when the message's last character sorts after '.'.
std::string errorBoxText(const std::string& message);

} // namespace kobrlin
