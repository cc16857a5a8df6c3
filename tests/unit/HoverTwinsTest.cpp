/*
 * Runs the hover logic against a control tree and a timer engine, checking lit twin pictures under
 * the pointer and hints that appear once the pointer has rested. The hover acts on the same
 * control tree that the tests change and inspect, and the hint's tick reaches it only through the
 * fixture's pass. A hint test therefore calls rest first and lets time pass afterwards.
 */
#include "app/HoverTwins.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

using ui::ControlId;
using ui::indexOf;

class HoverTwinsTest : public testing::Test {
protected:
    void SetUp() override { controls.setVisible(ControlId::menuScreen, false); }
    // Lets `us` pass on the timers, handing the hint's tick to the hover.
    void pass(Micros us)
    {
        timers.advance(timers.now() + us, [&](TimerId id) {
            if (id == TimerId::hint)
                hover.hintDue();
        });
    }

    ui::ControlTree controls;
    TimerEngine timers;
    // Takes the two members above, which must stay declared before it because members are
    // initialised in declaration order.
    HoverTwins hover{controls, timers};
    int overSounds = 0;
};

TEST_F(HoverTwinsTest, ANormalPictureShowsItsTwinAfterTheSoundAndHidesTheListedOnes)
{
    controls.setVisible(ControlId::menuScreen, true);
    controls.setVisible(ControlId::helpButtonLit, true);
    hover.movedOver(indexOf(ControlId::startButton), [&] {
        ++overSounds;
        EXPECT_FALSE(controls[ControlId::startButtonLit].visible) << "the sound comes first";
    });
    EXPECT_EQ(overSounds, 1);
    EXPECT_TRUE(controls[ControlId::startButtonLit].visible);
    EXPECT_FALSE(controls[ControlId::helpButtonLit].visible);
}

TEST_F(HoverTwinsTest, AClearingControlHidesTwinsWithoutASound)
{
    controls.setVisible(ControlId::menuButtonLit, true);
    hover.movedOver(indexOf(ControlId::gameBackdrop), [&] { ++overSounds; });
    EXPECT_EQ(overSounds, 0);
    EXPECT_FALSE(controls[ControlId::menuButtonLit].visible);
}

TEST_F(HoverTwinsTest, AHintShowsAfterTheDelayByThePointerUntilThePointerMovesOn)
{
    hover.pointerAt(250, 450);
    hover.rest(indexOf(ControlId::scoreIcon));
    // One microsecond short of the delay nothing may show; the pass(1) below lands exactly on it.
    pass(kHintDelayUs - 1);
    EXPECT_FALSE(hover.hintShown());
    const uint64_t before = hover.revision();
    pass(1);
    ASSERT_TRUE(hover.hintShown());
    EXPECT_EQ(hover.hintText(), "Skóre");
    EXPECT_EQ(std::pair(hover.hintX(), hover.hintY()), std::pair(250, 450));
    EXPECT_GT(hover.revision(), before);
    EXPECT_FALSE(timers.enabled(TimerId::hint)) << "one hint per rest";

    hover.rest(-1);
    EXPECT_FALSE(hover.hintShown());
    EXPECT_EQ(hover.hintText(), "");
}

TEST_F(HoverTwinsTest, AHiddenControlShowsNoHint)
{
    hover.rest(indexOf(ControlId::menuButtonLit)); // hidden on the game screen at start
    pass(kHintDelayUs);
    EXPECT_FALSE(hover.hintShown());
    controls.setVisible(ControlId::menuButtonLit, true);
    // Resting elsewhere first makes the next rest a new one with its own full delay.
    hover.rest(indexOf(ControlId::scoreIcon));
    hover.rest(indexOf(ControlId::menuButtonLit));
    pass(kHintDelayUs);
    ASSERT_TRUE(hover.hintShown());
    // No hover call follows this, so the hint's answers must reflect the control's present
    // visibility.
    controls.setVisible(ControlId::menuButtonLit, false);
    EXPECT_FALSE(hover.hintShown());
    EXPECT_EQ(hover.hintText(), "");
}

} // namespace
} // namespace kobrlin
