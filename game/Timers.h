#pragma once
// The window's message timers on an injected clock (microseconds). Window thread only.
//
// Invariants: enabling a running timer keeps its period; disabling stops further ticks and
// keeps the settings. Ticks are delivered in time order, each due time at most once; ties go
// in TimerId order. While ticks are delivered, now() is the due time of the tick in hand, so
// a timer enabled by a handler counts its period from that instant. Ticks overdue by more
// than kStallLimitUs (the loop was held up) are dropped instead of replayed. A frozen timer
// (a paused round) keeps its enabled flag and the time left to its next tick, delivers
// nothing and counts no time until it is thawed; the others run on meanwhile. Ticks that the
// caller vouches for as quiet may be counted off undelivered (passQuietTicks): each timer's phase
// stays as if they had come.
#include "base/Clock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace kobrlin {

// The round's message timers, by what each drives. The order is the tie order of delivery.
enum class TimerId {
    catchZone,  // checks the gift at Santa's feet: kick, miss, round end
    roundClock, // counts the round's time down
    giftMotion, // moves the gift down and a kicked gift out
    giftDraw,   // draws the next gift's type
    kickLock,   // releases the stance after a kick
    popupFade,  // fades the score popup
    missFade,   // fades the miss sign
    hint,       // the tool-tip's delay
    count
};
constexpr int kTimerCount = static_cast<int>(TimerId::count);

// Fast timers tick at the platform clock rate of 64 per second, which gives the game its pace.
constexpr Micros kFastTickUs = 15625;
constexpr Micros kKickLockUs = 150000;
constexpr Micros kClockTickUs = 1100000;
constexpr Micros kHintDelayUs = 500000;
constexpr Micros kStallLimitUs = 250000;

// A timer's standing, with its due time counted from an origin of the caller's: what a replay
// keeps of the round's timers at its start.
struct TimerPhase {
    bool enabled = false;
    bool frozen = false;
    Micros due = 0;  // next tick, relative to the origin
    Micros left = 0; // while frozen: time to the next tick
    bool operator==(const TimerPhase&) const = default;
};

class TimerEngine {
public:
    TimerEngine();

    Micros interval(TimerId id) const { return timers_[index(id)].interval; }
    // Enabling an enabled timer and disabling a stopped one change nothing (the rules ask often).
    void enable(TimerId id)
    {
        if (!timers_[index(id)].enabled)
            start(id);
    }
    void disable(TimerId id)
    {
        if (timers_[index(id)].enabled)
            stop(id);
    }
    bool enabled(TimerId id) const { return timers_[index(id)].enabled; }

    // Freezing stops the timer's clock where it stands; thawing restarts it from now(), so the
    // tick comes as late as the freeze lasted and the period goes on unchanged. Enabling a frozen
    // timer counts its whole period from the thaw.
    void freeze(TimerId id);
    void thaw(TimerId id);
    bool frozen(TimerId id) const { return timers_[index(id)].frozen; }

    // The timer's standing relative to `origin`, and the same standing set back at another one.
    TimerPhase phase(TimerId id, Micros origin) const;
    void setPhase(TimerId id, const TimerPhase& phase, Micros origin);

    Micros now() const { return now_; }
    // Earliest due time of an enabled timer, if any.
    std::optional<Micros> nextDue() const
    {
        if (running_ == 0)
            return std::nullopt;
        return keys_[0] >> kIdBits;
    }
    // Delivers every tick due at or before `until` in time order, then sets now() to `until`.
    // fire(id) may enable and disable timers, also the one that fired. Before each tick,
    // between(until) may pass quiet ticks (passQuietTicks). With Stalls::kept nothing is dropped:
    // for a caller whose clock is never late, so that one call goes as far as many short ones.
    enum class Stalls { dropped, kept };
    template <typename Fire> void advance(Micros until, Fire&& fire)
    {
        advance(until, fire, [](Micros) {});
    }
    template <typename Fire, typename Between>
    void advance(Micros until, Fire&& fire, Between&& between, Stalls stalls = Stalls::dropped)
    {
        if (until < now_)
            return;
        // Once the stalled ticks are gone none can fall behind again before `until`: every tick
        // delivered, and so every timer enabled by one, lies within the limit.
        if (stalls == Stalls::dropped)
            dropStalledTicks(until);
        do
            between(until);
        while (fireNext(until, fire));
        now_ = until;
    }
    // Counts off the running timers' ticks due at or before `until` without delivering them, up
    // to the first one that `quiet` does not vouch for: quiet[id] says how many of the next ticks
    // of `id` would change nothing but what passed(id, n) does for n of them, whatever the order
    // they came in (kEndlessTicks: all). Each timer keeps its phase.
    static constexpr int64_t kEndlessTicks = INT64_MAX;
    template <typename Passed>
    void passQuietTicks(Micros until, const std::array<int64_t, kTimerCount>& quiet, Passed&& passed)
    {
        if (running_ == 0)
            return;
        Micros end = until + 1; // the first tick left to deliver lies at or after this
        for (size_t k = 0; k < running_; ++k) {
            const size_t i = idOf(keys_[k]);
            if (quiet[i] != kEndlessTicks)
                end = std::min(end, timers_[i].due + quiet[i] * timers_[i].interval);
        }
        if (end <= (keys_[0] >> kIdBits))
            return;
        for (size_t k = 0; k < running_; ++k) {
            const size_t i = idOf(keys_[k]);
            Timer& t = timers_[i];
            if (t.due >= end)
                continue;
            const int64_t ticks = (end - 1 - t.due) / t.interval + 1;
            t.due += ticks * t.interval;
            keys_[k] = keyOf(t.due, i);
            passed(static_cast<TimerId>(i), ticks);
        }
        sortRunning();
    }
    // Delivers only the earliest tick due at or before `until`; false when none is due.
    // now() stays at that tick's due time.
    template <typename Fire> bool advanceOne(Micros until, Fire&& fire)
    {
        if (until < now_)
            return false;
        dropStalledTicks(until);
        return fireNext(until, fire);
    }

private:
    struct Timer {
        Micros interval = 0;
        Micros due = 0;
        bool enabled = false;
        bool frozen = false;
        Micros left = 0; // while frozen: time from the freeze to the next tick
    };
    void start(TimerId id);
    void stop(TimerId id);
    void dropStalledTicks(Micros until);
    // The running timers (enabled, not frozen) are kept in keys_ in the order their ticks come:
    // each key is due * 8 + id, so that one comparison orders by due time and ties by id. The next
    // tick is the first key's, and a tick moves only its own key back.
    static constexpr int kIdBits = 3;
    static_assert(kTimerCount <= (1 << kIdBits));
    static int64_t keyOf(Micros due, size_t i) { return due * (1 << kIdBits) + static_cast<int64_t>(i); }
    static size_t idOf(int64_t key) { return static_cast<size_t>(key & ((1 << kIdBits) - 1)); }
    void sortRunning();
    void addRunning(size_t i);
    void removeRunning(size_t i);
    template <typename Fire> bool fireNext(Micros until, Fire& fire)
    {
        if (running_ == 0)
            return false;
        const int64_t key = keys_[0];
        const Micros due = key >> kIdBits;
        if (due > until)
            return false;
        const size_t next = idOf(key);
        Timer& t = timers_[next];
        now_ = due;
        t.due = due + t.interval;
        const int64_t moved = key + t.interval * (1 << kIdBits);
        size_t k = 0;
        for (; k + 1 < running_ && keys_[k + 1] < moved; ++k)
            keys_[k] = keys_[k + 1];
        keys_[k] = moved;
        fire(static_cast<TimerId>(next));
        return true;
    }
    static size_t index(TimerId id) { return static_cast<size_t>(id); }

    std::array<Timer, kTimerCount> timers_{};
    std::array<int64_t, kTimerCount> keys_{};
    size_t running_ = 0;
    Micros now_ = 0;
};

} // namespace kobrlin
