// The music: the looping input, the player's turns and what reaches the device. The turns
// are driven by hand, so nothing here waits for real time.
#include "audio/AudioSystem.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/MusicPlayer.h"
#include "audio/SampleConvert.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <fstream>

namespace kobrlin::audio {
namespace {

namespace fs = std::filesystem;

const std::string kStereo = KOBRLIN_SOURCE_DIR "/tests/data/music-stereo-44100.ogg";
const std::string kMono = KOBRLIN_SOURCE_DIR "/tests/data/music-mono-22050.ogg";

// The whole track as plain vorbisfile decodes it, independent of our input.
std::vector<int16_t> referenceDecode(const std::string& path)
{
    OggVorbis_File vf;
    EXPECT_EQ(ov_fopen(path.c_str(), &vf), 0);
    std::vector<int16_t> all;
    char buffer[4096];
    int section = 0;
    long n;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. ov_read counts bytes,
    // hence n / 2 samples below; the loop ends at 0 (end of track) or at a negative error code.
    while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        all.insert(all.end(), s, s + n / 2);
    }
    ov_clear(&vf);
    return all;
}

// The samples are taken by value, so the caller's reference stays unscaled.
std::vector<int16_t> scaled(std::vector<int16_t> samples)
{
    for (int16_t& s : samples)
        s = scaleMusicSample(s);
    return samples;
}

// Sample i of the reference looped for ever.
int16_t looped(const std::vector<int16_t>& ref, size_t i)
{
    return ref[i % ref.size()];
}

class ScratchDir {
public:
    // The process id keeps test programs running side by side apart. Two of these alive in one
    // process would share the directory, and the first to go would delete it for both.
    ScratchDir() : path_(fs::temp_directory_path() / ("kobrlin-audio-" + std::to_string(::getpid())))
    {
        fs::create_directories(path_);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void writeBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AudioMusicTest, InputLoopsSeamlesslyOverTheEndOfTheTrack)
{
    for (const std::string& path : {kStereo, kMono}) {
        SCOPED_TRACE(path);
        const auto ref = referenceDecode(path);
        ASSERT_FALSE(ref.empty()); // the mono track is shorter than one read: it loops inside it
        MusicInput input(path);
        ASSERT_TRUE(input.open());
        // 8192-byte reads that straddle the end of the track twice and a half.
        std::vector<int16_t> got;
        int16_t block[4096];
        // The track's length need not be a multiple of 4096 samples, so a read can begin in one
        // pass and end in the next. Each read must still come back full.
        while (got.size() < ref.size() * 5 / 2) {
            const size_t n = input.read(block, 4096);
            ASSERT_EQ(n, 4096u);
            got.insert(got.end(), block, block + n);
        }
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], looped(ref, i)) << "sample " << i;
    }
}

TEST(AudioMusicTest, MissingOrDamagedFilesGiveNoMusicAndNeverHang)
{
    ScratchDir dir;
    const auto good = readBytes(kStereo);
    const struct {
        const char* name;
        std::vector<char> bytes;
        bool present;
    } cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"not Ogg at all", std::vector<char>(5000, 'x'), true},
        {"first page only", {good.begin(), good.begin() + 100}, true},
        {"headers and a little audio", {good.begin(), good.begin() + 4500}, true},
        {"audio garbled",
         [&] {
             // The first 4200 bytes stay as they were; after that every third byte is changed, so
             // the damage begins only once decoding is under way.
             auto b = good;
             for (size_t i = 4200; i < b.size(); i += 3)
                 b[i] = static_cast<char>(b[i] ^ 0x5a);
             return b;
         }(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.present)
            writeBytes(path, c.bytes);
        // The output is declared after the mixer it is connected to, and is disconnected at the
        // end of each case, after the player's teardown and before either object goes.
        Mixer mixer({});
        ManualOutput output;
        output.connect(&mixer);
        MusicPlayer player(mixer, path, false);
        player.start();
        // Whatever the file holds, a few turns end the playback or keep looping what decodes.
        std::vector<int16_t> out(2048);
        // The turns are bounded, so reaching the end of this loop is itself the check that no file
        // makes a turn hang.
        for (int turn = 0; turn < 20; ++turn) {
            player.turn();
            output.pull(out.data(), 1024);
        }
        // This picks the missing, empty, 100-byte and non-Ogg files, which must end the playback.
        // The size is tested first, so bytes[0] is not read from an empty vector. The other two
        // cases may end or keep playing.
        if (!c.present || c.bytes.size() < 200 || c.bytes[0] == 'x')
            EXPECT_FALSE(player.busy());
        player.start(); // every later start tries again, silently
        player.turn();
        player.teardown();
        output.connect(nullptr);
    }
}

// The player and the mixer on a hand-pulled device, one turn per 1024 frames (23 ms,
// about four of the thread's 6 ms turns: the queue never runs dry).
struct MusicRig {
    explicit MusicRig(const std::string& path, DeviceFormat device = {44100, 2})
        : output(device), player(mixer, path, false)
    {
        output.connect(&mixer);
    }
    // The player is shut down while the mixer is still connected; only then does the output let go
    // of the mixer.
    ~MusicRig()
    {
        player.teardown();
        output.connect(nullptr);
    }
    std::vector<int16_t> play(size_t periods)
    {
        std::vector<int16_t> all;
        std::vector<int16_t> buffer(1024 * static_cast<size_t>(output.format().channels));
        // The turn comes before the pull, so what it decodes is already queued when the device
        // asks. The result is interleaved: two periods on a stereo device give 2 * 1024 * 2 = 4096
        // samples.
        for (size_t i = 0; i < periods; ++i) {
            player.turn();
            output.pull(buffer.data(), 1024);
            all.insert(all.end(), buffer.begin(), buffer.end());
        }
        return all;
    }

    // The order of these members matters: the player is built on the mixer, so the mixer comes
    // first, and destruction runs the other way round, player first.
    Mixer mixer{{}};
    ManualOutput output;
    MusicPlayer player;
};

TEST(AudioMusicTest, TheDeviceHearsTheTrackAtItsLevelLoopedWithoutAGap)
{
    const auto ref = scaled(referenceDecode(kStereo));
    MusicRig rig(kStereo);
    rig.player.start();
    // One turn alone fills the queue to its limit, before the device has pulled anything.
    rig.player.turn();
    EXPECT_EQ(rig.player.state(), MusicState::playing);
    EXPECT_EQ(rig.mixer.music().queuedCount(), MusicPlayer::kMaxQueuedBlocks);
    const auto heard = rig.play(ref.size() / 2 * 3 / 1024); // one and a half passes
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], looped(ref, i)) << "sample " << i;
}

TEST(AudioMusicTest, MonoMusicSoundsOnBothSidesAtAnyDeviceRate)
{
    const auto ref = scaled(referenceDecode(kMono)); // 22050 Hz
    for (const int deviceRate : {44100, 22050, 48000}) {
        SCOPED_TRACE(deviceRate);
        MusicRig rig(kMono, {deviceRate, 2});
        rig.player.start();
        // The reference is mono, so its size is also its number of frames. Three times that many
        // device frames make one and a half passes at 44100 Hz and three at 22050 Hz; the 4 extra
        // periods keep even a very short track sounding for a while.
        const auto heard = rig.play(ref.size() * 3 / 1024 + 4);
        for (size_t j = 0; j < heard.size() / 2; ++j) {
            ASSERT_EQ(heard[2 * j], heard[2 * j + 1]) << j;
            // Frame j lies at source position j * 22050 / deviceRate.
            const uint64_t pos = j * 22050;
            const size_t i = pos / static_cast<uint64_t>(deviceRate);
            const int16_t a = looped(ref, i);
            // The neighbour wraps too: after the last sample of the track comes the first one of
            // the next pass, so the join is interpolated like any other place.
            const int16_t b = looped(ref, i + 1);
            // On an exact position the sample must match. In between, only the range is checked,
            // which leaves the rounding of the interpolation open.
            if (pos % static_cast<uint64_t>(deviceRate) == 0)
                ASSERT_EQ(heard[2 * j], a) << j;
            else
                ASSERT_TRUE(heard[2 * j] >= std::min(a, b) && heard[2 * j] <= std::max(a, b)) << j;
        }
    }
}

TEST(AudioMusicTest, StopDrainsThenAStartPlaysFromTheBeginning)
{
    const auto ref = scaled(referenceDecode(kStereo));
    MusicRig rig(kStereo);
    rig.player.start();
    rig.play(10);
    rig.player.stop();
    // A stop takes effect at the next turn, and the blocks already queued are kept to be played
    // out.
    rig.player.turn();
    EXPECT_EQ(rig.player.state(), MusicState::stopping);
    EXPECT_GT(rig.mixer.music().queuedCount(), 0u);
    // Nine blocks hold 18432 frames: 18 periods play them out.
    const auto drain = rig.play(19);
    EXPECT_EQ(rig.player.state(), MusicState::idle);
    EXPECT_FALSE(rig.player.busy());
    EXPECT_EQ(rig.mixer.music().queuedCount(), 0u);
    EXPECT_NE(drain[0], 0);
    const auto after = rig.play(3);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));

    // The comparison starts at ref[0], so a track that resumed where it had stopped would fail.
    rig.player.start();
    const auto again = rig.play(4);
    for (size_t i = 0; i < again.size(); ++i)
        ASSERT_EQ(again[i], ref[i]) << i;
}

TEST(AudioMusicTest, AStartDuringTheDrainCutsItShortAndPlaysFromTheBeginning)
{
    const auto ref = scaled(referenceDecode(kStereo));
    MusicRig rig(kStereo);
    rig.player.start();
    rig.play(7);
    rig.player.stop();
    // Two periods take only 2048 frames from the queue, so the drain is still going on when the
    // start arrives.
    rig.play(2);
    ASSERT_EQ(rig.player.state(), MusicState::stopping);
    rig.player.start();
    // The very first sample must be ref[0]: whatever was left of the drain has to be dropped, not
    // played ahead of the new start.
    const auto heard = rig.play(6);
    EXPECT_EQ(rig.player.state(), MusicState::playing);
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], ref[i]) << i;
}

TEST(AudioMusicTest, AMissingFileIsTriedAgainAtEveryStart)
{
    ScratchDir dir;
    const std::string path = dir.file("music.ogg");
    // Nothing exists at this path yet, so the first start fails to open it and the player ends up
    // parked, not idle. The copy below then puts a track there for the second start to find.
    MusicRig rig(path);
    rig.player.start();
    rig.play(2);
    EXPECT_FALSE(rig.player.busy());
    EXPECT_EQ(rig.player.state(), MusicState::parked);
    fs::copy_file(kStereo, path);
    rig.player.start();
    rig.play(1);
    EXPECT_TRUE(rig.player.busy());
}

TEST(AudioMusicTest, WithoutAThreadOneSliceAFrameDecodesOneBlockAndTheMusicPlaysWithoutAGap)
{
    const auto ref = scaled(referenceDecode(kStereo));
    auto output = std::make_unique<ManualOutput>();
    // The AudioSystem takes over the output on the next line, so this reference is kept for
    // pulling by hand; it holds as long as the audio object does.
    ManualOutput& device = *output;
    AudioSystem audio({}, std::move(output), kStereo, MusicDecoding::callerSlices);
    audio.startMusic();
    // Unlike a player's turn, which fills the whole queue, a slice adds a single block.
    audio.decodeMusicSlice();
    EXPECT_EQ(audio.mixer().music().queuedCount(), 1u);
    audio.decodeMusicSlice();
    EXPECT_EQ(audio.mixer().music().queuedCount(), 2u);

    // A 60 Hz display: one slice per frame of 735 device frames.
    const size_t framesPerFrame = 735;
    std::vector<int16_t> heard;
    std::vector<int16_t> buffer(framesPerFrame * 2);
    // A block holds 2048 frames and a display frame uses 735, so each slice gains up to 1313
    // frames until the queue is full. The 300 display frames make 220500 device frames, five
    // seconds at 44100 Hz.
    for (int frame = 0; frame < 300; ++frame) {
        audio.decodeMusicSlice();
        device.pull(buffer.data(), framesPerFrame);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], looped(ref, i)) << "sample " << i;
    EXPECT_EQ(audio.mixer().music().queuedCount(), MusicPlayer::kMaxQueuedBlocks);
    EXPECT_EQ(audio.musicPlayer()->threadCpuTime(), std::chrono::nanoseconds{0}); // no thread was made
    audio.teardown();
}

TEST(AudioMusicTest, ALostDeviceDoesNotHoldUpAStop)
{
    MusicRig rig(kStereo);
    rig.player.start();
    rig.play(3);
    rig.output.simulateDeviceLost();
    rig.player.stop();
    // No pull will empty the queue of a lost device, so this one turn has to reach idle without
    // waiting for the drain.
    rig.player.turn();
    EXPECT_EQ(rig.player.state(), MusicState::idle);
    // The loss must leave nothing behind: once the output is reopened, a start plays as before.
    rig.output.reopen({44100, 2});
    rig.player.start();
    rig.play(1);
    EXPECT_EQ(rig.player.state(), MusicState::playing);
}

} // namespace
} // namespace kobrlin::audio
