// The effects as shipped, against the mix they play in: each leaves headroom, and a recorded
// round with its music goes through the mixer without the limiter touching a sample.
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

TEST(SoundLevelsTest, ARecordedRoundWithItsMusicNeverReachesTheLimiter)
{
    using namespace playedround;
    const std::string root = KOBRLIN_SOURCE_DIR;
    const Catalogue catalogue;
    const std::vector<Sound>& sounds = catalogue.sounds();

    // The effects of a played round as the runner logged them, ending with the ten heartbeats.
    const Round round = readRound(root, sounds);
    ASSERT_GE(round.heartbeats, 10u);

    MusicInput input(root + "/data/music.ogg");
    ASSERT_TRUE(input.open());
    ASSERT_EQ(input.sampleRate(), kRate);
    ASSERT_EQ(input.channels(), 2);
    const Mix mix = mixRound(sounds, round, readMusic(input, round.endFrame));
    const std::vector<int64_t>& sum = mix.sum;
    const std::vector<int16_t>& out = mix.out;
    const size_t endFrame = round.endFrame;

    size_t limited = 0;
    int64_t loudest = 0;
    const size_t rendered = endFrame / kPeriodFrames * kPeriodFrames * 2;
    for (size_t j = 0; j < rendered; ++j) {
        limited += sum[j] != out[j] ? 1 : 0;
        loudest = std::max(loudest, std::abs(sum[j]));
    }
    EXPECT_EQ(limited, 0u) << "the loudest sum was " << loudest;
    EXPECT_LE(loudest, Limiter::kThreshold);
}

} // namespace
} // namespace kobrlin::audio
