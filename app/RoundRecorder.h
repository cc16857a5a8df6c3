#pragma once
// The player's round as it is played: where it started (the engine's start point) and every
// input that reaches the window during it, on the round engine's clock, until it ends or is left.
// Window thread only.
//
// Invariant: inputs in time order, at most kMaxReplayInputs of them.
#include "game/Replay.h"
#include "game/RoundEngine.h"

#include <optional>
#include <string>

namespace kobrlin {

class RoundRecorder {
public:
    // A round starts now.
    void begin(const RoundEngine& round);
    // A round left unfinished is no replay.
    void cancel() { recording_.reset(); }
    bool recording() const { return recording_.has_value(); }

    void input(Micros now, ReplayInputKind kind, int32_t a, int32_t b = 0, const std::string& text = {});
    // The clock is about to move from `from` to `to` in one step; a step this long drops ticks,
    // which a replay must drop the same way.
    void clockStep(Micros from, Micros to);
    // The round has ended now: its replay, when one was being recorded.
    std::optional<Replay> finish(const RoundEngine& round);

private:
    struct Recording {
        Replay replay;
        Micros origin = 0; // the round's start on the engine's clock
    };
    std::optional<Recording> recording_;
};

} // namespace kobrlin
