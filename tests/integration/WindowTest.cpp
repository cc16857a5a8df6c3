// The window object driven in-process through the runner: what its screen shows, and its hints.
#include "tools/scenario/Scenario.h"

#include "platform/SdlText.h"
#include "render/Composer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kobrlin {
namespace {

class NullFrameHost : public render::FrameHost {
public:
    void showScore(int32_t) override {}
    void showTimeLeft(int32_t) override {}
    void presentFrame() override {}
};

uint32_t blendChannelWise(uint32_t s, uint32_t d, int a)
{
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= ((sc * a + dc * (255 - a)) / 256) << shift;
    }
    return out;
}

TEST(Screenshot, MissMarkerIsLabel00BlendedOverTheSceneAtTheFramesOpacity)
{
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner(catalogue, text, nullptr, 1, log);
    runner.execute("click 180 180"); // START; Santa faces the front, so the first gift is missed
    runner.execute("until lives == 2 10000");
    runner.execute("wait 300");
    const GameState shown = runner.lastFrameState();
    ASSERT_EQ(shown.lives, 2);
    ASSERT_GT(shown.missAlpha, 0);
    ASSERT_LT(shown.missAlpha, 200);

    // The same frame without the marker: what the marker is blended over.
    GameState under = shown;
    under.missAlpha = 0;
    render::Surface scene;
    NullFrameHost host;
    render::composeFrame(under, catalogue, &scene, host);

    const Image screen = runner.screen();
    const Sprite& marker = catalogue.findSprite("label00");
    int blended = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const uint32_t s = marker.image.at(x, y);
            const uint32_t d = scene.pixel(170 + x, 260 + y) | 0xFF000000u;
            const uint32_t want =
                (s & 0xFFFFFF) == (kKeyGreen & 0xFFFFFF) ? d : blendChannelWise(s, d, shown.missAlpha);
            ASSERT_EQ(screen.at(72 + 170 + x, 33 + 260 + y), want) << "at " << x << ", " << y;
            blended += want != d;
        }
    }
    EXPECT_GT(blended, 300); // the lettering really shows
}

} // namespace
} // namespace kobrlin

namespace kobrlin {
namespace {

TEST(Hints, ShowAfterTheyRestHalfASecondAndGoWhenThePointerMovesOff)
{
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner(catalogue, text, nullptr, 1, log);
    runner.execute("click 180 180");
    runner.execute("move 260 460"); // the score icon, hint "Skóre"
    runner.execute("wait 400");
    EXPECT_FALSE(runner.window().hintShown());
    runner.execute("move 262 461"); // resting on the same control keeps the count going
    runner.execute("wait 150");
    EXPECT_TRUE(runner.window().hintShown());
    runner.execute("move 300 200");
    EXPECT_FALSE(runner.window().hintShown());
    runner.execute("move 560 460"); // EXIT: its twin `menu` shows and carries "Na Menu"
    runner.execute("wait 600");
    EXPECT_TRUE(runner.window().hintShown());
}

} // namespace
} // namespace kobrlin
