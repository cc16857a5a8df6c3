#pragma once
// A replay carries the round's start (state and timers) with it and is played from whatever it
// says; a file that starts with points already on the board would verify. So only replays that
// start as the game starts a round are played: the state a fixed point of
// the game's own startRound (score 0, full lives, the clock full, ...; what it leaves alone,
// such as the local best, free within its range), no timer frozen, the round's four timers
// running with their first tick at most one period away, the others off or within a period.
// Pure function; any thread.
#include "game/Replay.h"

#include <optional>
#include <string>

namespace kobrlin {

// Why the replay's start is not a round's start; nothing when it is.
std::optional<std::string> whyNotARoundStart(const Replay& replay);

} // namespace kobrlin
