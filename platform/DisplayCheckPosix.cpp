/*
 * Decides from three environment variables whether a window could be shown, before SDL is asked.
 */
#include "platform/DisplayCheck.h"

#include <cstdlib>

namespace kobrlin::platform {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as not set.
    return value && *value;
}

} // namespace

std::optional<std::string> missingDisplay()
{
    if (isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return std::string("no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                       "set SDL_VIDEODRIVER to choose a video driver explicitly");
}

} // namespace kobrlin::platform
