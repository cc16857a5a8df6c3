// The help panel on a device with touch: once a touch has been seen, its text speaks of taps
// (the picture twin of the keys' text), on opening and on coming back from the keys card.
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

class TouchHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        const std::filesystem::path work =
            home / (std::string("touch-help-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
    }
    void TearDown() override { std::filesystem::current_path(home); }

    bool shown(ui::ControlId id) const { return runner.window().controls().isShown(id); }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner{catalogue, text, nullptr, 1, log};
};

TEST_F(TouchHelpTest, HelpSpeaksOfTapsOnceATouchIsSeen)
{
    using ui::ControlId;
    const auto openHelp = [&] {
        runner.execute("move 190 225");
        runner.execute("wait 150");
        runner.execute("click 192 227");
        runner.execute("wait 100");
    };
    openHelp();
    EXPECT_TRUE(shown(ControlId::helpText));
    EXPECT_FALSE(shown(ControlId::helpTextTouch));

    // A touch while the help is open: the text changes at once.
    runner.window().touchSeen();
    EXPECT_FALSE(shown(ControlId::helpText));
    EXPECT_TRUE(shown(ControlId::helpTextTouch));

    // The keys card and back again (KEYS, then BACK in its place).
    runner.execute("click 411 387");
    runner.execute("wait 100");
    EXPECT_TRUE(shown(ControlId::keysCard));
    EXPECT_FALSE(shown(ControlId::helpTextTouch));
    runner.execute("click 411 387");
    runner.execute("wait 100");
    EXPECT_TRUE(shown(ControlId::helpTextTouch));
    EXPECT_FALSE(shown(ControlId::helpText));
}

TEST_F(TouchHelpTest, KeysCardStaysWhenTheFirstTouchComesOnIt)
{
    using ui::ControlId;
    runner.execute("move 190 225");
    runner.execute("wait 150");
    runner.execute("click 192 227");
    runner.execute("wait 100");
    runner.execute("click 411 387"); // KEYS
    runner.execute("wait 100");
    ASSERT_TRUE(shown(ControlId::keysCard));
    runner.window().touchSeen();
    EXPECT_TRUE(shown(ControlId::keysCard));
    EXPECT_FALSE(shown(ControlId::helpTextTouch));
}

} // namespace
} // namespace kobrlin
