/*
 * Feeds focus changes, typed text and keys to a name box and checks where they end up: the text in
 * the nameBox control, the text input requests in the services log. Focus decides: without it a
 * key is declined, so the editing steps set it first.
 */
#include "app/NameBox.h"

#include "base/VirtualKeys.h"
#include "tests/unit/ServicesLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobrlin {
namespace {

using ui::ControlId;

class NameBoxTest : public testing::Test {
protected:
    // The box takes over the control's text, jmeno here, before each test; what is typed later
    // goes after it.
    void SetUp() override { box.takeControlText(); }

    ui::ControlTree controls;
    ServicesLog services;
    NameBox box{controls, services};
};

TEST_F(NameBoxTest, TextInputIsOnExactlyWhileTheBoxHoldsTheFocus)
{
    box.setFocus(true);
    box.setFocus(true);
    box.setFocus(false);
    EXPECT_EQ(services.textInput, (std::vector<bool>{true, false}));
}

TEST_F(NameBoxTest, WhileFocusedEveryKeyGoesToTheBoxAndItsTextToTheControl)
{
    EXPECT_FALSE(box.keyDown(vk::left)) << "unfocused: the key is the game's";
    box.setFocus(true);
    box.textInput("Eva");
    EXPECT_EQ(controls[ControlId::nameBox].text, "jmenoEva");
    // Back takes the last a, home moves to the front and del takes the j: jmenoEva, jmenoEv,
    // menoEv.
    EXPECT_TRUE(box.keyDown(vk::back));
    EXPECT_TRUE(box.keyDown(vk::home));
    EXPECT_TRUE(box.keyDown(vk::del));
    EXPECT_EQ(controls[ControlId::nameBox].text, "menoEv");
    const uint64_t revision = box.revision();
    EXPECT_TRUE(box.keyDown(vk::m)) << "swallowed, no music switch";
    EXPECT_TRUE(box.keyDown(vk::f1));
    EXPECT_EQ(box.revision(), revision);
    EXPECT_EQ(box.text(), "menoEv");
}

TEST_F(NameBoxTest, ADisabledBoxCannotTakeTheFocus)
{
    box.setEnabled(false);
    EXPECT_FALSE(controls[ControlId::nameBox].enabled);
    box.setFocus(true);
    EXPECT_FALSE(box.focused());
    box.textInput("x");
    EXPECT_EQ(controls[ControlId::nameBox].text, "jmeno");
    EXPECT_TRUE(services.textInput.empty());
}

} // namespace
} // namespace kobrlin
