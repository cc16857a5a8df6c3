/*
 * Checks two things about how a window's frame is put together. A table of screens is run through
 * planFrame to see which picture covers the window: the over layer alone, the playfield, or the
 * playfield with the over layer on all or part of it. Then one WindowLayers paints the same
 * control tree twice with different turn keys, and the pixels of the card's key slot are compared.
 */
#include "app/WindowLayers.h"

#include "FakeText.h"
#include "ui/KeysCard.h"
#include "ui/Lettering.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

using ui::ControlId;

// The flags on the first line are planFrame's inputs, those on the second the plan expected from
// them; overDialog means that overPart holds a rectangle.
struct PlanCase {
    const char* screen;
    bool menu, dialog, hint, playfield, paused;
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
        // A fresh tree for each row, so no visibility carries over from the row before.
        ui::ControlTree controls;
        controls.setVisible(ControlId::menuScreen, c.menu);
        controls.setVisible(ControlId::gameOverDialog, c.dialog);
        const FramePlan plan = planFrame(controls, c.hint, c.playfield, c.paused);
        EXPECT_EQ(plan.overOnly, c.overOnly) << c.screen;
        EXPECT_EQ(plan.playfield, c.showsPlayfield) << c.screen;
        EXPECT_EQ(plan.overWhole, c.overWhole) << c.screen;
        // A mismatch here ends the whole test, so the rows after it are not tried.
        ASSERT_EQ(plan.overPart.has_value(), c.overDialog) << c.screen;
        if (plan.overPart) {
            const ui::ScreenRect r = *plan.overPart;
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{128, 112, 350, 225})) << c.screen;
        }
    }
}

TEST(WindowLayers, TheKeysCardShowsTheTurnKeysAsSetNow)
{
    const Catalogue catalogue;
    ui::BlockText text;
    // The layers are given the catalogue's address, so the catalogue is declared first and
    // outlives them.
    WindowLayers layers(&catalogue, text);
    ui::ControlTree controls;
    controls.setVisible(ControlId::menuScreen, true);
    controls.setVisible(ControlId::helpPanel, true);
    controls.setVisible(ControlId::helpText, false);
    controls.setVisible(ControlId::keysCard, true);
    const ui::ScreenRect card = controls.screenRect(ControlId::keysCard);
    // Copies the slot row by row, offset by the card's place on screen; element 0 is its top left
    // pixel. The copy keeps the first painting comparable after the second.
    const auto slot = [&](const Image& layer) {
        std::vector<uint32_t> out;
        for (int y = 0; y < ui::kTurnKeysSlot.h; ++y)
            for (int x = 0; x < ui::kTurnKeysSlot.w; ++x)
                out.push_back(layer.at(card.x + ui::kTurnKeysSlot.x + x, card.y + ui::kTurnKeysSlot.y + y));
        return out;
    };
    // The layer is chosen by the alpha byte of the slot's first pixel: nonzero in the over layer
    // means the card was drawn there.
    const auto paint = [&] {
        const Image& under = layers.under(controls);
        const Image& over = layers.over(controls, ui::Overlay{}, 1);
        // The panel lies in whichever layer holds the menu's child windows.
        return slot(over)[0] >> 24 ? slot(over) : slot(under);
    };
    const std::vector<uint32_t> arrows = paint();
    // Being different is not enough, as a blank slot would differ too: both paintings must hold
    // more than 60 pixels of the lettering's colour.
    EXPECT_GT(std::count(arrows.begin(), arrows.end(), ui::kNightBlue), 60);
    layers.setTurnKeys({'A', 'D'});
    const std::vector<uint32_t> letters = paint(); // the same revisions: painted again all the same
    EXPECT_NE(letters, arrows);
    EXPECT_GT(std::count(letters.begin(), letters.end(), ui::kNightBlue), 60);
}

} // namespace
} // namespace kobrlin
