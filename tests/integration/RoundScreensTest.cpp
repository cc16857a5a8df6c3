// The round's events as the window shows them, through the one table in app/RoundScreens.cpp.
#include "app/RoundScreens.h"
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace kobrlin {
namespace {

using ui::ControlId;

// The result follows the order of kLifeIcons, so a position in it is a position in that table:
// with 2 lives left, {true, true, false} means that the table's last icon is gone.
std::vector<bool> lifeIconsShown(const GameWindow& form)
{
    std::vector<bool> shown;
    for (ControlId icon : kLifeIcons)
        shown.push_back(form.controls().isShown(icon));
    return shown;
}

TEST(RoundScreens, LifeIconsGoRightmostFirstAndTheDialogOpensAtTheEnd)
{
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner(catalogue, text, nullptr, 1, log);
    // A reference to the runner's own window, so each later look sees the state after the latest
    // command.
    const GameWindow& form = runner.window();
    runner.execute("click 180 180"); // START; Santa faces the front, so every gift is missed
    EXPECT_FALSE(form.controls().isShown(ControlId::menuScreen));
    EXPECT_EQ(lifeIconsShown(form), (std::vector<bool>{true, true, true}));
    runner.execute("until lives == 2 20000");
    EXPECT_EQ(lifeIconsShown(form), (std::vector<bool>{true, true, false}));
    runner.execute("until lives == 1 20000");
    EXPECT_EQ(lifeIconsShown(form), (std::vector<bool>{true, false, false}));
    // Checked with one life still left, which ties the dialog to the last loss and not to an
    // earlier one.
    EXPECT_FALSE(form.controls().isShown(ControlId::gameOverDialog));
    runner.execute("until lives == 0 20000");
    EXPECT_EQ(lifeIconsShown(form), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(form.controls().isShown(ControlId::gameOverDialog));
}

} // namespace
} // namespace kobrlin
