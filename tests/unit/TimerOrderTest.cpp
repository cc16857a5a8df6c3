// The timer engine keeps its running timers in order instead of looking through all of them at
// every tick. Against the plain rule (every tick: the running timer due first, ties by id; stalls
// dropped before each tick), random enabling, disabling, freezing, thawing, phases, handlers that
// switch timers and stalls must give the same ticks at the same times.
#include "game/Timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace kobrlin {
namespace {

// The rule written plainly: a scan of every timer before each tick.
class PlainTimers {
public:
    PlainTimers()
    {
        const TimerEngine periods;
        for (int i = 0; i < kTimerCount; ++i)
            timers_[i].interval = periods.interval(static_cast<TimerId>(i));
    }
    void enable(TimerId id)
    {
        Timer& t = at(id);
        if (t.enabled)
            return;
        t.enabled = true;
        t.due = now_ + t.interval;
        t.left = t.interval;
    }
    void disable(TimerId id) { at(id).enabled = false; }
    void freeze(TimerId id)
    {
        Timer& t = at(id);
        if (t.frozen)
            return;
        t.frozen = true;
        t.left = t.enabled ? std::max<Micros>(0, t.due - now_) : t.interval;
    }
    void thaw(TimerId id)
    {
        Timer& t = at(id);
        if (!t.frozen)
            return;
        t.frozen = false;
        if (t.enabled)
            t.due = now_ + t.left;
    }
    void setPhase(TimerId id, const TimerPhase& p, Micros origin)
    {
        Timer& t = at(id);
        t.enabled = p.enabled;
        t.frozen = p.frozen;
        t.due = p.due + origin;
        t.left = p.left;
    }
    std::optional<Micros> nextDue() const
    {
        std::optional<Micros> best;
        for (const Timer& t : timers_)
            if (t.enabled && !t.frozen && (!best || t.due < *best))
                best = t.due;
        return best;
    }
    template <typename Fire> bool advanceOne(Micros until, Fire&& fire)
    {
        if (until < now_)
            return false;
        for (Timer& t : timers_)
            if (t.enabled && !t.frozen && until - t.due > kStallLimitUs)
                t.due += ((until - t.due) / t.interval + 1) * t.interval;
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
    template <typename Fire> void advance(Micros until, Fire&& fire)
    {
        if (until < now_)
            return;
        while (advanceOne(until, fire)) {
        }
        now_ = until;
    }
    Micros now() const { return now_; }

private:
    struct Timer {
        Micros interval = 0, due = 0, left = 0;
        bool enabled = false, frozen = false;
    };
    Timer& at(TimerId id) { return timers_[static_cast<size_t>(id)]; }
    std::array<Timer, kTimerCount> timers_{};
    Micros now_ = 0;
};

struct Tick {
    TimerId id;
    Micros at;
    bool operator==(const Tick&) const = default;
};

// One random run on either engine: the same choices from the same seed.
template <typename Timers> std::vector<Tick> run(uint32_t seed)
{
    Timers timers;
    std::mt19937 random(seed);
    std::vector<Tick> ticks;
    const auto anyTimer = [&] { return static_cast<TimerId>(random() % kTimerCount); };
    // A handler switches another timer now and then, as the rules do.
    const auto fire = [&](TimerId id) {
        ticks.push_back({id, timers.now()});
        const uint32_t roll = random() % 16;
        if (roll == 0)
            timers.enable(anyTimer());
        else if (roll == 1)
            timers.disable(anyTimer());
        else if (roll == 2)
            timers.disable(id);
    };
    for (int step = 0; step < 400; ++step) {
        switch (random() % 9) {
        case 0:
        case 1: timers.enable(anyTimer()); break;
        case 2: timers.disable(anyTimer()); break;
        case 3: timers.freeze(anyTimer()); break;
        case 4: timers.thaw(anyTimer()); break;
        case 5: {
            TimerPhase p;
            p.enabled = random() % 2;
            p.frozen = random() % 4 == 0;
            p.due = random() % 1200000;
            p.left = random() % 1200000;
            timers.setPhase(anyTimer(), p, timers.now());
            break;
        }
        case 6: timers.advanceOne(timers.now() + random() % 40000, fire); break;
        default: {
            // Mostly short steps, sometimes a stall.
            const Micros step = random() % 8 == 0 ? random() % 900000 : random() % 60000;
            timers.advance(timers.now() + step, fire);
        }
        }
        ticks.push_back({TimerId::count, timers.nextDue().value_or(-1)});
    }
    return ticks;
}

TEST(TimerOrder, RandomUseTicksAsThePlainRuleDoes)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const std::vector<Tick> plain = run<PlainTimers>(seed);
        ASSERT_EQ(run<TimerEngine>(seed), plain) << "seed " << seed;
        ASSERT_GT(plain.size(), 400u);
    }
}

} // namespace
} // namespace kobrlin
