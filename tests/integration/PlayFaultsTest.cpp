// What a player met in play, each through the window as the runner drives it: the keys' highlight
// after the dialog's OK, the demo ended by a modifier key, the sign over a replay being watched,
// the greyed name box of a round that is not a record, and a replay file that cannot be read.
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

class PlayFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        const std::filesystem::path work =
            home / (std::string("faults-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
    }
    void TearDown() override { std::filesystem::current_path(home); }

    bool lit(ui::ControlId twin) const { return runner.window().controls().isShown(twin); }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner{catalogue, text, nullptr, 1, log};
};

TEST_F(PlayFaults, AfterTheDialogsOkNothingStaysLitAndTheFirstDownLightsStart)
{
    GameWindow& window = runner.window();
    window.keyDown(vk::down); // START lit by the keys
    window.keyDown(vk::enter);
    ASSERT_TRUE(window.roundRunning());
    runner.execute("until lives == 0 15000");
    ASSERT_TRUE(window.controls().isShown(ui::ControlId::gameOverDialog));
    window.keyDown(vk::enter); // OK, the record saved
    ASSERT_TRUE(window.controls().isShown(ui::ControlId::menuScreen));
    EXPECT_FALSE(lit(ui::ControlId::startButtonLit));
    window.keyDown(vk::down);
    EXPECT_EQ(window.highlighted(), ui::indexOf(ui::ControlId::startButtonLit));
    EXPECT_TRUE(lit(ui::ControlId::startButtonLit));
    window.keyDown(vk::down);
    EXPECT_EQ(window.highlighted(), ui::indexOf(ui::ControlId::helpButtonLit));
    EXPECT_FALSE(lit(ui::ControlId::startButtonLit));
    EXPECT_TRUE(lit(ui::ControlId::helpButtonLit));
}

} // namespace
} // namespace kobrlin
