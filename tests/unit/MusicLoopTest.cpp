// The music repeats endlessly: the step from its last sample back to its first must be no
// bigger than the steps inside the track, or every repeat clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace {

struct Pcm {
    int channels = 0;
    std::vector<int16_t> samples; // interleaved
};

// Appends the whole file to pcm, all channels in one run. ov_read gives 0 at the end of the file
// and a negative number for a gap or damaged data, so true means the end was reached without
// either.
bool decodeWhole(const std::string& path, Pcm& pcm)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return false;
    }
    pcm.channels = ov_info(&vf, -1)->channels;
    char buffer[16384];
    int section = 0;
    long got = 0;
    // The numbers ask for little-endian, two-byte, signed samples, which is what the cast to
    // int16_t reads on a little-endian machine. The count is in bytes: 4096 bytes are 2048
    // samples.
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        pcm.samples.insert(pcm.samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return got == 0;
}

TEST(MusicLoop, WrapsFromLastToFirstSampleLikeAnyStepInside)
{
    const std::string path = std::string(KOBRLIN_SOURCE_DIR) + "/data/music.ogg";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no " << path;
    }
    Pcm pcm;
    ASSERT_TRUE(decodeWhole(path, pcm));
    ASSERT_GT(pcm.channels, 0);
    const size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
    ASSERT_GT(frames, 44100u) << "at least a second of music";

    for (int ch = 0; ch < pcm.channels; ++ch) {
        auto sample = [&](size_t frame) { return static_cast<int>(pcm.samples[frame * pcm.channels + ch]); };
        std::vector<int> steps(frames - 1);
        for (size_t i = 0; i + 1 < frames; ++i) {
            steps[i] = std::abs(sample(i + 1) - sample(i));
        }
        // The limit is the 99.9th percentile and not the largest step, so a few loud jumps can't
        // excuse a click: of 44100 steps, index 44055 leaves 44 after it.
        const size_t at = steps.size() * 999 / 1000;
        std::nth_element(steps.begin(), steps.begin() + static_cast<ptrdiff_t>(at), steps.end());
        const int typicalLargeStep = steps[at];
        const int wrapStep = std::abs(sample(0) - sample(frames - 1));
        EXPECT_LE(wrapStep, typicalLargeStep)
            << "channel " << ch << ": last " << sample(frames - 1) << ", first " << sample(0);
    }
}

} // namespace
