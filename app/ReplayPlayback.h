#pragma once
// A recorded round played again on the window's round engine: its inputs fed back at their times
// through the window's own handlers, the timers stepped in steps short enough that none is dropped
// except where the recording says the clock jumped; the watcher's pause holds it, its clock moving
// on by the hold. Window thread only.
//
// Invariants: inputs are fed in order, each once; nothing is fed while held, after the round's end
// or once the recording left its round.
#include "game/Replay.h"
#include "game/ReplayCheck.h"
#include "game/RoundEngine.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace kobrlin {

// Who watches a replay: a player who asked for it (pause works, any other key ends it), the
// menu's demo (any key, click or button ends it), a row of the top ten (as the player's).
enum class ReplayPurpose { viewer, demo, topTen };

class ReplayPlayback {
public:
    ReplayPlayback(Replay replay, ReplayPurpose purpose) : replay_(std::move(replay)), purpose_(purpose) {}

    const Replay& replay() const { return replay_; }
    ReplayPurpose purpose() const { return purpose_; }
    // The engine stands where the recording started, now.
    void started(Micros origin) { origin_ = origin; }

    // Plays the round on up to `now`; `deliver` takes each input that falls due. True while a
    // recorded stall (a pause, say) stands until its end comes, when it jumps in one step: the
    // engine's clock is then left where it is, never ahead of the window's, which a stop would
    // hand on to the next round.
    bool feed(Micros now, RoundEngine& round, const std::function<void(const ReplayInput&)>& deliver);
    void roundEnded(Micros at) { endedAt_ = at; }
    void roundLeft() { leftRound_ = true; }
    std::optional<Micros> endedAt() const { return endedAt_; }
    bool leftRound() const { return leftRound_; }
    // The last frame of an ended round has stood long enough.
    bool over(Micros now) const { return endedAt_ && now - *endedAt_ >= kReplayHoldUs; }

    bool held() const { return heldAt_ >= 0; }
    void hold(Micros now) { heldAt_ = now; }
    // The recording goes on from where it was held.
    void release(Micros now);

private:
    void walkTo(Micros until, RoundEngine& round);

    Replay replay_;
    ReplayPurpose purpose_;
    size_t next_ = 0;    // the next input to feed
    Micros origin_ = 0;  // the recording's start on the engine's clock
    Micros heldAt_ = -1; // the watcher's pause began, -1 when not held
    std::optional<Micros> endedAt_;
    bool leftRound_ = false;
};

} // namespace kobrlin
