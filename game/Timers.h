#pragma once
// The window's message timers on an injected clock (microseconds). Window thread only.
//
// Invariants: enabling a running timer keeps its period; disabling stops further ticks and
// keeps the settings. Ticks are delivered in time order, each due time at most once; ties go
// in TimerId order. While ticks are delivered, now() is the due time of the tick in hand, so
// a timer enabled by a handler counts its period from that instant. Ticks overdue by more
// than kStallLimitUs (the loop was held up) are dropped instead of replayed. A frozen timer
// (a paused round) keeps its enabled flag and the time left to its next tick, delivers
// nothing and counts no time until it is thawed; the others run on meanwhile.
#include "base/Clock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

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
    void enable(TimerId id);
    void disable(TimerId id);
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
    std::optional<Micros> nextDue() const;
    // Delivers every tick due at or before `until` in time order, then sets now() to `until`.
    // fire(id) may enable and disable timers, also the one that fired.
    void advance(Micros until, const std::function<void(TimerId)>& fire);
    // Delivers only the earliest tick due at or before `until`; false when none is due.
    // now() stays at that tick's due time.
    bool advanceOne(Micros until, const std::function<void(TimerId)>& fire);

private:
    struct Timer {
        Micros interval = 0;
        Micros due = 0;
        bool enabled = false;
        bool frozen = false;
        Micros left = 0; // while frozen: time from the freeze to the next tick
    };
    void dropStalledTicks(Micros until);
    static size_t index(TimerId id) { return static_cast<size_t>(id); }

    std::array<Timer, kTimerCount> timers_{};
    Micros now_ = 0;
};

} // namespace kobrlin
