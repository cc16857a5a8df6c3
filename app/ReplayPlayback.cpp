/*
 * Walks the round engine from one recorded input to the next, each time shifted by origin_,
 * passing ordinary inputs to deliver and taking clock jumps in one step. The loops reread the
 * ended and left flags as they go, since a step or a delivered input may set them.
 */
#include "app/ReplayPlayback.h"

#include <algorithm>

namespace kobrlin {

void ReplayPlayback::release(Micros now)
{
    // Needs a hold in progress. Held at 100 and released at 160, origin_ grows by 60, and so does
    // every later due time.
    origin_ += now - heldAt_;
    heldAt_ = -1;
}

void ReplayPlayback::walkTo(Micros until, RoundEngine& round)
{
    while (round.now() < until && !endedAt_) {
        round.advance(std::min(until, round.now() + kReplayStepUs));
    }
}

bool ReplayPlayback::feed(Micros now, RoundEngine& round, const std::function<void(const ReplayInput&)>& deliver)
{
    while (!held() && !endedAt_ && !leftRound_) {
        if (next_ >= replay_.inputs.size()) {
            walkTo(now, round); // the round plays on to its end
            break;
        }
        const ReplayInput& input = replay_.inputs[next_];
        const Micros due = origin_ + (input.kind == ReplayInputKind::jump ? input.from : input.at);
        walkTo(std::min(due, now), round);
        if (due > now || endedAt_)
            break;
        // The jump has begun but its end lies ahead, so next_ stays and the next call meets the
        // same jump. With origin_ 0, from 100 and at 400, a call at 250 stops the engine at 100
        // and returns true; a call at 400 takes the jump.
        if (input.kind == ReplayInputKind::jump && origin_ + input.at > now)
            return true;
        ++next_;
        if (input.kind == ReplayInputKind::jump)
            round.advance(origin_ + input.at);
        else
            deliver(input);
    }
    return false;
}

} // namespace kobrlin
