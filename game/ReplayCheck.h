#pragma once
// Plays a replay headless on the round engine alone and checks its result: what
// `kobrlin-scenario --verify` and the score server use. The recorded keys and pointer act on the
// round as they do on the game screen (game/GameScreenMap.h); nothing is drawn, sounded or read.
// A checker keeps nothing between replays; any thread may own one.
#include "game/Replay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

struct ReplayResult {
    int32_t score = 0; // as the game-over dialog shows it
    int32_t lives = 0;
    uint32_t seed = 0;
    uint64_t draws = 0;
};

// A replay is played in steps of the timers no longer than this, so that no tick is dropped
// where the recorded round dropped none.
constexpr Micros kReplayStepUs = 100000;
static_assert(kReplayStepUs < kStallLimitUs);
// The last frame of a replayed round stands this long before the replay is over.
constexpr Micros kReplayHoldUs = 2000000;

// The result of a replayed round, checked against what its replay says: `endedAfter` is when the
// round ended after its start (nothing: it had not ended, or its replay was over), `failure` what
// went wrong meanwhile (empty: nothing), `end` the round at the end. Throws GameError with the
// reason it does not verify.
ReplayResult checkReplayEnd(const Replay& replay, std::optional<Micros> endedAfter, const std::string& failure,
                            const GameState& end);

class ReplayChecker {
public:
    // Throws GameError with a one-line reason when the replay does not start as a round starts
    // (game/RoundStart.h), when its round does not end, or ends otherwise than the file says
    // (another time, score or lives).
    ReplayResult verify(const Replay& replay) const;
    // readReplay, then verify.
    ReplayResult verifyFile(std::string_view bytes) const { return verify(readReplay(bytes)); }
};

} // namespace kobrlin
