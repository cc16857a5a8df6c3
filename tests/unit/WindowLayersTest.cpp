/*
 * Runs planFrame over a table of screen states and checks which layers the returned FramePlan asks
 * for. Every row builds its own ControlTree, so no visibility carries over from the row before,
 * and the hint, playfield and pause states go in as plain flags.
 */
#include "app/WindowLayers.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

using ui::ControlId;

struct PlanCase {
    const char* screen;
    bool menu, dialog, hint, playfield, paused;
    // Expected plan. overDialog stands for overPart holding a rectangle: the plain dialog row has
    // one, while a hint over the dialog expects overWhole instead.
    bool overOnly, showsPlayfield, overWhole, overDialog;
};

TEST(FramePlan, ThePlatformIsToldWhatToPresentForEachScreen)
{
    const PlanCase cases[] = {
        {"menu", true, false, false, true, false, true, false, false, false},
        {"menu with a hint", true, false, true, true, false, true, false, false, false},
        {"round", false, false, false, true, false, false, true, false, false},
        {"round without a playfield", false, false, false, false, false, false, false, false, false},
        {"dialog", false, true, false, true, false, false, true, false, true},
        {"hint over the dialog", false, true, true, true, false, false, true, true, false},
        {"paused round", false, false, false, true, true, false, true, true, false},
    };
    for (const PlanCase& c : cases) {
        ui::ControlTree controls;
        controls.setVisible(ControlId::menuScreen, c.menu);
        controls.setVisible(ControlId::gameOverDialog, c.dialog);
        const FramePlan plan = planFrame(controls, c.hint, c.playfield, c.paused);
        EXPECT_EQ(plan.overOnly, c.overOnly) << c.screen;
        EXPECT_EQ(plan.playfield, c.showsPlayfield) << c.screen;
        EXPECT_EQ(plan.overWhole, c.overWhole) << c.screen;
        // An assertion, unlike the checks above: a mismatch ends the test here and later rows do
        // not run.
        ASSERT_EQ(plan.overPart.has_value(), c.overDialog) << c.screen;
        if (plan.overPart) {
            const ui::ScreenRect r = *plan.overPart;
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{128, 112, 350, 225})) << c.screen;
        }
    }
}

} // namespace
} // namespace kobrlin
