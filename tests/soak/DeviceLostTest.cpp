// The sound device goes away in the middle of a round: the round goes on to its end as if
// nothing happened, the effects go on being asked for (and are not heard), and the game
// reports nothing. The device is SDL's dummy one, removed through the output's own hook.
#include "tools/bot/Bot.h"

#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "audio/Mixer.h"
#include "audio/MusicPlayer.h"
#include "platform/SdlAudio.h"
#include "platform/SdlText.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

namespace fs = std::filesystem;

TEST(DeviceLost, RoundGoesOnSilently)
{
    const fs::path work = fs::path(KOBRLIN_SOAK_WORK) / "device-lost";
    fs::remove_all(work);
    fs::create_directories(work / "data");
    for (const char* file : {"cursor.cur", "thorazin.ttf", "music.ogg"})
        fs::copy_file(fs::path(KOBRLIN_SOURCE_DIR) / "data" / file, work / "data" / file);
    {
        std::ofstream(work / "data" / "data.dat", std::ios::binary) << "250\r\nSanta\r\n";
    }
    const fs::path before = fs::current_path();
    fs::current_path(work);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<audio::AudioOutput> output = platform::openSdlAudioOutput();
    ASSERT_NE(output, nullptr) << "SDL's dummy driver opens a device";
    audio::AudioOutput* device = output.get();
    {
        Catalogue catalogue;
        platform::SdlText text;
        audio::AudioSystem audio(catalogue.sounds(), std::move(output));
        std::ostringstream log;
        scenario::Runner runner(catalogue, text, &audio, 11, log);
        bot::Bot bot(runner, "Santa");
        ASSERT_TRUE(audio.mixer().deviceRunning());

        Micros lostAt = -1;
        int giftsBeforeLoss = 0;
        bot.setOnGift([&](int gift) {
            if (gift == 8) {
                device->simulateDeviceLost();
                lostAt = runner.now();
                giftsBeforeLoss = gift;
            }
        });
        const bot::RoundReport report = bot.playRound();

        ASSERT_GE(lostAt, 0) << "the round did not get to its 8th gift";
        EXPECT_FALSE(audio.mixer().deviceRunning());
        EXPECT_TRUE(report.matches()) << report.problem << " score " << report.score << " best " << report.bestPossible;
        EXPECT_GT(report.giftsScored, giftsBeforeLoss + 5) << "the round went on after the loss";
        EXPECT_EQ(log.str().find(" error "), std::string::npos) << log.str();
        // Effects are still asked for after the loss; the round's own sounds prove it went on.
        int soundsAfter = 0;
        std::istringstream lines(log.str());
        std::string line;
        while (std::getline(lines, line))
            if (std::stoll(line) > lostAt / 1000 && line.find(" sound ") != std::string::npos)
                ++soundsAfter;
        EXPECT_GT(soundsAfter, 5);
        runner.execute("quit");
        EXPECT_TRUE(runner.finished());
    }
    SDL_Quit();
    fs::current_path(before);
}

} // namespace
} // namespace kobrlin
