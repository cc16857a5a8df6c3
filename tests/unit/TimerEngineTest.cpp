#include "game/Timers.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobrlin {
namespace {

struct Tick {
    TimerId id;
    Micros at;
    bool operator==(const Tick&) const = default;
};

class TimerEngineTest : public ::testing::Test {
protected:
    void advance(Micros until)
    {
        engine.advance(until, [&](TimerId id) {
            ticks.push_back({id, engine.now()});
            if (onTick)
                onTick(id);
        });
    }
    int count(TimerId id) const
    {
        int n = 0;
        for (const Tick& t : ticks)
            n += t.id == id;
        return n;
    }

    TimerEngine engine;
    std::vector<Tick> ticks;
    std::function<void(TimerId)> onTick;
};

TEST_F(TimerEngineTest, FastTimersTickSixtyFourTimesASecond)
{
    engine.enable(TimerId::fall);
    for (Micros t = 0; t <= 1000000; t += 1000)
        advance(t);
    EXPECT_EQ(count(TimerId::fall), 64);
    EXPECT_EQ(ticks.front().at, kFastTickUs);
}

TEST_F(TimerEngineTest, EnablingARunningTimerKeepsItsPeriod)
{
    engine.enable(TimerId::Timer1);
    advance(100000);
    engine.enable(TimerId::Timer1);
    advance(150000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].at, 150000);
}

TEST_F(TimerEngineTest, DisablingStopsTicksAndReenablingRestartsThePeriod)
{
    engine.enable(TimerId::Timer2);
    advance(1000000);
    engine.disable(TimerId::Timer2);
    advance(2000000);
    EXPECT_TRUE(ticks.empty());
    engine.enable(TimerId::Timer2);
    EXPECT_EQ(engine.nextDue(), 2000000 + kClockTickUs);
}

TEST_F(TimerEngineTest, HandlerMayDisableItsOwnTimer)
{
    engine.enable(TimerId::nahoda);
    onTick = [&](TimerId id) { engine.disable(id); };
    advance(200000);
    EXPECT_EQ(count(TimerId::nahoda), 1);
}

TEST_F(TimerEngineTest, TimerEnabledInAHandlerCountsFromTheTickInHand)
{
    engine.enable(TimerId::control);
    onTick = [&](TimerId id) {
        if (id == TimerId::control)
            engine.enable(TimerId::Timer1);
    };
    advance(kFastTickUs + kTimer1Us);
    EXPECT_EQ(ticks.back(), (Tick{TimerId::Timer1, kFastTickUs + kTimer1Us}));
}

TEST_F(TimerEngineTest, TiesGoInTimerOrder)
{
    for (TimerId id : {TimerId::timera, TimerId::fall, TimerId::control, TimerId::timers})
        engine.enable(id);
    advance(kFastTickUs);
    std::vector<TimerId> order;
    for (const Tick& t : ticks)
        order.push_back(t.id);
    EXPECT_EQ(order, (std::vector<TimerId>{TimerId::control, TimerId::fall, TimerId::timers, TimerId::timera}));
}

// The loop presents a frame per display refresh; ticks that fell due meanwhile come late,
// in time order, once each, and the pace stays 64 per second whatever the refresh rate.
class TimerPaceUnderFrames : public TimerEngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimerPaceUnderFrames, KeepsSixtyFourTicksPerSecond)
{
    const int hz = GetParam();
    engine.enable(TimerId::control);
    engine.enable(TimerId::fall);
    for (int frame = 1; frame <= hz * 10; ++frame)
        advance(static_cast<Micros>(frame) * 1000000 / hz);
    EXPECT_EQ(count(TimerId::fall), 640);
    EXPECT_EQ(count(TimerId::control), 640);
    for (size_t i = 1; i < ticks.size(); ++i)
        ASSERT_LE(ticks[i - 1].at, ticks[i].at);
    // control and fall alternate, so the catch zone sees every fall step.
    for (size_t i = 0; i + 1 < ticks.size(); i += 2)
        ASSERT_NE(ticks[i].id, ticks[i + 1].id);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, TimerPaceUnderFrames, ::testing::Values(60, 75, 144));

TEST_F(TimerEngineTest, ShortDelaysAreCaughtUpButAStallIsDropped)
{
    engine.enable(TimerId::fall);
    advance(200000); // 12 ticks, late but within the limit: all delivered
    EXPECT_EQ(count(TimerId::fall), 12);
    ticks.clear();
    advance(200000 + 1000000); // a one-second stall: nothing replayed
    EXPECT_TRUE(ticks.empty());
    advance(200000 + 1000000 + kFastTickUs);
    EXPECT_EQ(count(TimerId::fall), 1);
}

TEST_F(TimerEngineTest, FrozenTimerResumesWithTheTimeItHadLeft)
{
    engine.enable(TimerId::Timer2);
    advance(400000);
    engine.freeze(TimerId::Timer2);
    EXPECT_EQ(engine.nextDue(), std::nullopt);
    advance(400000 + 5000000); // far longer than a stall: nothing replayed, nothing dropped
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(engine.enabled(TimerId::Timer2));
    engine.thaw(TimerId::Timer2);
    EXPECT_EQ(engine.nextDue(), 5400000 + kClockTickUs - 400000);
    for (Micros t = 5400000; t <= 5400000 + 2 * kClockTickUs; t += 10000)
        advance(t);
    EXPECT_EQ(ticks, (std::vector<Tick>{{TimerId::Timer2, 5400000 + kClockTickUs - 400000},
                                        {TimerId::Timer2, 5400000 + 2 * kClockTickUs - 400000}}));
}

TEST_F(TimerEngineTest, TimersNotFrozenRunOnMeanwhile)
{
    engine.enable(TimerId::fall);
    engine.enable(TimerId::hint);
    engine.freeze(TimerId::fall);
    advance(kHintDelayUs);
    EXPECT_EQ(ticks, (std::vector<Tick>{{TimerId::hint, kHintDelayUs}}));
}

TEST_F(TimerEngineTest, EnablingAFrozenTimerCountsItsPeriodFromTheThaw)
{
    engine.freeze(TimerId::Timer1);
    engine.enable(TimerId::Timer1);
    advance(1000000);
    EXPECT_TRUE(ticks.empty());
    engine.thaw(TimerId::Timer1);
    EXPECT_EQ(engine.nextDue(), 1000000 + kTimer1Us);
    engine.freeze(TimerId::fall); // a disabled timer stays disabled through a freeze
    engine.thaw(TimerId::fall);
    EXPECT_FALSE(engine.enabled(TimerId::fall));
}

} // namespace
} // namespace kobrlin
