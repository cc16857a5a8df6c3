/*
 * Freezes or thaws the round's timers as one group; paused_ turns a repeated pause or resume into
 * nothing.
 */
#include "game/Pause.h"

namespace kobrlin {

void RoundPause::pause(TimerEngine& timers)
{
    if (paused_)
        return;
    paused_ = true;
    for (TimerId id : kRoundTimers)
        timers.freeze(id);
}

void RoundPause::resume(TimerEngine& timers)
{
    if (!paused_)
        return;
    paused_ = false;
    for (TimerId id : kRoundTimers)
        timers.thaw(id);
}

} // namespace kobrlin
