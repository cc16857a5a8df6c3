/*
 * Passes made-up microsecond times to the timer and checks both sides of its limit, one
 * microsecond early and exactly on it.
 */
#include "app/DemoTimer.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

TEST(DemoTimer, IsDueHalfAMinuteAfterTheLastInputOnTheMenu)
{
    DemoTimer timer;
    EXPECT_FALSE(timer.due(kDemoIdleUs - 1, true));
    EXPECT_TRUE(timer.due(kDemoIdleUs, true));
    timer.input(40'000'000);
    EXPECT_FALSE(timer.due(40'010'000, true)); // the next step, a frame later
    EXPECT_EQ(timer.dueAt(), 40'000'000 + kDemoIdleUs);
    EXPECT_FALSE(timer.due(40'000'000 + kDemoIdleUs - 1, true));
    EXPECT_TRUE(timer.due(40'000'000 + kDemoIdleUs, true));
}

TEST(DemoTimer, TimeOffTheMenuStartsTheWaitAgain)
{
    DemoTimer timer;
    // due() is more than a question: asked off the menu, it moves the start of the wait to that
    // time.
    EXPECT_FALSE(timer.due(100'000'000, false));
    EXPECT_FALSE(timer.due(100'000'000 + kDemoIdleUs - 1, true));
    EXPECT_TRUE(timer.due(100'000'000 + kDemoIdleUs, true));
}

} // namespace
} // namespace kobrlin
