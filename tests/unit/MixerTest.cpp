// The effects mixer: copy lists, sums and clipping, the inactive window, device changes.
#include "audio/Mixer.h"
#include "audio/AudioSystem.h"
#include "audio/SampleConvert.h"

#include <gtest/gtest.h>

#include "assets/Catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kobrlin::audio {
namespace {

constexpr size_t kPeriod = 441; // 10 ms at 44100 Hz

// A wave of the given format holding one constant value, `frames` frames long.
Sound constantSound(const char* name, WaveFormat format, size_t frames, int16_t value)
{
    Sound sound{name, format, {}};
    for (size_t i = 0; i < frames * static_cast<size_t>(format.channels); ++i) {
        sound.data.push_back(static_cast<uint8_t>(value & 0xff));
        sound.data.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
    }
    return sound;
}

// The mixer on a hand-pulled 44100 Hz stereo device; time moves in 10 ms periods.
struct Rig {
    explicit Rig(std::vector<Sound> sounds) : mixer(sounds) { output.connect(&mixer); }
    ~Rig() { output.connect(nullptr); }

    // Renders the given time; returns the sum of all samples rendered.
    int64_t advance(double seconds)
    {
        int64_t sum = 0;
        std::vector<int16_t> buffer(kPeriod * 2);
        for (auto n = static_cast<size_t>(seconds * 100 + 0.5); n > 0; --n) {
            output.pull(buffer.data(), kPeriod);
            for (int16_t s : buffer)
                sum += s;
        }
        return sum;
    }

    Mixer mixer;
    ManualOutput output{{44100, 2}};
};

// "thank": stereo 22050 Hz, 17992 frames (0.816 s), 35984 frames on the device.
const Sound kThank = constantSound("thank", {2, 22050, 16}, 17992, 1000);
constexpr int64_t kThankSum = int64_t{35984} * 2 * 1000;

struct CopyCase {
    const char* name;
    std::vector<double> callTimes; // seconds from the first call
    size_t copies;
};

TEST(MixerTest, CopiesAreAddedOnlyWhileAllSoundAndEachIsHeardInFull)
{
    const CopyCase cases[] = {
        {"one call", {0.0}, 1},
        {"two calls 0.3 s apart", {0.0, 0.3}, 2},
        {"a third after both ended reuses the older", {0.0, 0.3, 1.5}, 2},
        {"each after the last ended", {0.0, 1.0, 2.0}, 1},
        {"four overlapping", {0.0, 0.1, 0.2, 0.3}, 4},
        {"two overlap, then one, then two", {0.0, 0.5, 2.0, 3.0, 3.5}, 2},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({kThank});
        int64_t sum = 0;
        double now = 0;
        for (double t : c.callTimes) {
            sum += rig.advance(t - now);
            now = t;
            const size_t soundingBefore = rig.mixer.soundingCount(0);
            rig.mixer.playSound(0);
            EXPECT_EQ(rig.mixer.soundingCount(0), soundingBefore + 1); // nothing was cut short
        }
        sum += rig.advance(1.0);
        EXPECT_EQ(rig.mixer.copyCount(0), c.copies);
        EXPECT_EQ(rig.mixer.soundingCount(0), 0u);
        EXPECT_EQ(sum, kThankSum * static_cast<int64_t>(c.callTimes.size()));
    }
}

TEST(MixerTest, ABurstNeverMakesMoreCopiesThanEverSoundedAtOnce)
{
    // "over": 432 frames at 11127 Hz, about 39 ms.
    Rig rig({constantSound("over", {1, 11127, 16}, 432, 100)});
    size_t mostSounding = 0;
    const int gaps[] = {0, 0, 1, 0, 3, 0, 0, 0, 7, 1, 1, 0, 2, 9, 0, 0, 0, 0, 0, 4};
    for (int gap : gaps) {
        rig.advance(gap * 0.01);
        rig.mixer.playSound(0);
        mostSounding = std::max(mostSounding, rig.mixer.soundingCount(0));
        ASSERT_LE(rig.mixer.copyCount(0), mostSounding);
    }
    EXPECT_EQ(rig.mixer.copyCount(0), mostSounding);
}

// Three steady effects sounding together: the first 10 ms of output, which must be steady too.
int16_t steadySum(int16_t a, int16_t b, int16_t c)
{
    Rig rig({constantSound("a", {1, 44100, 16}, 4410, a), constantSound("b", {1, 44100, 16}, 4410, b),
             constantSound("c", {1, 44100, 16}, 4410, c)});
    for (size_t i = 0; i < 3; ++i)
        rig.mixer.playSound(i);
    std::vector<int16_t> out(kPeriod * 2);
    rig.output.pull(out.data(), kPeriod);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](int16_t s) { return s == out[0]; }))
        << a << " + " << b << " + " << c;
    return out[0];
}

TEST(MixerTest, SumsInThirtyTwoBitsAndPassesSumsUpToTheThresholdUntouched)
{
    const struct {
        int16_t a, b, c;
        int16_t expected;
    } cases[] = {
        {10000, -3000, 0, 7000},
        {20000, 20000, -15000, 25000}, // the intermediate overflow of 16 bits is harmless
        {-20000, -20000, 15000, -25000},
        {32767, -32768, 25000, 24999},
        {13000, 13000, 0, Limiter::kThreshold},
        {-13000, -13000, 0, -Limiter::kThreshold},
    };
    for (const auto& c : cases)
        EXPECT_EQ(steadySum(c.a, c.b, c.c), c.expected) << c.a << " + " << c.b << " + " << c.c;
}

TEST(MixerTest, SteadySumsAboveTheThresholdSettleAtItWithoutEverReachingFullScale)
{
    const int16_t louder[][3] = {
        {13001, 13000, 0}, {20000, 10000, 0}, {20000, 20000, 0}, {32767, 32767, 0}, {32767, 32767, 32767},
    };
    int previousFirst = Limiter::kThreshold;
    for (const auto& s : louder) {
        for (int sign : {1, -1}) {
            SCOPED_TRACE(testing::Message() << sign * (s[0] + s[1] + s[2]));
            Rig rig({constantSound("a", {1, 44100, 16}, 4410, static_cast<int16_t>(sign * s[0])),
                     constantSound("b", {1, 44100, 16}, 4410, static_cast<int16_t>(sign * s[1])),
                     constantSound("c", {1, 44100, 16}, 4410, static_cast<int16_t>(sign * s[2]))});
            for (size_t i = 0; i < 3; ++i)
                rig.mixer.playSound(i);
            std::vector<int16_t> out(kPeriod * 2);
            rig.output.pull(out.data(), kPeriod);
            for (int16_t v : out) {
                ASSERT_GE(sign * v, Limiter::kThreshold - 1);
                ASSERT_LE(sign * v, Limiter::kCeiling);
            }
            // A louder sum starts no quieter, then the gain brings it to the threshold.
            if (sign > 0)
                EXPECT_GE(out[0], previousFirst);
            previousFirst = sign > 0 ? out[0] : previousFirst;
            EXPECT_NEAR(sign * out.back(), Limiter::kThreshold, Limiter::kThreshold / 1000);
        }
    }
}

// Music at its loudest as the playback thread leaves it (already at 130/255): a full-scale
// square wave of 128-frame periods, one block after another.
struct LoudMusic {
    explicit LoudMusic(MusicStream& stream) : stream(stream)
    {
        stream.open(44100, 2);
        for (MusicBlock& block : blocks) {
            for (size_t i = 0; i < block.samples.size(); ++i)
                block.samples[i] = sampleAt(i / 2);
            block.sampleCount = block.samples.size();
            stream.queue(&block);
        }
    }
    // Keeps the queue full, as the playback thread would.
    void refill()
    {
        while (MusicBlock* block = stream.takeFinished())
            stream.queue(block);
    }
    static int16_t sampleAt(size_t frame) { return scaleMusicSample((frame / 64) % 2 ? -32768 : 32767); }

    MusicStream& stream;
    std::array<MusicBlock, MusicStream::kCapacity> blocks{};
};

TEST(MixerTest, TheLoudestMusicAlonePassesSampleForSample)
{
    Rig rig({kThank});
    LoudMusic music(rig.mixer.music());
    std::vector<int16_t> out(kPeriod * 2);
    for (size_t p = 0; p < 200; ++p) {
        rig.output.pull(out.data(), kPeriod);
        music.refill();
        for (size_t j = 0; j < out.size(); ++j)
            ASSERT_EQ(out[j], LoudMusic::sampleAt((p * kPeriod * 2 + j) / 2)) << "sample " << p * kPeriod * 2 + j;
    }
}

TEST(MixerTest, TheWorstCaseNeverPinsAndStepsNoMoreThanTheLimiterAllows)
{
    // Every effect of the game eight times over, started 10 ms apart, on top of the loudest music
    // (the effects keep 8 dB of headroom each: it takes that many to pass full scale three times).
    // The music does not give way here, so that the sum before the limiter is known.
    const Catalogue catalogue;
    std::vector<Sound> sounds = catalogue.sounds();
    for (Sound& sound : sounds)
        sound.ducksMusic = false;
    Rig rig(sounds);
    LoudMusic music(rig.mixer.music());
    const size_t effects = sounds.size();
    constexpr size_t kCopies = 8;
    constexpr size_t kPeriods = 500; // 5 s: everything has ended and the gain has recovered
    std::vector<int16_t> out(kPeriods * kPeriod * 2);
    // What the sum was before the limiter.
    std::vector<int64_t> in(out.size());
    for (size_t j = 0; j < in.size(); ++j)
        in[j] = LoudMusic::sampleAt(j / 2);
    for (size_t p = 0; p < kPeriods; ++p) {
        if (p < kCopies) {
            for (size_t i = 0; i < effects; ++i) {
                const std::vector<int16_t>& wave = rig.mixer.converted(i, rig.mixer.nextTake(i));
                for (size_t j = 0; j < wave.size() && p * kPeriod * 2 + j < in.size(); ++j)
                    in[p * kPeriod * 2 + j] += wave[j];
                rig.mixer.playSound(i);
            }
        }
        rig.output.pull(out.data() + p * kPeriod * 2, kPeriod);
        music.refill();
    }
    const auto loudestIn =
        *std::max_element(in.begin(), in.end(), [](int64_t a, int64_t b) { return std::abs(a) < std::abs(b); });
    ASSERT_GT(std::abs(loudestIn), 3 * 32768) << "the case is not loud enough to show anything";

    Limiter limiter;
    limiter.reset(44100);
    const double gainStep = limiter.maxGainStep();
    size_t pinned = 0;
    size_t badSteps = 0;
    for (size_t j = 0; j < out.size(); ++j) {
        pinned += std::abs(out[j]) > Limiter::kCeiling ? 1 : 0;
        if (j < 2)
            continue;
        // The knee never steepens a step; the gain changes by at most gainStep per frame.
        const double allowed =
            static_cast<double>(std::abs(in[j] - in[j - 2])) + gainStep * static_cast<double>(std::abs(in[j])) + 1.0;
        if (std::abs(out[j] - out[j - 2]) > allowed && ++badSteps < 5)
            ADD_FAILURE() << "sample " << j << ": " << out[j - 2] << " -> " << out[j] << " for " << in[j - 2] << " -> "
                          << in[j];
    }
    EXPECT_EQ(pinned, 0u);
    EXPECT_EQ(badSteps, 0u);
    // Once the effects are over and the gain has come back, the music passes exactly.
    const size_t lastSecond = out.size() - 44100 * 2;
    for (size_t j = lastSecond; j < out.size(); ++j)
        ASSERT_EQ(out[j], in[j]) << "sample " << j;
}

// Pulls `periods` of 10 ms with the music kept full; returns what came out.
std::vector<int16_t> pullWithMusic(Rig& rig, LoudMusic& music, size_t periods)
{
    std::vector<int16_t> out(periods * kPeriod * 2);
    for (size_t p = 0; p < periods; ++p) {
        rig.output.pull(out.data() + p * kPeriod * 2, kPeriod);
        music.refill();
    }
    return out;
}

// The music's gain in a stretch of output, from its loudest sample (the music's are all
// the same size).
double musicGainIn(const std::vector<int16_t>& out, size_t from, size_t to)
{
    int loudest = 0;
    for (size_t j = from; j < to; ++j)
        loudest = std::max(loudest, std::abs(static_cast<int>(out[j])));
    return loudest / static_cast<double>(LoudMusic::sampleAt(0));
}

TEST(MixerTest, TheMusicGivesWayUnderAnEffectNotUnderABlipAndComesBackExactly)
{
    Sound effect = constantSound("thank", {2, 22050, 16}, 17992, 0); // silent: only the music is heard
    effect.ducksMusic = true;
    const Sound blip = constantSound("click", {1, 11025, 16}, 2745, 0);
    Rig rig({effect, blip});
    LoudMusic music(rig.mixer.music());
    const double ducked = std::pow(10.0, MusicDuck::kDuckDb / 20.0);

    rig.mixer.playSound(1);
    std::vector<int16_t> out = pullWithMusic(rig, music, 50);
    for (size_t j = 0; j < out.size(); ++j)
        ASSERT_EQ(out[j], LoudMusic::sampleAt(j / 2)) << "a blip moved the music at sample " << j;

    rig.mixer.playSound(0); // sounds for 0.816 s
    out = pullWithMusic(rig, music, 400);
    EXPECT_NEAR(musicGainIn(out, 10 * kPeriod * 2, 80 * kPeriod * 2), ducked, 0.01);
    // A little over two seconds after it ended the music is back, and passes sample for sample.
    const size_t back = 300 * kPeriod * 2;
    const size_t offset = 50 * kPeriod * 2;
    for (size_t j = back; j < out.size(); ++j)
        ASSERT_EQ(out[j], LoudMusic::sampleAt((offset + j) / 2)) << "sample " << j;
}

TEST(MixerTest, AnEffectsTakesSoundInTurn)
{
    Sound thank = constantSound("thank", {2, 22050, 16}, 2205, 1000);
    for (int16_t value : {2000, 3000}) {
        const Sound take = constantSound("thank", {2, 22050, 16}, 2205, value);
        thank.moreTakes.push_back({take.format, take.data});
    }
    Rig rig({thank});
    std::vector<int16_t> out(kPeriod * 2);
    for (int16_t expected : {1000, 2000, 3000, 1000, 2000}) {
        EXPECT_EQ(rig.mixer.converted(0, rig.mixer.nextTake(0))[0], expected);
        rig.mixer.playSound(0);
        rig.output.pull(out.data(), kPeriod);
        EXPECT_EQ(out[0], expected);
        rig.advance(0.2); // ended
    }
}

TEST(MixerTest, AnEffectThatCameLaterSoundsWithAllItsTakesConvertedForTheOpenDevice)
{
    Sound thank = constantSound("thank", {2, 22050, 16}, 2205, 1000);
    const Sound take = constantSound("thank", {2, 22050, 16}, 2205, 2000);
    thank.moreTakes.push_back({take.format, take.data});
    Sound waiting{"thank", thank.format, {}};
    Rig rig({waiting});
    rig.mixer.playSound(0); // no samples yet: nothing to hear, nothing fails
    EXPECT_EQ(rig.advance(0.2), 0);

    rig.mixer.soundsArrived({thank});
    ASSERT_EQ(rig.mixer.takeCount(0), 2u);
    EXPECT_EQ(rig.mixer.converted(0, 0).size(), 2205u * 2 * 2); // 22050 Hz stereo on the 44100 Hz device
    std::vector<int16_t> out(kPeriod * 2);
    for (int16_t expected : {1000, 2000}) {
        rig.mixer.playSound(0);
        rig.output.pull(out.data(), kPeriod);
        EXPECT_EQ(out[0], expected);
        rig.advance(0.2);
    }
    // An effect that had its samples keeps them.
    rig.mixer.soundsArrived({constantSound("thank", {2, 22050, 16}, 2205, 3000)});
    EXPECT_EQ(rig.mixer.converted(0, 0)[0], 1000);
}

TEST(MixerTest, ThePlayersVolumesScaleTheMusicAndTheEffectsAndOffSilencesThem)
{
    struct Case {
        int music, effects;
        double musicGain, effectGain;
    };
    const Case cases[] = {{kVolumeSteps, kVolumeSteps, 1.0, 1.0},
                          {0, kVolumeSteps, 0.0, 1.0},
                          {kVolumeSteps, 0, 1.0, 0.0},
                          {kVolumeSteps - 3, kVolumeSteps - 1, std::pow(10.0, -9.0 / 20), std::pow(10.0, -3.0 / 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " / " << c.effects);
        // A blip, so that the music does not give way and both gains are seen alone.
        Rig rig({constantSound("click", {2, 44100, 16}, 44100, 8000)});
        rig.mixer.setVolumes(c.music, c.effects);
        const std::vector<int16_t> silent = [&] {
            LoudMusic music(rig.mixer.music());
            return pullWithMusic(rig, music, 5);
        }();
        EXPECT_NEAR(musicGainIn(silent, 0, silent.size()), c.musicGain, 0.002);
        rig.mixer.music().close();
        rig.mixer.playSound(0);
        std::vector<int16_t> out(kPeriod * 2);
        rig.output.pull(out.data(), kPeriod);
        EXPECT_NEAR(out[0], 8000 * c.effectGain, 1.0);
    }
}

TEST(MixerTest, EffectsRunSilentlyWhileTheWindowIsInactive)
{
    Rig rig({kThank});
    rig.mixer.setWindowActive(false);
    rig.mixer.playSound(0);
    EXPECT_EQ(rig.advance(0.5), 0);
    rig.mixer.setWindowActive(true);
    // Only what is left of the copy is heard: it kept running meanwhile.
    const int64_t rest = rig.advance(1.0);
    EXPECT_GT(rest, 0);
    EXPECT_LT(rest, kThankSum / 2);
    EXPECT_EQ(rig.mixer.soundingCount(0), 0u);
}

TEST(MixerTest, ALostDeviceKeepsTheGameGoingAndANewOneGetsReconvertedEffects)
{
    Rig rig({kThank});
    rig.mixer.playSound(0);
    rig.output.simulateDeviceLost();
    EXPECT_FALSE(rig.mixer.deviceRunning());
    rig.mixer.playSound(0); // returns, plays nothing, makes no copy
    EXPECT_EQ(rig.mixer.copyCount(0), 1u);
    EXPECT_EQ(rig.mixer.soundingCount(0), 0u);
    EXPECT_EQ(rig.advance(0.5), 0);

    rig.output.reopen({48000, 1});
    EXPECT_EQ(rig.mixer.converted(0).size(), convertedFrames(17992, 22050, 48000));
    rig.mixer.playSound(0);
    std::vector<int16_t> out(480);
    rig.output.pull(out.data(), out.size());
    EXPECT_EQ(out.front(), 1000);
    EXPECT_EQ(rig.mixer.copyCount(0), 1u);
}

TEST(MixerTest, WithoutAnyDeviceEverythingIsSilentAndNothingFails)
{
    AudioSystem audio({kThank}, nullptr);
    for (int i = 0; i < 3; ++i)
        audio.playSound(0);
    audio.playSound(99);
    audio.startMusic();
    audio.stopMusic();
    audio.setWindowActive(false);
    audio.teardown();
    EXPECT_EQ(audio.mixer().copyCount(0), 0u);
}

} // namespace
} // namespace kobrlin::audio
