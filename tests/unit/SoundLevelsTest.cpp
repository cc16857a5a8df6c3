// The effects as shipped, against the mix they play in: each leaves headroom, a recorded
// round with its music goes through the mixer without the limiter touching a sample, and
// every effect stands out over the music as far as games mix them.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/SampleConvert.h"
#include "tools/bench/PlayedRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace kobrlin::audio {
namespace {

// Effects peak at -8 dBFS or below: with the music's -9 dBFS they leave room for a second effect.
constexpr double kEffectPeakDb = -8.0;

int loudestSample(const Sound& sound)
{
    int loudest = 0;
    if (sound.format.bitsPerSample == 8) {
        for (uint8_t b : sound.data)
            loudest = std::max(loudest, std::abs((static_cast<int>(b) - 128) * 256));
    } else {
        for (size_t i = 0; i + 1 < sound.data.size(); i += 2)
            loudest = std::max(
                loudest, std::abs(static_cast<int>(static_cast<int16_t>(sound.data[i] | sound.data[i + 1] << 8))));
    }
    return loudest;
}

TEST(SoundLevelsTest, EveryEffectLeavesEightDecibelsOfHeadroom)
{
    const Catalogue catalogue;
    const double limit = 32768.0 * std::pow(10.0, kEffectPeakDb / 20.0);
    for (const Sound& sound : catalogue.sounds()) {
        SCOPED_TRACE(sound.name);
        const int loudest = loudestSample(sound);
        EXPECT_LE(loudest, limit + 1.0);
        // Not silent either: every effect still uses most of its range.
        EXPECT_GE(loudest, limit / 3.0);
    }
}

std::vector<int16_t> musicFor(const std::string& root, size_t endFrame)
{
    MusicInput input(root + "/data/music.ogg");
    EXPECT_TRUE(input.open());
    EXPECT_EQ(input.sampleRate(), playedround::kRate);
    EXPECT_EQ(input.channels(), 2);
    return playedround::readMusic(input, endFrame);
}

size_t limitedSamples(const playedround::Mix& mix, int32_t& loudest)
{
    size_t limited = 0;
    loudest = 0;
    for (const Limiter::Activity& a : mix.limiter) {
        limited += a.changedSamples;
        loudest = std::max(loudest, a.loudestSum);
    }
    return limited;
}

TEST(SoundLevelsTest, ARecordedRoundWithItsMusicNeverReachesTheLimiter)
{
    using namespace playedround;
    const std::string root = KOBRLIN_SOURCE_DIR;
    const Catalogue catalogue;
    const std::vector<Sound>& sounds = catalogue.sounds();

    // The effects of a played round as the runner logged them, ending with the ten heartbeats.
    const Round round = readRound(root, sounds);
    ASSERT_GE(round.heartbeats, 10u);
    const Mix mix = mixRound(sounds, round, musicFor(root, round.endFrame));
    int32_t loudest = 0;
    EXPECT_EQ(limitedSamples(mix, loudest), 0u) << "the loudest sum was " << loudest;
    EXPECT_LE(loudest, Limiter::kThreshold);
}

// Games mix effects 6 to 10 LU over the music at their loudest moments; a laptop's speaker,
// which loses the lows, must leave them there too. Every effect of a round, alone at twelve
// moments of the tune and in the recorded round, against the music as the mixer let it through.
TEST(SoundLevelsTest, EveryEffectStandsSixToTenUnitsOverTheMusicAtItsLoudest)
{
    using namespace playedround;
    const std::string root = KOBRLIN_SOURCE_DIR;
    const Catalogue catalogue;
    const std::vector<Sound>& sounds = catalogue.sounds();
    const Round spread = spreadRound(sounds, 12);
    const Round played = readRound(root, sounds);
    for (const Round* round : {&spread, &played}) {
        const Mix mix = mixRound(sounds, *round, musicFor(root, round->endFrame));
        int32_t loudest = 0;
        ASSERT_EQ(limitedSamples(mix, loudest), 0u) << "the loudest sum was " << loudest;
        for (const OverTheMusic& e : effectsOverTheMusic(*round, mix)) {
            if (!sounds[e.sound].ducksMusic)
                continue; // the interface's blips stay well below the rest
            SCOPED_TRACE(sounds[e.sound].name);
            EXPECT_GE(e.full, 6.0);
            EXPECT_LE(e.full, 10.0);
            EXPECT_GE(e.small, 6.0) << "through a small speaker";
            EXPECT_LE(e.small, 10.0) << "through a small speaker";
        }
    }
}

} // namespace
} // namespace kobrlin::audio
