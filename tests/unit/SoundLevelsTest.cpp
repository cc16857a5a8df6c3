// The effects as shipped, against the mix they play in: each leaves headroom, and a recorded
// round with its music goes through the mixer without the limiter touching a sample.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/SampleConvert.h"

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

constexpr int kRate = 44100;
constexpr size_t kPeriodFrames = 441; // 10 ms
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

struct Event {
    size_t frame;
    size_t sound;
};

TEST(SoundLevelsTest, ARecordedRoundWithItsMusicNeverReachesTheLimiter)
{
    const std::string root = KOBRLIN_SOURCE_DIR;
    const Catalogue catalogue;
    const std::vector<Sound>& sounds = catalogue.sounds();

    // The effects of a played round as the runner logged them, ending with the ten heartbeats.
    std::vector<Event> events;
    size_t endFrame = 0;
    size_t heartbeats = 0;
    std::ifstream log(root + "/tests/scenarios/round_times_out.expected");
    for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        size_t ms = 0;
        std::string kind;
        std::string name;
        in >> ms >> kind >> name;
        endFrame = std::max(endFrame, ms * kRate / 1000);
        if (kind != "sound")
            continue;
        heartbeats += name == "tep" ? 1 : 0;
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].name == name)
                events.push_back({ms * kRate / 1000, i});
    }
    ASSERT_GE(heartbeats, 10u);
    endFrame += 2 * kRate; // the last effects ring out

    MusicInput input(root + "/data/music.ogg");
    ASSERT_TRUE(input.open());
    ASSERT_EQ(input.sampleRate(), kRate);
    ASSERT_EQ(input.channels(), 2);
    std::vector<int16_t> music(endFrame * 2 + (MusicStream::kCapacity + 1) * MusicBlock::kBytes / 2);
    input.read(music.data(), music.size());
    for (int16_t& s : music)
        s = scaleMusicSample(s);

    Mixer mixer(sounds);
    ManualOutput output({kRate, 2});
    output.connect(&mixer);
    MusicStream& stream = mixer.music();
    stream.open(kRate, 2);
    std::array<MusicBlock, MusicStream::kCapacity> blocks{};
    size_t musicQueued = 0;
    auto queueFree = [&](MusicBlock* block) {
        const size_t n = block->samples.size();
        std::copy_n(music.begin() + static_cast<ptrdiff_t>(musicQueued), n, block->samples.begin());
        block->sampleCount = n;
        musicQueued += n;
        stream.queue(block);
    };
    for (MusicBlock& block : blocks)
        queueFree(&block);

    std::vector<int64_t> sum(music.begin(), music.begin() + static_cast<ptrdiff_t>(endFrame * 2));
    std::vector<int16_t> out(endFrame * 2);
    size_t next = 0;
    for (size_t frame = 0; frame + kPeriodFrames <= endFrame; frame += kPeriodFrames) {
        for (; next < events.size() && events[next].frame < frame + kPeriodFrames; ++next) {
            mixer.playSound(events[next].sound);
            const std::vector<int16_t>& wave = mixer.converted(events[next].sound);
            for (size_t j = 0; j < wave.size() && frame * 2 + j < sum.size(); ++j)
                sum[frame * 2 + j] += wave[j];
        }
        output.pull(out.data() + frame * 2, kPeriodFrames);
        while (MusicBlock* block = stream.takeFinished())
            queueFree(block);
    }
    output.connect(nullptr);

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
