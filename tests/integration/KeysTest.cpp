// The window object driven in-process: a controller naming a record, the pause sign over the
// frozen playfield, and the highlight the keys move (after the dialog's OK too).
#include "tools/scenario/Scenario.h"

#include "ui/PauseSign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

// Drives one in-process game window and checks what it did through three views: the control tree,
// the bytes of the saved record file and the pixels of the screen. Scenario commands such as
// clicks and waits go through the runner, while controller and keyboard keys go straight to the
// window the runner owns, so both act on the same state. The record file is named by a relative
// path, so each test depends on the fixture having moved into its own folder first.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class KeysTest : public ::testing::Test {
protected:
    // Each test plays in a folder of its own (ctest runs them side by side).
    void SetUp() override
    {
        // Taken before the folder changes, since TearDown can only return to what is remembered
        // here.
        home = std::filesystem::current_path();
        const std::filesystem::path work =
            home / (std::string("keys-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left, so a record saved then cannot decide the outcome now.
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the test body runs. Binary mode keeps the line ends exact for the comparisons; the
        // record of -10 is low enough for a score of 0 to beat it.
        std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
    }
    void TearDown() override { std::filesystem::current_path(home); }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    // Declared last because it is built from the catalogue, text and log above and must be
    // destroyed before them. It is also built before SetUp changes the folder.
    scenario::Runner runner{catalogue, text, nullptr, 1, log};
};

TEST_F(KeysTest, ControllerNamesARecordLetterByLetterAndSavesWithA)
{
    runner.execute("click 150 180");
    runner.execute("until lives == 0 15000");
    ASSERT_TRUE(runner.window().controls().isShown(ui::ControlId::gameOverDialog));
    GameWindow& window = runner.window();
    // Three ups reach C, right moves on and down gives the dot; right and up begin a third letter,
    // which back takes away again, leaving "C.".
    for (int key : {vk::up, vk::up, vk::up, vk::right, vk::down, vk::right, vk::up, vk::back})
        window.padKey(key);
    EXPECT_EQ(window.controls()[ui::ControlId::nameBox].text, "C.");
    window.padKey(vk::enter);
    EXPECT_FALSE(window.controls().isShown(ui::ControlId::gameOverDialog));
    EXPECT_EQ(readFile("data/data.dat"), "0\r\nC.\r\n");
}

TEST_F(KeysTest, ControllerBLeavesTheDialogWithoutSaving)
{
    runner.execute("click 150 180");
    runner.execute("until lives == 0 15000");
    // Enters a letter first, so that leaving has something to discard.
    runner.window().padKey(vk::up);
    runner.window().padKey(vk::escape);
    EXPECT_TRUE(runner.window().controls().isShown(ui::ControlId::menuScreen));
    EXPECT_EQ(readFile("data/data.dat"), "-10\r\nSanta\r\n");
}

TEST_F(KeysTest, ControllerDPadDrivesTheMenuAndStartPauses)
{
    GameWindow& window = runner.window();
    window.padKey(vk::down);
    EXPECT_EQ(window.highlighted(), ui::indexOf(ui::ControlId::startButtonLit));
    window.padKey(vk::enter);
    ASSERT_TRUE(window.roundRunning());
    window.padKey(vk::pause);
    EXPECT_TRUE(window.paused());
    window.padKey(vk::pause);
    EXPECT_FALSE(window.paused());
}

TEST_F(KeysTest, AfterTheDialogsOkTheFirstDownGoesOnFromTheLitStart)
{
    GameWindow& window = runner.window();
    window.keyDown(vk::down); // START lit by the keys
    window.keyDown(vk::enter);
    ASSERT_TRUE(window.roundRunning());
    runner.execute("until lives == 0 15000");
    ASSERT_TRUE(window.controls().isShown(ui::ControlId::gameOverDialog));
    window.keyDown(vk::enter); // OK, the record saved
    ASSERT_TRUE(window.controls().isShown(ui::ControlId::menuScreen));
    // START still shows lit, and the highlight is on it: the first Down moves on to the day's
    // round beside it, the next to HELP.
    EXPECT_TRUE(window.controls().isShown(ui::ControlId::startButtonLit));
    EXPECT_EQ(window.highlighted(), ui::indexOf(ui::ControlId::startButtonLit));
    window.keyDown(vk::down);
    EXPECT_EQ(window.highlighted(), ui::indexOf(ui::ControlId::dailyButtonLit));
    EXPECT_FALSE(window.controls().isShown(ui::ControlId::startButtonLit));
    EXPECT_TRUE(window.controls().isShown(ui::ControlId::dailyButtonLit));
    window.keyDown(vk::down);
    EXPECT_EQ(window.highlighted(), ui::indexOf(ui::ControlId::helpButtonLit));
    EXPECT_TRUE(window.controls().isShown(ui::ControlId::helpButtonLit));
}

TEST_F(KeysTest, PausedPlayfieldIsDimmedOverTheFrozenFrame)
{
    runner.execute("click 150 180");
    runner.execute("wait 1500");
    // Taken right before the pause key with no wait between, because the blend below is worked out
    // from this very frame.
    const Image before = runner.screen();
    runner.execute("key p");
    runner.execute("wait 500");
    const Image paused = runner.screen();
    // These points must lie clear of the sign's lettering, where only the dimming changes the
    // pixel.
    for (auto [x, y] : {std::pair{72, 33}, std::pair{300, 200}, std::pair{496, 328}}) {
        const uint32_t frame = before.at(x, y);
        const uint32_t a = ui::kPauseDim >> 24;
        uint32_t want = 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            const uint32_t s = (ui::kPauseDim >> shift) & 0xFF, d = (frame >> shift) & 0xFF;
            // Ordinary alpha blending per channel, rounded down: black at alpha 128 over 200 gives
            // 200 * 127 / 255 = 99.
            want |= ((s * a + d * (255 - a)) / 255) << shift;
        }
        // A difference of 1 is allowed for rounding.
        EXPECT_NEAR(static_cast<int>(paused.at(x, y) & 0xFF), static_cast<int>(want & 0xFF), 1) << x << "," << y;
        EXPECT_NEAR(static_cast<int>((paused.at(x, y) >> 16) & 0xFF), static_cast<int>((want >> 16) & 0xFF), 1);
    }
    // Outside the playfield nothing changes: the head-up row and the houses stay bright.
    EXPECT_EQ(paused.at(10, 10), before.at(10, 10));
    EXPECT_EQ(paused.at(300, 460), before.at(300, 460));
    runner.execute("key p");
    runner.execute("wait 20");
    EXPECT_EQ(runner.screen().at(10, 10), before.at(10, 10));
    // Compared with the paused picture, not the earlier one, as the resumed round may already have
    // moved on.
    EXPECT_NE(runner.screen().at(300, 200), paused.at(300, 200));
}

} // namespace
} // namespace kobrlin
