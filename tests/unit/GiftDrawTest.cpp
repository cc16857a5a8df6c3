#include "game/Seed.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kobrlin {
namespace {

// One seed, one round of gifts, whichever library the build has: the browser's round can be
// played again in the scenario runner.
TEST(GiftDraw, GivesTheSameGiftsFromOneSeedOnEveryPlatform)
{
    std::mt19937 generator(2027);
    std::vector<int32_t> drawn;
    for (int i = 0; i < 10; ++i)
        drawn.push_back(drawBelow(generator, 12));
    EXPECT_EQ(drawn, (std::vector<int32_t>{9, 3, 10, 4, 9, 6, 10, 10, 6, 8}));
}

TEST(GiftDraw, StaysInRangeForEveryCount)
{
    for (int32_t count : {1, 2, 12, 1000, 2147483647}) {
        std::mt19937 generator(static_cast<uint32_t>(count));
        for (int i = 0; i < 2000; ++i) {
            const int32_t n = drawBelow(generator, count);
            ASSERT_GE(n, 0);
            ASSERT_LT(n, count);
        }
    }
}

#ifdef __GLIBCXX__
// The desktop game drew its gifts with libstdc++'s distribution: its rounds stay as they were.
TEST(GiftDraw, DrawsAsTheDesktopGameAlwaysDid)
{
    for (uint32_t seed : {0u, 1u, 7u, 86399999u, 4294967295u}) {
        std::mt19937 ours(seed), theirs(seed);
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(drawBelow(ours, 12), std::uniform_int_distribution<int32_t>(0, 11)(theirs)) << seed << ' ' << i;
    }
}
#endif

} // namespace
} // namespace kobrlin
