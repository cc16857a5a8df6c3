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
    tree.setVisible(ControlId::main, false);
    EXPECT_EQ(hitName(tree, 300, 200), "DXDraw1");
    EXPECT_EQ(hitName(tree, 5, 5), "Image1");
}

TEST(ControlTree, ChildWindowsLieAbovePicturesAndLaterSiblingsAboveEarlier)
{
    ControlTree tree;
    tree.setVisible(ControlId::main, false);
    tree.setVisible(ControlId::gameover, true);
    // The dialog lies over the playfield; its shape is its background.
    EXPECT_EQ(hitName(tree, 128 + 5, 112 + 5), "Shape1");
    // The name box is a child window: above the shape, and a disabled one lets the pointer through.
    EXPECT_EQ(hitName(tree, 128 + 130, 112 + 140), "Edit1");
    tree.setEnabled(ControlId::Edit1, false);
    EXPECT_EQ(hitName(tree, 128 + 130, 112 + 140), "Shape1");
    // A shown twin lies over its normal picture.
    EXPECT_EQ(hitName(tree, 128 + 290, 112 + 170), "Image8");
    tree.setVisible(ControlId::ok2, true);
    EXPECT_EQ(hitName(tree, 128 + 290, 112 + 170), "ok2");
}

TEST(ControlTree, LinksTwinLiesOnePixelLowerThanItsButton)
{
    ControlTree tree;
    tree.setVisible(ControlId::odkazy2, true);
    EXPECT_EQ(hitName(tree, 150, 288), "Image17");
    EXPECT_EQ(hitName(tree, 150, 289), "odkazy2");
}

TEST(ControlTree, ShownNeedsEveryParentShown)
{
    ControlTree tree;
    EXPECT_FALSE(tree.isShown(ControlId::helpok));
    tree.setVisible(ControlId::napoveda, true);
    EXPECT_TRUE(tree.isShown(ControlId::helpok));
    tree.setVisible(ControlId::main, false);
    EXPECT_FALSE(tree.isShown(ControlId::helpok));
}

TEST(ControlTree, OnlyARealChangeCountsAsARepaint)
{
    ControlTree tree;
    const uint64_t start = tree.revision();
    tree.setText(ControlId::skore, "0");
    tree.setVisible(ControlId::main, true);
    EXPECT_EQ(tree.revision(), start);
    tree.setText(ControlId::skore, "10");
    EXPECT_GT(tree.revision(), start);
}

} // namespace
} // namespace kobrlin::ui
