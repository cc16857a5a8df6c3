// Santa's stances as shipped: what lets a player tell the eight apart at actual size. The sack
// on his back hangs on the side he turns away from (hidden from the front, square from behind);
// the up-kick stance flings its arms wide; every stance stands on the same pixel row, and every kick
// jumps so that its boot meets the gift where the rules catch it.
#include "assets/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace kobrlin {
namespace {

constexpr int kFeetRow = 76;
constexpr int kBelowTheSackRow = 58; // the kicking boot's sole is brown too: look above it

class SantaSprites : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue_ = std::make_unique<Catalogue>(); }
    static void TearDownTestSuite() { catalogue_.reset(); }
    static const Image& stance(int pose)
    {
        return catalogue_->sprite(static_cast<SpriteId>(indexOf(SpriteId::stance1) + static_cast<size_t>(pose - 1)))
            .image;
    }

    static inline std::unique_ptr<Catalogue> catalogue_;
};

bool isSackBrown(uint32_t px)
{
    const int r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
    return r > 100 && r < 200 && g > 55 && g < 130 && b < 80 && r > g + 25;
}

struct Figure {
    int left = 80, right = -1, lowest = -1;
    int sackPixels = 0;
    double sackX = 0; // mean column of the sack's pixels
    double centre() const { return (left + right) / 2.0; }
    int width() const { return right - left + 1; }
};

Figure measure(const Image& image)
{
    Figure f;
    long sackSum = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t px = image.at(x, y);
            if (px == kKeyGreen)
                continue;
            f.left = std::min(f.left, x);
            f.right = std::max(f.right, x);
            f.lowest = y;
            if (y < kBelowTheSackRow && isSackBrown(px)) {
                ++f.sackPixels;
                sackSum += x;
            }
        }
    }
    if (f.sackPixels > 0)
        f.sackX = static_cast<double>(sackSum) / f.sackPixels;
    return f;
}

TEST_F(SantaSprites, EveryStanceStandsOnTheSameRowAndEveryKickJumps)
{
    for (SpriteId id : {SpriteId::stance1, SpriteId::stance2, SpriteId::stance3, SpriteId::stance4, SpriteId::stance5,
                        SpriteId::stance6, SpriteId::stance7, SpriteId::stance8}) {
        SCOPED_TRACE(spriteName(id));
        EXPECT_EQ(measure(catalogue_->sprite(id).image).lowest, kFeetRow);
    }
    for (SpriteId id : {SpriteId::kickLeft1, SpriteId::kickRight1, SpriteId::kickUp1}) {
        SCOPED_TRACE(spriteName(id));
        EXPECT_LE(measure(catalogue_->sprite(id).image).lowest, kFeetRow - 6);
    }
}

TEST_F(SantaSprites, EveryKicksBootMeetsTheGiftAtTheHeightItIsCaught)
{
    // Santa stands at (170, 190); a gift is caught once down at y 200, so its 37 rows cover the
    // sprite's rows 10 to 47, beside his head. The boot (dark, as no coat or beard is) has to be
    // there, on the kicking side, clear of the body's outline.
    struct Case {
        SpriteId kick;
        int fromX, toX;
    };
    for (const Case& c :
         {Case{SpriteId::kickLeft1, 0, 24}, Case{SpriteId::kickRight1, 56, 80}, Case{SpriteId::kickUp1, 0, 24}}) {
        SCOPED_TRACE(spriteName(c.kick));
        const Image& image = catalogue_->sprite(c.kick).image;
        int boot = 0;
        for (int y = 28; y <= 47; ++y)
            for (int x = c.fromX; x < c.toX; ++x) {
                const uint32_t px = image.at(x, y);
                const int brightest = std::max({px >> 16 & 0xFF, px >> 8 & 0xFF, px & 0xFF});
                boot += px != kKeyGreen && brightest < 75;
            }
        EXPECT_GE(boot, 25);
    }
}

TEST_F(SantaSprites, TheSackShowsOnTheSideHeTurnsAwayFrom)
{
    struct Case {
        int pose;
        int side; // +1 right of the figure's centre, -1 left, 0 square behind him
    };
    for (const Case& c : {Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{5, 0}, Case{6, -1}, Case{7, -1}, Case{8, -1}}) {
        SCOPED_TRACE(c.pose);
        const Figure f = measure(stance(c.pose));
        ASSERT_GT(f.sackPixels, 50);
        const double offset = f.sackX - f.centre();
        if (c.side == 0)
            EXPECT_LT(std::abs(offset), 2.0);
        else
            EXPECT_GT(offset * c.side, 5.0);
    }
    EXPECT_LT(measure(stance(1)).sackPixels, 20) << "from the front the sack hides behind him";
}

TEST_F(SantaSprites, TheUpKickStanceIsWiderThanTheHalfTurnsBesideIt)
{
    const int upKick = measure(stance(5)).width();
    for (int pose : {4, 6}) {
        SCOPED_TRACE(pose);
        EXPECT_GE(upKick * 2, measure(stance(pose)).width() * 3) << "arms flung wide: half as wide again";
    }
}

TEST_F(SantaSprites, MirroredStancesHaveOneWidth)
{
    for (auto [a, b] : {std::pair{2, 8}, std::pair{3, 7}, std::pair{4, 6}}) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(measure(stance(a)).width(), measure(stance(b)).width(), 2);
    }
}

} // namespace
} // namespace kobrlin
