#include "game/Timers.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace kobrlin {
namespace {

// Member-wise equality lets a whole record be compared with an expected list, which checks order,
// times and the absence of extra ticks at once.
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
            // Inside the callback now() is the time the tick was due and not the target of the
            // advance, so late ticks are recorded at their proper times. The record comes before
            // the hook, which may change the engine.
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

    // Starts at time 0 with no timer enabled, so a timer enabled first thing in a test is due one
    // period from 0.
    TimerEngine engine;
    std::vector<Tick> ticks;
    // Empty unless a test sets it; calling an empty std::function would throw, hence the check in
    // advance.
    std::function<void(TimerId)> onTick;
};

TEST_F(TimerEngineTest, FastTimersTickSixtyFourTimesASecond)
{
    engine.enable(TimerId::giftMotion);
    // A 64th of a second is 15625 microseconds, so the 64th tick is due at exactly 1000000. The
    // loop includes that time, and a tick due at the target itself must be delivered.
    for (Micros t = 0; t <= 1000000; t += 1000)
        advance(t);
    EXPECT_EQ(count(TimerId::giftMotion), 64);
    EXPECT_EQ(ticks.front().at, kFastTickUs);
}

TEST_F(TimerEngineTest, EnablingARunningTimerKeepsItsPeriod)
{
    engine.enable(TimerId::kickLock);
    advance(100000);
    // If this restarted the period, the tick would move to 250000 and nothing would be recorded by
    // 150000.
    engine.enable(TimerId::kickLock);
    advance(150000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].at, 150000);
}

TEST_F(TimerEngineTest, DisablingStopsTicksAndReenablingRestartsThePeriod)
{
    engine.enable(TimerId::roundClock);
    advance(1000000);
    engine.disable(TimerId::roundClock);
    // Time moves on even with no timer enabled, which is why the new period below is counted from
    // 2000000.
    advance(2000000);
    EXPECT_TRUE(ticks.empty());
    engine.enable(TimerId::roundClock);
    EXPECT_EQ(engine.nextDue(), 2000000 + kClockTickUs);
}

TEST_F(TimerEngineTest, HandlerMayDisableItsOwnTimer)
{
    engine.enable(TimerId::giftDraw);
    // The engine is still inside its advance when this runs, so it has to notice the change before
    // it looks for the next tick.
    onTick = [&](TimerId id) { engine.disable(id); };
    advance(200000);
    EXPECT_EQ(count(TimerId::giftDraw), 1);
}

TEST_F(TimerEngineTest, TimerEnabledInAHandlerCountsFromTheTickInHand)
{
    engine.enable(TimerId::catchZone);
    // The enable repeats on every later catchZone tick and does no harm, because a running timer
    // keeps its period.
    onTick = [&](TimerId id) {
        if (id == TimerId::catchZone)
            engine.enable(TimerId::kickLock);
    };
    advance(kFastTickUs + kKickLockUs);
    EXPECT_EQ(ticks.back(), (Tick{TimerId::kickLock, kFastTickUs + kKickLockUs}));
}

TEST_F(TimerEngineTest, TiesGoInTimerOrder)
{
    for (TimerId id : {TimerId::missFade, TimerId::giftMotion, TimerId::catchZone, TimerId::popupFade})
        engine.enable(id);
    advance(kFastTickUs);
    std::vector<TimerId> order;
    for (const Tick& t : ticks)
        order.push_back(t.id);
    EXPECT_EQ(order,
              (std::vector<TimerId>{TimerId::catchZone, TimerId::giftMotion, TimerId::popupFade, TimerId::missFade}));
}

// Quiet ticks are counted off up to the first one not vouched for, which comes as due, and the
// timers go on in their phases and tie order as if every tick had been delivered.
TEST_F(TimerEngineTest, QuietTicksPassUpToTheFirstThatIsNotAndKeepEveryPhase)
{
    engine.enable(TimerId::catchZone);
    advance(5000);
    for (TimerId id : {TimerId::giftMotion, TimerId::popupFade, TimerId::roundClock})
        engine.enable(id);
    std::array<int64_t, kTimerCount> quiet{};
    quiet[static_cast<size_t>(TimerId::catchZone)] = TimerEngine::kEndlessTicks;
    quiet[static_cast<size_t>(TimerId::giftMotion)] = 10; // the 11th is not quiet
    quiet[static_cast<size_t>(TimerId::popupFade)] = 3;   // nor is the 4th
    std::vector<std::pair<TimerId, int64_t>> passed;
    const auto pass = [&](TimerId id, int64_t n) { passed.emplace_back(id, n); };

    engine.passQuietTicks(2000000, quiet, pass);
    // The popup's 4th tick (5000 + 4 fast ticks) ends the stretch: each timer's ticks before it.
    EXPECT_EQ(passed, (std::vector<std::pair<TimerId, int64_t>>{
                          {TimerId::catchZone, 4}, {TimerId::giftMotion, 3}, {TimerId::popupFade, 3}}));
    advance(5000 + 5 * kFastTickUs);
    EXPECT_EQ(ticks, (std::vector<Tick>{{TimerId::giftMotion, 5000 + 4 * kFastTickUs},
                                        {TimerId::popupFade, 5000 + 4 * kFastTickUs},
                                        {TimerId::catchZone, 5 * kFastTickUs},
                                        {TimerId::giftMotion, 5000 + 5 * kFastTickUs},
                                        {TimerId::popupFade, 5000 + 5 * kFastTickUs}}));
    // Nothing quiet, or nothing due before `until`: nothing passes.
    passed.clear();
    engine.passQuietTicks(2000000, {}, pass);
    engine.passQuietTicks(engine.now(), quiet, pass);
    EXPECT_TRUE(passed.empty());
}

// The loop presents a frame per display refresh; ticks that fell due meanwhile come late,
// in time order, once each, and the pace stays 64 per second whatever the refresh rate.
class TimerPaceUnderFrames : public TimerEngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimerPaceUnderFrames, KeepsSixtyFourTicksPerSecond)
{
    const int hz = GetParam();
    engine.enable(TimerId::catchZone);
    engine.enable(TimerId::giftMotion);
    // Each time is worked out from the frame number. Adding a rounded frame length would drift: at
    // 144 Hz, 1440 frames of 6944 end at 9999360, short of the 640th tick at 10000000.
    for (int frame = 1; frame <= hz * 10; ++frame)
        advance(static_cast<Micros>(frame) * 1000000 / hz);
    EXPECT_EQ(count(TimerId::giftMotion), 640);
    EXPECT_EQ(count(TimerId::catchZone), 640);
    for (size_t i = 1; i < ticks.size(); ++i)
        ASSERT_LE(ticks[i - 1].at, ticks[i].at);
    // control and fall alternate, so the catch zone sees every fall step.
    for (size_t i = 0; i + 1 < ticks.size(); i += 2)
        ASSERT_NE(ticks[i].id, ticks[i + 1].id);
}

// At 60 Hz a frame lasts longer than a tick, so some frames must deliver two ticks per timer; at
// 144 Hz many frames deliver none.
INSTANTIATE_TEST_SUITE_P(DisplayRates, TimerPaceUnderFrames, ::testing::Values(60, 75, 144));

TEST_F(TimerEngineTest, ShortDelaysAreCaughtUpButAStallIsDropped)
{
    engine.enable(TimerId::giftMotion);
    advance(200000); // 12 ticks, late but within the limit: all delivered
    EXPECT_EQ(count(TimerId::giftMotion), 12);
    ticks.clear();
    advance(200000 + 1000000); // a one-second stall: nothing replayed
    EXPECT_TRUE(ticks.empty());
    // Dropping skips the missed ticks but leaves the timer enabled, so it ticks again within one
    // period of the stall's end.
    advance(200000 + 1000000 + kFastTickUs);
    EXPECT_EQ(count(TimerId::giftMotion), 1);
}

TEST_F(TimerEngineTest, FrozenTimerResumesWithTheTimeItHadLeft)
{
    engine.enable(TimerId::roundClock);
    advance(400000);
    engine.freeze(TimerId::roundClock);
    // A frozen timer has no due time yet still counts as enabled; the two states are separate.
    EXPECT_EQ(engine.nextDue(), std::nullopt);
    advance(400000 + 5000000); // far longer than a stall: nothing replayed, nothing dropped
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(engine.enabled(TimerId::roundClock));
    engine.thaw(TimerId::roundClock);
    EXPECT_EQ(engine.nextDue(), 5400000 + kClockTickUs - 400000);
    // Small steps keep each advance far from a stall. Only the first period is shortened by the
    // 400000 already spent; the second tick follows a full period later.
    for (Micros t = 5400000; t <= 5400000 + 2 * kClockTickUs; t += 10000)
        advance(t);
    EXPECT_EQ(ticks, (std::vector<Tick>{{TimerId::roundClock, 5400000 + kClockTickUs - 400000},
                                        {TimerId::roundClock, 5400000 + 2 * kClockTickUs - 400000}}));
}

TEST_F(TimerEngineTest, TimersNotFrozenRunOnMeanwhile)
{
    engine.enable(TimerId::giftMotion);
    engine.enable(TimerId::hint);
    engine.freeze(TimerId::giftMotion);
    advance(kHintDelayUs);
    EXPECT_EQ(ticks, (std::vector<Tick>{{TimerId::hint, kHintDelayUs}}));
}

TEST_F(TimerEngineTest, EnablingAFrozenTimerCountsItsPeriodFromTheThaw)
{
    // The freeze comes first, on a disabled timer, and has to hold when the timer is enabled. No
    // part of the period has run by the thaw, so all of it is still left.
    engine.freeze(TimerId::kickLock);
    engine.enable(TimerId::kickLock);
    advance(1000000);
    EXPECT_TRUE(ticks.empty());
    engine.thaw(TimerId::kickLock);
    EXPECT_EQ(engine.nextDue(), 1000000 + kKickLockUs);
    engine.freeze(TimerId::giftMotion); // a disabled timer stays disabled through a freeze
    engine.thaw(TimerId::giftMotion);
    EXPECT_FALSE(engine.enabled(TimerId::giftMotion));
}

} // namespace
} // namespace kobrlin
