#pragma once
// The game on SDL: the borderless window, its renderer and textures, the event loop, the
// clock, cursor, message box, web links and fullscreen. Owns the window thread.
#include "i18n/Language.h"

namespace kobrlin::platform {

// Runs the game in `language` until its window closes; returns the process exit code.
int runGame(i18n::Language language);

} // namespace kobrlin::platform
