#pragma once
// The pause of a running round: every timer of the round stops where it stands and goes on
// from there on resuming, so the round plays on as if the pause had not been. The hint delay
// is no round timer and runs on. Window thread only.
//
// Invariant: while paused, every round timer is frozen; otherwise none is.
#include "game/Timers.h"

#include <array>

namespace kobrlin {

inline constexpr std::array<TimerId, 7> kRoundTimers{TimerId::catchZone, TimerId::roundClock, TimerId::giftMotion,  TimerId::giftDraw,
                                                     TimerId::kickLock,  TimerId::popupFade, TimerId::missFade};

class RoundPause {
public:
    bool paused() const { return paused_; }
    void pause(TimerEngine& timers);
    void resume(TimerEngine& timers);
    void toggle(TimerEngine& timers) { paused_ ? resume(timers) : pause(timers); }

private:
    bool paused_ = false;
};

} // namespace kobrlin
