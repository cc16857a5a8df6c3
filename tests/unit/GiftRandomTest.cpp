// The gift draw: one sequence for a seed whatever standard library the build uses, the one the
// Linux build always dealt, and a generator that can be set back to where a round started.
#include "game/GiftRandom.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kobrlin {
namespace {

constexpr uint32_t kSeeds[] = {0, 1, 7, 86399999, 4294967295u};

std::string firstDraws(uint32_t seed, int count)
{
    GiftRandom random(seed);
    std::string out;
    for (int i = 0; i < count; ++i)
        out += static_cast<char>('a' + random.drawType());
    return out;
}

#ifdef __GLIBCXX__
TEST(GiftRandom, DealsWhatTheDesktopBuildAlwaysDealt)
{
    // libstdc++'s distribution is the one the scenario scripts' expected outputs rest on; the
    // draw is its mapping, written down so that every library deals the same.
    for (const uint32_t seed : kSeeds) {
        std::mt19937 engine(seed);
        std::uniform_int_distribution<int32_t> libraryDraw(0, kGiftTypeCount - 1);
        GiftRandom random(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(random.drawType(), libraryDraw(engine)) << "seed " << seed << " draw " << i;
    }
}
#endif

TEST(GiftRandom, FirstDrawsOfASeedAreFixed)
{
    // The same letters on every platform (the Wine and browser tests compare theirs with these).
    EXPECT_EQ(firstDraws(1, 24), "flilabdlbcbeceeielgkfdig");
    EXPECT_EQ(firstDraws(4294967295u, 24), "bbkgjgjjadlghibikcghljej");
}

TEST(GiftRandom, ReseedingAfterTheOutputsTakenContinuesTheSequence)
{
    GiftRandom played(1234);
    for (int i = 0; i < 137; ++i)
        played.drawType();
    GiftRandom again(0);
    again.reseed(played.seed(), played.taken());
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(again.drawType(), played.drawType());
    EXPECT_EQ(again.taken(), played.taken());
}

TEST(GiftRandom, StaysInRangeForEveryCount)
{
    for (const uint32_t count : {1u, 2u, 12u, 1000u, 2147483647u, 4294967295u}) {
        GiftRandom random(count);
        for (int i = 0; i < 2000; ++i)
            ASSERT_LT(random.below(count), count);
    }
}

TEST(GiftRandom, EveryGiftComesAboutEquallyOften)
{
    GiftRandom random(99);
    int counts[kGiftTypeCount] = {};
    constexpr int kDraws = 120000;
    for (int i = 0; i < kDraws; ++i)
        ++counts[random.drawType()];
    for (const int count : counts)
        EXPECT_NEAR(count, kDraws / kGiftTypeCount, 400);
}

} // namespace
} // namespace kobrlin
