/*
 * Keeps the running timers, those enabled and not frozen, as a sorted run of keys whose first is
 * the next tick. A key repeats its timer's due time, so code that changes one must renew the other
 * and restore the order. Starting, stopping, freezing and thawing add or remove a key only when
 * the timer enters or leaves that run.
 */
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

// The timer must have no key yet, as nothing here looks for a second one. Due at 15625, catchZone
// gets key 125000 and giftMotion 125002, so the tie goes to catchZone.
void TimerEngine::addRunning(size_t i)
{
    const int64_t key = keyOf(timers_[i].due, i);
    size_t k = running_++;
    for (; k > 0 && keys_[k - 1] > key; --k)
        keys_[k] = keys_[k - 1];
    keys_[k] = key;
}

void TimerEngine::sortRunning()
{
    for (size_t k = 1; k < running_; ++k) {
        const int64_t key = keys_[k];
        size_t j = k;
        for (; j > 0 && keys_[j - 1] > key; --j)
            keys_[j] = keys_[j - 1];
        keys_[j] = key;
    }
}

void TimerEngine::removeRunning(size_t i)
{
    size_t k = 0;
    while (k < running_ && idOf(keys_[k]) != i)
        ++k;
    if (k == running_)
        return;
    for (; k + 1 < running_; ++k)
        keys_[k] = keys_[k + 1];
    --running_;
}

void TimerEngine::start(TimerId id)
{
    Timer& t = timers_[index(id)];
    t.enabled = true;
    t.due = now_ + t.interval;
    // Counts for a frozen timer: it gets no key now, and thaw works out its due time from this.
    t.left = t.interval;
    if (!t.frozen)
        addRunning(index(id));
}

void TimerEngine::stop(TimerId id)
{
    Timer& t = timers_[index(id)];
    t.enabled = false;
    if (!t.frozen)
        removeRunning(index(id));
}

void TimerEngine::freeze(TimerId id)
{
    Timer& t = timers_[index(id)];
    if (t.frozen)
        return;
    t.frozen = true;
    // Due at 15625 and frozen at 10000, a timer has 5625 left; thawed at 50000, it is due at
    // 55625. An overdue one keeps 0 and is due at the thaw itself.
    t.left = t.enabled ? std::max<Micros>(0, t.due - now_) : t.interval;
    if (t.enabled)
        removeRunning(index(id));
}

void TimerEngine::thaw(TimerId id)
{
    Timer& t = timers_[index(id)];
    if (!t.frozen)
        return;
    t.frozen = false;
    if (t.enabled) {
        t.due = now_ + t.left;
        addRunning(index(id));
    }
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
    // The old flags tell whether a key exists, so it is removed before they are overwritten.
    if (t.enabled && !t.frozen)
        removeRunning(index(id));
    t.enabled = phase.enabled;
    t.frozen = phase.frozen;
    t.due = phase.due + origin;
    t.left = phase.left;
    if (t.enabled && !t.frozen)
        addRunning(index(id));
}

void TimerEngine::dropStalledTicks(Micros until)
{
    // A stall (the loop was held up): ticks overdue by more than the limit are dropped, not
    // replayed; the timer goes on from its next due time after `until`, keeping its phase.
    if (running_ == 0 || until - (keys_[0] >> kIdBits) <= kStallLimitUs)
        return; // the first key is the most overdue
    const size_t running = running_;
    // The loop still reads the old keys through the saved count; addRunning then rebuilds the
    // order from empty.
    running_ = 0;
    for (size_t k = 0; k < running; ++k) {
        const size_t i = idOf(keys_[k]);
        Timer& t = timers_[i];
        // With `until` at 1000000, a fast timer due at 700000 is 300000 late and moves on 20
        // periods to 1012500. One late by exactly the limit keeps its ticks.
        if (until - t.due > kStallLimitUs)
            t.due += ((until - t.due) / t.interval + 1) * t.interval;
    }
    for (size_t i = 0; i < timers_.size(); ++i)
        if (timers_[i].enabled && !timers_[i].frozen)
            addRunning(i);
}

} // namespace kobrlin
