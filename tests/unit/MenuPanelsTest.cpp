/*
 * Drives one set of menu panels through a sequence of toggles and a close, comparing the list of
 * open panels along the way, so a panel left open beside the expected one shows up.
 */
#include "app/MenuPanels.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobrlin {
namespace {

std::vector<MenuPanel> openPanels(const MenuPanels& panels)
{
    std::vector<MenuPanel> open;
    // A panel missing from this list would go unchecked.
    for (MenuPanel p : {MenuPanel::help, MenuPanel::highScore, MenuPanel::links})
        if (panels.isOpen(p))
            open.push_back(p);
    return open;
}

TEST(MenuPanels, OpeningOneClosesTheOthersAndItsButtonClosesItAgain)
{
    ui::ControlTree controls;
    MenuPanels panels(controls);
    EXPECT_TRUE(openPanels(panels).empty());
    panels.toggle(MenuPanel::help);
    EXPECT_EQ(openPanels(panels), std::vector{MenuPanel::help});
    panels.toggle(MenuPanel::links);
    EXPECT_EQ(openPanels(panels), std::vector{MenuPanel::links});
    panels.toggle(MenuPanel::highScore);
    EXPECT_EQ(openPanels(panels), std::vector{MenuPanel::highScore});
    panels.toggle(MenuPanel::highScore);
    EXPECT_TRUE(openPanels(panels).empty());
    panels.toggle(MenuPanel::links);
    panels.close(MenuPanel::links);
    EXPECT_TRUE(openPanels(panels).empty());
    // Closing must also reach the control tree handed to the constructor.
    EXPECT_FALSE(controls[ui::ControlId::linksPanel].visible);
}

} // namespace
} // namespace kobrlin
