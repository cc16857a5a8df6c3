#include "ui/Controls.h"

#include <gtest/gtest.h>

namespace kobrlin::ui {
namespace {

std::string hitName(const ControlTree& tree, int x, int y)
{
    const int i = tree.hitTest(x, y);
    return i < 0 ? "" : tree.at(i).name;
}

TEST(ControlTree, MenuPanelCoversTheGameScreenAtStart)
{
    ControlTree tree;
    EXPECT_EQ(hitName(tree, 300, 200), "Image12");
    EXPECT_EQ(hitName(tree, 180, 180), "Image13"); // the twin start2 is hidden
    tree.setVisible(ControlId::menuScreen, false);
    EXPECT_EQ(hitName(tree, 300, 200), "DXDraw1");
    EXPECT_EQ(hitName(tree, 5, 5), "Image1");
}

TEST(ControlTree, ChildWindowsLieAbovePicturesAndLaterSiblingsAboveEarlier)
{
    ControlTree tree;
    tree.setVisible(ControlId::menuScreen, false);
    tree.setVisible(ControlId::gameOverDialog, true);
    // The dialog lies over the playfield; its shape is its background.
    EXPECT_EQ(hitName(tree, 128 + 5, 112 + 5), "Shape1");
    // The name box is a child window: above the shape, and a disabled one lets the pointer through.
    EXPECT_EQ(hitName(tree, 128 + 130, 112 + 140), "Edit1");
    tree.setEnabled(ControlId::nameBox, false);
    EXPECT_EQ(hitName(tree, 128 + 130, 112 + 140), "Shape1");
    // A shown twin lies over its normal picture.
    EXPECT_EQ(hitName(tree, 128 + 290, 112 + 170), "Image8");
    tree.setVisible(ControlId::okButtonLit, true);
    EXPECT_EQ(hitName(tree, 128 + 290, 112 + 170), "ok2");
}

TEST(ControlTree, LinksTwinLiesOnePixelLowerThanItsButton)
{
    ControlTree tree;
    tree.setVisible(ControlId::linksButtonLit, true);
    EXPECT_EQ(hitName(tree, 150, 288), "Image17");
    EXPECT_EQ(hitName(tree, 150, 289), "odkazy2");
}

TEST(ControlTree, ShownNeedsEveryParentShown)
{
    ControlTree tree;
    EXPECT_FALSE(tree.isShown(ControlId::helpOk));
    tree.setVisible(ControlId::helpPanel, true);
    EXPECT_TRUE(tree.isShown(ControlId::helpOk));
    tree.setVisible(ControlId::menuScreen, false);
    EXPECT_FALSE(tree.isShown(ControlId::helpOk));
}

TEST(ControlTree, OnlyARealChangeCountsAsARepaint)
{
    ControlTree tree;
    const uint64_t start = tree.revision();
    tree.setText(ControlId::scoreLabel, "0");
    tree.setVisible(ControlId::menuScreen, true);
    EXPECT_EQ(tree.revision(), start);
    tree.setText(ControlId::scoreLabel, "10");
    EXPECT_GT(tree.revision(), start);
}

} // namespace
} // namespace kobrlin::ui
