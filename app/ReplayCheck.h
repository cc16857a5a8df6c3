#pragma once
// Plays a replay headless through the real window object, with no frames composed, no sound and
// no files, and reads the result the game-over dialog would show. What `kobrlin-scenario --verify`
// and the score server use. One checker may verify many replays, one at a time; a thread may
// own one checker each (the catalogue is shared read-only).
#include "assets/Catalogue.h"
#include "game/Replay.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kobrlin {

struct ReplayResult {
    int32_t score = 0; // as the game-over dialog shows it
    int32_t lives = 0;
    uint32_t seed = 0;
    uint64_t draws = 0;
};

class ReplayChecker {
public:
    explicit ReplayChecker(const Catalogue& catalogue) : catalogue_(catalogue) {}
    // Throws GameError with a one-line reason when the replay does not start as a round starts
    // (game/RoundStart.h), when its round does not end, or ends otherwise than the file says
    // (another time, score or lives).
    ReplayResult verify(const Replay& replay) const;
    // readReplay, then verify.
    ReplayResult verifyFile(std::string_view bytes) const { return verify(readReplay(bytes)); }

private:
    const Catalogue& catalogue_;
};

// A replay file's bytes, at most kMaxReplayBytes of a regular file; throws GameError naming
// the file when it cannot be read.
std::string readReplayFile(const std::string& path);

} // namespace kobrlin
