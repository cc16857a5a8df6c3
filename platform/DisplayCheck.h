#pragma once
// Whether the desktop game has a display to open its window on. Without one SDL would fall
// back to an off-screen driver and the game would run for ever with nobody to see it. Any
// thread; reads the environment only.
#include <optional>
#include <string>

namespace kobrlin::platform {

// Why there is no display, or nothing when there is one or a video driver was chosen
// explicitly (SDL_VIDEODRIVER). Windows and the browser always have one.
std::optional<std::string> missingDisplay();

} // namespace kobrlin::platform
