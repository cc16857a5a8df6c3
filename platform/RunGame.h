#pragma once
// The game on this platform's host (platform/DesktopHost.cpp or platform/WebHost.cpp, chosen by
// the build). Owns the window thread.
#include "game/Replay.h"
#include "i18n/Language.h"

namespace kobrlin::platform {

// Runs the game in `language` until its window closes; returns the process exit code. In the
// browser it returns at once and the page's frames run the game. A replay given plays first,
// from the menu, as the player's own viewing.
int runGame(i18n::Language language, const Replay* replay = nullptr);

} // namespace kobrlin::platform
