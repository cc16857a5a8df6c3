// Effect conversion to the device format and the music level.
#include "audio/SampleConvert.h"

#include "assets/CatalogueTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kobrlin::audio {
namespace {

std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xff));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
    }
    return bytes;
}

struct LengthCase {
    const char* name;
    WaveFormat format;
    size_t dataBytes;
    size_t frames44100; // ceil(frames * 44100 / rate), worked out by hand
    size_t frames48000;
    size_t frames22050;
};

// Lengths worked out by hand for the catalogue's formats (at the lengths of its first sounds).
const LengthCase kHandWorked[] = {
    {"screem", {1, 22050, 16}, 58112, 58112, 63252, 29056}, {"click", {1, 11025, 16}, 5494, 10988, 11960, 5494},
    {"over", {1, 11127, 16}, 864, 1713, 1864, 857},         {"sex1", {1, 22050, 16}, 106880, 106880, 116332, 53440},
    {"sex2", {1, 44100, 16}, 145984, 72992, 79448, 36496},  {"uh", {1, 11000, 8}, 6520, 26140, 28451, 13070},
    {"wow", {2, 16000, 16}, 98924, 68165, 74193, 34083},    {"oo", {1, 22050, 16}, 19760, 19760, 21508, 9880},
    {"thank", {2, 22050, 16}, 71968, 35984, 39167, 17992},  {"tep", {2, 44100, 16}, 206552, 51638, 56205, 25819},
    {"kasel", {2, 44100, 16}, 194552, 48638, 52940, 24319},
};

TEST(AudioConvertTest, HandWorkedLengthsConvertExactly)
{
    for (const LengthCase& c : kHandWorked) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data(c.dataBytes);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(i * 7);
        const struct {
            DeviceFormat device;
            size_t frames;
        } devices[] = {{{44100, 2}, c.frames44100}, {{48000, 2}, c.frames48000}, {{22050, 1}, c.frames22050}};
        for (const auto& d : devices) {
            EXPECT_EQ(convertedFrames(waveFrames(c.format, c.dataBytes), c.format.sampleRate, d.device.sampleRate),
                      d.frames);
            EXPECT_EQ(convertWave(c.format, data, d.device).size(), d.frames * static_cast<size_t>(d.device.channels));
        }
    }
}

// Every sound the catalogue holds now: ceil(frames * device rate / rate) frames, none lost.
TEST(AudioConvertTest, EveryCatalogueSoundConvertsToTheExactLength)
{
    for (const SoundEntry& entry : kSoundTable) {
        SCOPED_TRACE(entry.file);
        const WaveFormat format{entry.channels, entry.sampleRate, entry.bitsPerSample};
        const std::vector<uint8_t> data(entry.dataBytes, 128);
        const uint64_t frames = entry.dataBytes / static_cast<uint64_t>(entry.channels * entry.bitsPerSample / 8);
        for (const DeviceFormat device : {DeviceFormat{44100, 2}, DeviceFormat{48000, 2}, DeviceFormat{22050, 1}}) {
            const uint64_t want = (frames * static_cast<uint64_t>(device.sampleRate) + entry.sampleRate - 1) /
                                  static_cast<uint64_t>(entry.sampleRate);
            EXPECT_EQ(convertedFrames(waveFrames(format, entry.dataBytes), entry.sampleRate, device.sampleRate), want);
            EXPECT_EQ(convertWave(format, data, device).size(), want * static_cast<size_t>(device.channels));
        }
    }
}

TEST(AudioConvertTest, SampleTypesAndChannelsMapAsTheDeviceNeedsThem)
{
    // 8-bit unsigned: 128 is silence.
    const auto eight = convertWave({1, 44100, 8}, {0, 128, 255}, {44100, 2});
    EXPECT_EQ(eight, (std::vector<int16_t>{-32768, -32768, 0, 0, 32512, 32512}));
    // 16-bit mono goes to both sides unchanged at the same rate.
    const auto mono = convertWave({1, 44100, 16}, pcm16({-32768, 1, 32767}), {44100, 2});
    EXPECT_EQ(mono, (std::vector<int16_t>{-32768, -32768, 1, 1, 32767, 32767}));
    // Stereo to a mono device takes the mean; stereo to stereo keeps the sides apart.
    const auto stereo = pcm16({1000, 3000, -200, 100});
    EXPECT_EQ(convertWave({2, 44100, 16}, stereo, {44100, 1}), (std::vector<int16_t>{2000, -50}));
    EXPECT_EQ(convertWave({2, 44100, 16}, stereo, {44100, 2}), (std::vector<int16_t>{1000, 3000, -200, 100}));
}

TEST(AudioConvertTest, UpsamplingInterpolatesAndHoldsTheLastFrameToTheEnd)
{
    // 22050 -> 44100: every other frame lies halfway; the tail is not cut off.
    const auto out = convertWave({1, 22050, 16}, pcm16({0, 1000, -1000}), {44100, 1});
    EXPECT_EQ(out, (std::vector<int16_t>{0, 500, 1000, 0, -1000, -1000}));
    // 11127 -> 44100 never reads past the wave, and its last frame is the last sample.
    std::vector<int16_t> ramp(432);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 50);
    const auto over = convertWave({1, 11127, 16}, pcm16(ramp), {44100, 1});
    ASSERT_EQ(over.size(), 1713u);
    EXPECT_EQ(over.back(), ramp.back());
    for (size_t i = 1; i < over.size(); ++i)
        ASSERT_GE(over[i], over[i - 1]) << i;
}

TEST(AudioConvertTest, MusicLevelRoundsEverySampleToTheNearest)
{
    for (int s = -32768; s <= 32767; ++s) {
        const double exact = s * 130.0 / 255.0;
        const int16_t scaled = scaleMusicSample(static_cast<int16_t>(s));
        ASSERT_LE(std::abs(scaled - exact), 0.5) << s;
    }
    EXPECT_EQ(scaleMusicSample(32767), 16705);
    EXPECT_EQ(scaleMusicSample(-32768), -16705);
}

} // namespace
} // namespace kobrlin::audio
