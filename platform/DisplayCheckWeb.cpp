#include "platform/DisplayCheck.h"

namespace kobrlin::platform {

std::optional<std::string> missingDisplay()
{
    return std::nullopt; // the game's window always has somewhere to go here
}

} // namespace kobrlin::platform
