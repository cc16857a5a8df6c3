#pragma once
// The game on this platform's host (platform/DesktopHost.cpp or platform/WebHost.cpp, chosen by
// the build). Owns the window thread.
#include "game/Replay.h"
#include "i18n/Language.h"

#include <optional>

namespace kobrlin::platform {

// Runs the game until its window closes, in the language `asked` (--lang), else the player's
// chosen one, else the system's (i18n::startLanguage); returns the process exit code. In the
// browser it returns at once and the page's frames run the game. A replay given plays first,
// from the menu, as the player's own viewing.
int runGame(std::optional<i18n::Language> asked, const Replay* replay = nullptr);

} // namespace kobrlin::platform
