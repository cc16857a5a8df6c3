#pragma once
// Replays for the game's programs: a replay file's bytes, and a replay played through the whole
// window object headless (no frames, no sound, no files), for holding the window's playback and
// the round engine's checker (game/ReplayCheck.h) together. Any thread; one window each call.
#include "assets/Catalogue.h"
#include "game/ReplayCheck.h"

#include <string>

namespace kobrlin {

// The replay's round as the window plays it to its end, read as the game-over dialog would;
// throws GameError as ReplayChecker::verify does.
ReplayResult playInWindow(const Catalogue& catalogue, const Replay& replay);

// A replay file's bytes, at most kMaxReplayBytes of a regular file; throws GameError naming
// the file when it cannot be read.
std::string readReplayFile(const std::string& path);

} // namespace kobrlin
