#include "game/Timers.h"

#include <algorithm>

namespace kobrlin {

TimerEngine::TimerEngine()
{
    for (int i = 0; i < kTimerCount; ++i)
        timers_[i].interval = kFastTickUs;
    timers_[index(TimerId::roundClock)].interval = kClockTickUs;
    timers_[index(TimerId::kickLock)].interval = kKickLockUs;
    timers_[index(TimerId::hint)].interval = kHintDelayUs;
}

void TimerEngine::enable(TimerId id)
{
    Timer& t = timers_[index(id)];
    if (t.enabled)
        return;
    t.enabled = true;
    t.due = now_ + t.interval;
    t.left = t.interval;
}

void TimerEngine::freeze(TimerId id)
{
    Timer& t = timers_[index(id)];
    if (t.frozen)
        return;
    t.frozen = true;
    t.left = t.enabled ? std::max<Micros>(0, t.due - now_) : t.interval;
}

void TimerEngine::thaw(TimerId id)
{
    Timer& t = timers_[index(id)];
    if (!t.frozen)
        return;
    t.frozen = false;
    if (t.enabled)
        t.due = now_ + t.left;
}

TimerPhase TimerEngine::phase(TimerId id, Micros origin) const
{
    const Timer& t = timers_[index(id)];
    // A stopped timer's due time means nothing: enabling it counts afresh.
    return {t.enabled, t.frozen, t.enabled ? t.due - origin : 0, t.left};
}

void TimerEngine::setPhase(TimerId id, const TimerPhase& phase, Micros origin)
{
    Timer& t = timers_[index(id)];
    t.enabled = phase.enabled;
    t.frozen = phase.frozen;
    t.due = phase.due + origin;
    t.left = phase.left;
}

void TimerEngine::disable(TimerId id)
{
    timers_[index(id)].enabled = false;
}

std::optional<Micros> TimerEngine::nextDue() const
{
    std::optional<Micros> best;
    for (const Timer& t : timers_)
        if (t.enabled && !t.frozen && (!best || t.due < *best))
            best = t.due;
    return best;
}

void TimerEngine::advance(Micros until, const std::function<void(TimerId)>& fire)
{
    if (until < now_)
        return;
    while (advanceOne(until, fire)) {
    }
    now_ = until;
}

void TimerEngine::dropStalledTicks(Micros until)
{
    // A stall (the loop was held up): ticks overdue by more than the limit are dropped, not
    // replayed; the timer goes on from its next due time after `until`, keeping its phase.
    for (Timer& t : timers_) {
        if (t.enabled && !t.frozen && until - t.due > kStallLimitUs)
            t.due += ((until - t.due) / t.interval + 1) * t.interval;
    }
}

bool TimerEngine::advanceOne(Micros until, const std::function<void(TimerId)>& fire)
{
    if (until < now_)
        return false;
    dropStalledTicks(until);
    int next = -1;
    for (int i = 0; i < kTimerCount; ++i) {
        const Timer& t = timers_[i];
        if (t.enabled && !t.frozen && t.due <= until && (next < 0 || t.due < timers_[next].due))
            next = i;
    }
    if (next < 0)
        return false;
    Timer& t = timers_[next];
    now_ = t.due;
    t.due += t.interval;
    fire(static_cast<TimerId>(next));
    return true;
}

} // namespace kobrlin
