// The matcher must fail every recording that does not play the track: a test that cannot fail
// proves nothing. Each case doctors a recording of a synthetic track and runs the matcher on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 1000; // small, so that "2 s" is a short file
constexpr size_t kChannels = 2;

using Pcm = std::vector<int16_t>;

// A stereo track with no silent frame, its two channels different.
Pcm track(size_t frames)
{
    // Frame 0 is (1, -7), so the track sounds from its first frame and the matcher can align on
    // it. The two sines have different periods, so the channels do not repeat together.
    Pcm pcm;
    for (size_t f = 0; f < frames; ++f) {
        pcm.push_back(static_cast<int16_t>(3000 * std::sin(f * 0.05) + 1));
        pcm.push_back(static_cast<int16_t>(-2000 * std::sin(f * 0.031) - 7));
    }
    return pcm;
}

Pcm silence(size_t frames)
{
    return Pcm(frames * kChannels, 0);
}

Pcm join(Pcm a, const Pcm& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void writeRaw(const std::filesystem::path& path, const Pcm& pcm, size_t extraBytes = 0)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    for (size_t i = 0; i < extraBytes; ++i)
        out.put('\0');
}

struct Case {
    const char* name;
    std::function<Pcm(const Pcm& reference)> record;
    bool matches;
    size_t extraBytes = 0;
};

class MatchPcmTest : public testing::TestWithParam<Case> {};

TEST_P(MatchPcmTest, JudgesRecording)
{
    const Case& c = GetParam();
    // The process id and case name keep concurrent runs out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kobrlin-match-" + std::to_string(getpid()) + "-" + c.name);
    std::filesystem::create_directories(dir);
    // Ten seconds is longer than any case's recording, so none fails because the reference runs
    // out.
    const Pcm reference = track(10 * kRate);
    writeRaw(dir / "reference.raw", reference);
    writeRaw(dir / "output.raw", c.record(reference), c.extraBytes);

    // The arguments ask for two channels, the rate and at least 2 seconds of sound. What the
    // matcher prints goes to the log, which is shown when the verdict is not the expected one.
    const std::string command = std::string(KOBRLIN_MATCH_PCM) + " " + (dir / "output.raw").string() + " " +
                                (dir / "reference.raw").string() + " 2 " + std::to_string(kRate) + " 2 > " +
                                (dir / "log.txt").string();
    const int status = std::system(command.c_str());
    std::ifstream log(dir / "log.txt");
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_EQ(status == 0, c.matches) << text;
    std::filesystem::remove_all(dir);
}

Pcm head(const Pcm& pcm, size_t frames)
{
    return Pcm(pcm.begin(), pcm.begin() + frames * kChannels);
}

Pcm shifted(const Pcm& pcm, int by)
{
    Pcm out = pcm;
    // The step is odd, so the altered samples alternate between the channels. Sample 0 is among
    // them: by = -1 makes frame 0 (0, -7), which still counts as sound.
    for (size_t i = 0; i < out.size(); i += 97)
        out[i] = static_cast<int16_t>(out[i] + by);
    return out;
}

// The matcher needs 2 seconds: 3 * kRate frames are enough, while 2 * kRate - 1 give 1.999 s and
// fail. gap, skip and repeat leave the reference only after 2.5 s, so the sound that follows fails
// them, not their length.
const Case kCases[] = {
    {"whole", [](const Pcm& r) { return head(r, 3 * kRate); }, true},
    {"silence_around", [](const Pcm& r) { return join(join(silence(777), head(r, 3 * kRate)), silence(500)); }, true},
    {"off_by_one", [](const Pcm& r) { return join(silence(64), shifted(head(r, 3 * kRate), 1)); }, true},
    {"off_by_minus_one", [](const Pcm& r) { return shifted(head(r, 3 * kRate), -1); }, true},
    {"off_by_two", [](const Pcm& r) { return shifted(head(r, 3 * kRate), 2); }, false},
    {"too_short", [](const Pcm& r) { return join(silence(100), head(r, 2 * kRate - 1)); }, false},
    {"silent", [](const Pcm&) { return silence(4 * kRate); }, false},
    {"gap",
     [](const Pcm& r) {
         // The sound resumes at frame 2530, where it would have been anyway, so only the 30 silent
         // frames are wrong.
         return join(join(head(r, 2500), silence(30)), Pcm(r.begin() + 2530 * kChannels, r.begin() + 4000 * kChannels));
     },
     false},
    {"skip",
     [](const Pcm& r) { return join(head(r, 2500), Pcm(r.begin() + 2600 * kChannels, r.begin() + 4000 * kChannels)); },
     false},
    {"repeat",
     [](const Pcm& r) { return join(head(r, 2500), Pcm(r.begin() + 2400 * kChannels, r.begin() + 4000 * kChannels)); },
     false},
    {"not_from_the_start", [](const Pcm& r) { return Pcm(r.begin() + 10 * kChannels, r.begin() + 3000 * kChannels); },
     false},
    {"full_level",
     [](const Pcm& r) {
         Pcm out = head(r, 3 * kRate);
         // About 1.96 times the level: 1300 becomes 2550. Peaks near 3000 still fit in 16 bits.
         for (int16_t& s : out)
             s = static_cast<int16_t>(std::lround(s * 255.0 / 130.0));
         return out;
     },
     false},
    {"channels_swapped",
     [](const Pcm& r) {
         Pcm out = head(r, 3 * kRate);
         // Frame 0 becomes (-7, 1), 8 units off in both channels.
         for (size_t i = 0; i < out.size(); i += 2)
             std::swap(out[i], out[i + 1]);
         return out;
     },
     false},
    {"click",
     [](const Pcm& r) {
         Pcm out = head(r, 3 * kRate);
         // A single right-channel sample, in frame 1234. The matcher stops there and fails because
         // sound follows.
         out[2 * 1234 + 1] = 32767;
         return out;
     },
     false},
    {"partial_frame", [](const Pcm& r) { return head(r, 3 * kRate); }, false, 2},
};

// gtest builds the test's name from this, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Recordings, MatchPcmTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
