// The settings card beside the help, driven in-process: its effects volume is what the mixer
// plays at, the pad reaches its places and chooses a turn key, and the keys card shows the keys
// chosen.
#include "audio/AudioOutput.h"
#include "audio/AudioSystem.h"
#include "tools/scenario/Scenario.h"
#include "ui/FrameCompositor.h"
#include "ui/KeysCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace kobrlin {
namespace {

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        const std::filesystem::path work =
            home / (std::string("settings-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
    }
    void TearDown() override { std::filesystem::current_path(home); }

    // The loudest sample of the next half second the device plays.
    int loudestNext()
    {
        std::vector<int16_t> out(22050 * 2);
        output->pull(out.data(), 22050);
        int loudest = 0;
        for (int16_t s : out)
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        return loudest;
    }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    audio::ManualOutput* output = nullptr;
    std::unique_ptr<audio::AudioSystem> audio = [this] {
        auto device = std::make_unique<audio::ManualOutput>(audio::DeviceFormat{44100, 2});
        output = device.get();
        // No music file: only the effects are heard.
        return std::make_unique<audio::AudioSystem>(catalogue.sounds(), std::move(device), "data/none.ogg",
                                                    audio::MusicDecoding::callerSlices);
    }();
    scenario::Runner runner{catalogue, text, audio.get(), 1, log};
};

TEST_F(PlayerSettingsTest, TheCardsEffectsVolumeIsWhatTheMixerPlaysAt)
{
    runner.execute("click 190 225"); // HELP
    ASSERT_GT(loudestNext(), 1000);
    // The effects' minus: its own click is heard one step down, the next one a step further.
    runner.execute("click 241 417");
    const int nine = loudestNext();
    runner.execute("click 241 417");
    EXPECT_NEAR(loudestNext(), nine * std::pow(10.0, -3.0 / 20), nine * 0.01);
    for (int i = 0; i < 8; ++i)
        runner.execute("click 241 417");
    EXPECT_EQ(runner.window().playerSettings().effectsVolume, 0);
    loudestNext();
    runner.execute("click 190 225"); // the help closes with a click nobody hears
    EXPECT_EQ(loudestNext(), 0);
}

TEST_F(PlayerSettingsTest, ThePadReachesTheCardAndChoosesATurnKey)
{
    runner.execute("click 190 225");
    GameWindow& window = runner.window();
    // Down from the menu's six buttons past the language's arrows and the volumes to the left
    // turn's cap, A (Enter) on it, then the D-pad's up.
    for (int i = 0; i < 13; ++i)
        window.padKey(vk::down);
    window.padKey(vk::enter);
    window.padKey(vk::up);
    EXPECT_EQ(window.playerSettings().turnLeftKey, vk::up);
    EXPECT_EQ(window.playerSettings().turnRightKey, vk::right);
    // The keyboard's Up now turns Santa left in a round; the pad's D-pad turns as it always did.
    window.padKey(vk::escape);
    runner.execute("click 150 180");
    runner.execute("key up");
    EXPECT_EQ(runner.state().pose, 8);
    window.padKey(vk::right);
    EXPECT_EQ(runner.state().pose, 1);
}

TEST_F(PlayerSettingsTest, TheKeysCardShowsTheTurnKeysChosenOnTheCard)
{
    GameWindow& window = runner.window();
    const auto slot = [&] {
        const Image shown = ui::composeImage(window.takeFrame());
        const ui::ScreenRect card = window.controls().screenRect(ui::ControlId::keysCard);
        std::vector<uint32_t> out;
        for (int y = 0; y < ui::kTurnKeysSlot.h; ++y)
            for (int x = 0; x < ui::kTurnKeysSlot.w; ++x)
                out.push_back(shown.at(card.x + ui::kTurnKeysSlot.x + x, card.y + ui::kTurnKeysSlot.y + y));
        return out;
    };
    runner.execute("click 190 225"); // HELP
    runner.execute("click 400 386"); // its keys card; the settings card stays beside it
    ASSERT_TRUE(window.controls().isShown(ui::ControlId::keysCard));
    const std::vector<uint32_t> arrows = slot();
    runner.execute("click 117 441"); // the left turn's cap, then A
    runner.execute("key a");
    ASSERT_EQ(window.playerSettings().turnLeftKey, 'A');
    EXPECT_NE(slot(), arrows);
    runner.execute("click 117 441"); // the left arrow again: the card's arrows as before
    runner.execute("key left");
    EXPECT_EQ(slot(), arrows);
}

} // namespace
} // namespace kobrlin
