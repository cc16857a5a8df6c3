// The game screen's map (game/GameScreenMap.h) against the window's layout: every control the
// map names lies where the layout puts it and in the same order, and no other control of the
// window can be under the pointer while a round is played.
#include "game/GameScreenMap.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kobrlin {
namespace {

TEST(GameScreenMap, EverySpotLiesWhereTheLayoutPutsItInPaintOrder)
{
    const ui::ControlTree controls;
    int previous = -1;
    for (const ScreenSpot& spot : kGameScreenSpots) {
        SCOPED_TRACE(spot.layoutName);
        const int index = controls.find(spot.layoutName);
        ASSERT_GE(index, 0);
        const ui::ScreenRect r = controls.screenRect(index);
        EXPECT_EQ(r.x, spot.left);
        EXPECT_EQ(r.y, spot.top);
        EXPECT_EQ(r.w, spot.width);
        EXPECT_EQ(r.h, spot.height);
        EXPECT_GT(index, previous) << "out of paint order";
        previous = index;
        const auto id = static_cast<ui::ControlId>(index);
        EXPECT_EQ(spot.role == SpotRole::button, ui::pairWithNormal(id) != nullptr);
        EXPECT_EQ(spot.role == SpotRole::clears, ui::clearingControl(id) != nullptr);
    }
    EXPECT_EQ(kScreenWidth, ui::kClientWidth);
    EXPECT_EQ(kScreenHeight, ui::kClientHeight);
}

// The buttons' twins and what they light and put out, as the window's twin tables have them.
TEST(GameScreenMap, ButtonsLightTheTwinsTheWindowLights)
{
    const ui::ControlTree controls;
    const auto spot = [&](HeadUpButton b, SpotRole role) {
        for (const ScreenSpot& s : kGameScreenSpots)
            if (s.button == b && s.role == role)
                return static_cast<ui::ControlId>(controls.find(s.layoutName));
        ADD_FAILURE();
        return ui::ControlId::gameBackdrop;
    };
    const ui::Action actions[] = {ui::Action::toMenu, ui::Action::slow, ui::Action::fast};
    for (HeadUpButton b : {HeadUpButton::menu, HeadUpButton::slow, HeadUpButton::fast}) {
        const ui::ButtonPair* pair = ui::pairWithNormal(spot(b, SpotRole::button));
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->twin, spot(b, SpotRole::twin));
        EXPECT_EQ(ui::clickAction(pair->twin), actions[static_cast<int>(b)]);
        EXPECT_EQ(ui::clickAction(pair->normal), ui::Action::none);
        const std::set<ui::ControlId> hides(pair->alsoHides.begin(), pair->alsoHides.end());
        std::set<ui::ControlId> expected;
        if (b == HeadUpButton::slow)
            expected.insert(spot(HeadUpButton::fast, SpotRole::twin));
        if (b == HeadUpButton::fast)
            expected.insert(spot(HeadUpButton::slow, SpotRole::twin));
        EXPECT_EQ(hides, expected);
    }
    const ui::ClearingControl* backdrop = ui::clearingControl(ui::ControlId::gameBackdrop);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(
        std::set<ui::ControlId>(backdrop->hides.begin(), backdrop->hides.end()),
        (std::set<ui::ControlId>{spot(HeadUpButton::menu, SpotRole::twin), spot(HeadUpButton::slow, SpotRole::twin),
                                 spot(HeadUpButton::fast, SpotRole::twin)}));
}

// While a round is played the window hides the menu, its panels and the dialog: what shows of
// the layout then is the map's controls and nothing else.
TEST(GameScreenMap, NothingElseOfTheLayoutShowsDuringARound)
{
    ui::ControlTree controls;
    for (ui::ControlId hidden : {ui::ControlId::menuScreen, ui::ControlId::gameOverDialog})
        controls.setVisible(hidden, false);
    std::set<std::string> mapped;
    for (const ScreenSpot& s : kGameScreenSpots)
        mapped.insert(s.layoutName);
    for (int i = 0; i < static_cast<int>(controls.size()); ++i)
        if (controls.isShown(i) && controls.at(i).enabled)
            EXPECT_TRUE(mapped.count(std::string(ui::kControlNames[static_cast<size_t>(i)]))) << i;
}

} // namespace
} // namespace kobrlin
