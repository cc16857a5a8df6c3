// The audio threads together: the window thread (the test), the playback thread turning
// every 6 ms and a device thread pulling in (faster than) real time. Waits are on
// conditions with generous timeouts, never for a fixed time.
#include "audio/AudioSystem.h"
#include "audio/Mixer.h"
#include "audio/MusicPlayer.h"
#include "audio/NullOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace kobrlin::audio {
namespace {

const std::string kStereo = KOBRLIN_SOURCE_DIR "/tests/data/music-stereo-44100.ogg";

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Sound shortSound()
{
    Sound sound{"over", {1, 11127, 16}, {}};
    for (int i = 0; i < 432; ++i) {
        sound.data.push_back(0x00);
        sound.data.push_back(0x04);
    }
    return sound;
}

// An AudioSystem on a device-less output pulling four times faster than real time; the
// tap counts the periods that carried sound and those that were silent.
struct Game {
    explicit Game(const std::string& music = kStereo)
    {
        auto out = std::make_unique<RealtimeNullOutput>(DeviceFormat{44100, 2}, 1024, 4.0);
        output = out.get();
        out->setTap([this](const int16_t* samples, size_t frames) {
            bool loud = false;
            for (size_t i = 0; i < frames * 2; ++i)
                loud = loud || samples[i] != 0;
            (loud ? loudPeriods : silentPeriods).fetch_add(1);
        });
        audio = std::make_unique<AudioSystem>(std::vector<Sound>{shortSound()}, std::move(out), music);
    }
    MusicPlayer& player() { return *audio->musicPlayer(); }
    // Waits until `periods` more periods of the given kind have been rendered.
    bool hear(bool loud, size_t periods = 3)
    {
        auto& counter = loud ? loudPeriods : silentPeriods;
        const size_t target = counter.load() + periods;
        return waitFor([&] { return counter.load() >= target; });
    }

    RealtimeNullOutput* output = nullptr;
    std::atomic<size_t> loudPeriods{0};
    std::atomic<size_t> silentPeriods{0};
    std::unique_ptr<AudioSystem> audio;
};

TEST(AudioThreadTest, MusicPlaysStopsAfterTheDrainAndStartsAgain)
{
    Game game;
    game.audio->startMusic();
    ASSERT_TRUE(waitFor([&] { return game.player().state() == MusicState::playing; }));
    ASSERT_TRUE(game.hear(true, 20));

    game.audio->stopMusic();
    ASSERT_TRUE(waitFor([&] { return game.player().state() == MusicState::idle; }));
    const size_t loudAtIdle = game.loudPeriods.load();
    ASSERT_TRUE(game.hear(false, 10));
    EXPECT_LE(game.loudPeriods.load(), loudAtIdle + 1); // a period in flight at most

    game.audio->startMusic();
    ASSERT_TRUE(waitFor([&] { return game.player().state() == MusicState::playing; }));
    ASSERT_TRUE(game.hear(true, 10));
    game.audio->teardown();
    EXPECT_EQ(game.player().state(), MusicState::ended);
}

TEST(AudioThreadTest, TeardownEndsThePlaybackThreadInEveryState)
{
    const std::function<void(Game&)> before[] = {
        [](Game&) {},                           // the thread never ran
        [](Game& g) { g.audio->startMusic(); }, // at once after a start
        [](Game& g) {                           // while playing
            g.audio->startMusic();
            waitFor([&] { return g.player().state() == MusicState::playing; });
        },
        [](Game& g) { // while a stop drains
            g.audio->startMusic();
            waitFor([&] { return g.player().state() == MusicState::playing; });
            g.audio->stopMusic();
        },
        [](Game& g) { // with the device gone and the queue full
            g.audio->startMusic();
            waitFor([&] { return g.player().state() == MusicState::playing; });
            g.output->simulateDeviceLost();
        },
    };
    for (size_t i = 0; i < std::size(before); ++i) {
        SCOPED_TRACE(i);
        Game game;
        before[i](game);
        game.audio->teardown();
        EXPECT_EQ(game.player().state(), MusicState::ended);
        EXPECT_FALSE(game.player().busy());
    }
}

TEST(AudioThreadTest, RapidSwitchingEndsWithTheMusicPlaying)
{
    Game game;
    for (int i = 0; i < 200; ++i) {
        game.audio->startMusic();
        game.audio->stopMusic();
        if (i % 20 == 0)
            std::this_thread::yield();
    }
    game.audio->startMusic();
    ASSERT_TRUE(waitFor([&] { return game.player().state() == MusicState::playing; }));
    ASSERT_TRUE(game.hear(true, 10));
}

TEST(AudioThreadTest, EffectsStartFromTheWindowThreadWhileTheDeviceMixes)
{
    Game game;
    game.audio->startMusic();
    for (int i = 0; i < 3000; ++i) {
        game.audio->playSound(0);
        if (i % 7 == 0)
            game.audio->setWindowActive(i % 2 == 0);
        if (i % 50 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    game.audio->setWindowActive(true);
    // Each copy lasts 39 ms: all of them finish. How many were needed depends on how far the
    // device got meanwhile; once they have ended, as many new starts reuse them all.
    ASSERT_TRUE(waitFor([&] { return game.audio->mixer().soundingCount(0) == 0; }));
    const size_t copies = game.audio->mixer().copyCount(0);
    EXPECT_GT(copies, 0u);
    EXPECT_LE(copies, 3000u);
    for (size_t i = 0; i < copies; ++i)
        game.audio->playSound(0);
    EXPECT_EQ(game.audio->mixer().copyCount(0), copies);
}

TEST(AudioThreadTest, AnUnpluggedDeviceLetsTheGameGoOnSilently)
{
    Game game;
    game.audio->startMusic();
    ASSERT_TRUE(waitFor([&] { return game.player().state() == MusicState::playing; }));
    game.output->simulateDeviceLost();
    for (int i = 0; i < 100; ++i)
        game.audio->playSound(0);
    game.audio->stopMusic();
    ASSERT_TRUE(waitFor([&] { return game.player().state() == MusicState::idle; }));
    game.audio->startMusic();
    game.audio->teardown();
}

} // namespace
} // namespace kobrlin::audio
