// Broken music files, hostile things in their place and tracks of a few samples, through the
// music input and the player as the game runs them (here on the test's thread: turns and
// device pulls by hand). The player never reports anything, so what counts is that nothing
// crashes or hangs, a cut track still loops, and a stop ends.
#include "BadFiles.h"

#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/MusicPlayer.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace kobrlin::baddata {
namespace {

namespace fs = std::filesystem;

const std::string kMusic = std::string(KOBRLIN_SOURCE_DIR) + "/data/music.ogg";

struct MusicCase {
    std::string name;
    std::function<Bytes(const Bytes& good)> make; // the file's bytes, or
    std::optional<Hostile> hostile = {};          // something else in its place
};

void PrintTo(const MusicCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<MusicCase> musicCases()
{
    std::vector<MusicCase> all{{"empty", [](const Bytes&) { return Bytes{}; }}};
    for (int tenths = 1; tenths <= 9; ++tenths)
        all.push_back(
            {"cut" + std::to_string(tenths * 10), [tenths](const Bytes& good) { return truncated(good, tenths); }});
    all.push_back({"random", [](const Bytes& good) { return randomBytes(good.size(), 1224); }});
    all.push_back({"channels255", [](const Bytes& good) { return oggWithChannels(good, 255); }});
    all.push_back({"channels0", [](const Bytes& good) { return oggWithChannels(good, 0); }});
    for (const char* tiny : {"one-sample", "ten-frames"})
        all.push_back({std::string(tiny) == "one-sample" ? "one_sample" : "ten_frames", [tiny](const Bytes&) {
                           return readAll(std::string(KOBRLIN_SOURCE_DIR) + "/tests/data/music-" + tiny + ".ogg");
                       }});
    for (Hostile kind : kHostiles)
        all.push_back({hostileName(kind), {}, kind});
    return all;
}

// Samples of one pass through the good track, all channels.
size_t trackSamples()
{
    static const size_t samples = [] {
        OggVorbis_File file;
        if (ov_fopen(kMusic.c_str(), &file) != 0)
            return size_t{0};
        const size_t n =
            static_cast<size_t>(ov_pcm_total(&file, -1)) * static_cast<size_t>(ov_info(&file, -1)->channels);
        ov_clear(&file);
        return n;
    }();
    return samples;
}

class BadMusicFile : public ::testing::TestWithParam<MusicCase> {
protected:
    void SetUp() override
    {
        const fs::path dir = fs::path(KOBRLIN_BADDATA_WORK) / "music";
        fs::create_directories(dir);
        path_ = (dir / (GetParam().name + ".ogg")).string();
        fs::remove_all(path_);
        if (GetParam().hostile)
            placeHostile(*GetParam().hostile, path_);
        else
            ASSERT_TRUE(writeAll(path_, GetParam().make(readAll(kMusic))));
    }
    std::string path_;
};

TEST_P(BadMusicFile, InputReadsWholeFramesPastTheCutOrGivesUp)
{
    ASSERT_GT(trackSamples(), 0u);
    audio::MusicInput input(path_);
    if (!input.open())
        return; // not music: nothing is heard, nothing is said
    const int channels = input.channels();
    EXPECT_GE(channels, 1);
    EXPECT_GE(input.sampleRate(), 1);
    // Far enough to pass the cut and come round again at least once.
    const size_t budget = trackSamples() + trackSamples() / 4;
    std::vector<int16_t> block(4096);
    size_t total = 0;
    while (total < budget) {
        const size_t n = input.read(block.data(), block.size());
        ASSERT_EQ(n % static_cast<size_t>(channels), 0u);
        total += n;
        if (n < block.size() - block.size() % static_cast<size_t>(channels)) {
            EXPECT_FALSE(input.isOpen()); // a short read means the input gave up for good
            EXPECT_EQ(input.read(block.data(), block.size()), 0u);
            break;
        }
    }
}

TEST_P(BadMusicFile, PlayerPlaysOrStaysSilentAndStops)
{
    audio::Mixer mixer({});
    audio::ManualOutput output;
    output.connect(&mixer);
    {
        audio::MusicPlayer player(mixer, path_, false);
        std::vector<int16_t> out(2048 * 2);
        player.start();
        for (int i = 0; i < 200; ++i) {
            player.turn();
            output.pull(out.data(), 2048);
        }
        player.stop();
        for (int i = 0; i < 100 && player.busy(); ++i) {
            player.turn();
            output.pull(out.data(), 2048);
        }
        EXPECT_FALSE(player.busy());
        // A later start tries again, as the music switch would.
        player.start();
        player.turn();
        output.pull(out.data(), 2048);
        player.teardown();
        EXPECT_EQ(player.state(), audio::MusicState::ended);
        EXPECT_FALSE(player.busy());
    }
    output.connect(nullptr);
}

// A track of a few samples repeats from memory: it goes on even once its file is gone, where
// reopening the file for every pass would cost a whole core.
TEST(TinyMusic, LoopsWithoutReopeningTheFile)
{
    for (const char* tiny : {"one-sample", "ten-frames"}) {
        const fs::path dir = fs::path(KOBRLIN_BADDATA_WORK) / "music";
        fs::create_directories(dir);
        const std::string path = (dir / (std::string("gone-") + tiny + ".ogg")).string();
        ASSERT_TRUE(writeAll(path, readAll(std::string(KOBRLIN_SOURCE_DIR) + "/tests/data/music-" + tiny + ".ogg")));
        audio::MusicInput input(path);
        ASSERT_TRUE(input.open()) << tiny;
        std::vector<int16_t> block(4096);
        ASSERT_EQ(input.read(block.data(), block.size()), block.size()) << tiny;
        fs::remove(path);
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(input.read(block.data(), block.size()), block.size()) << tiny;
        EXPECT_TRUE(input.isOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(Music, BadMusicFile, ::testing::ValuesIn(musicCases()),
                         [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

} // namespace
} // namespace kobrlin::baddata
