// What a played round sounds like at the output: the effects of a recorded round (the runner's
// log of tests/scenarios/round_times_out) and the game's music at its level, through the real
// mixer. Prints, for the whole round and its last 30 s, how many samples the limiter changed,
// the loudest sum it was given and the output's peak; and for each effect how far it stands
// out over the music at its loudest moment (LU, full range and through a small speaker), in
// the round and placed alone at twelve moments of the music.
// KOBRLIN_ROUND_SOUNDS=DIR takes the effects from DIR/*.wav instead of the catalogue (to
// measure other versions of them).
#include "assets/Catalogue.h"
#include "assets/Decoders.h"
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/SampleConvert.h"
#include "tools/bench/PlayedRound.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using namespace kobrlin;
using namespace kobrlin::audio;

using playedround::kPeriodFrames;
using playedround::kRate;

std::vector<Sound> roundSounds(const Catalogue& catalogue)
{
    std::vector<Sound> sounds = catalogue.sounds();
    const char* dir = std::getenv("KOBRLIN_ROUND_SOUNDS");
    if (!dir)
        return sounds;
    for (Sound& sound : sounds) {
        std::ifstream file(std::string(dir) + "/" + sound.name + ".wav", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        const Wave wave = decodeWav(bytes);
        sound.format = wave.format;
        sound.data.assign(wave.data.begin(), wave.data.end());
    }
    return sounds;
}

struct Tally {
    size_t limited = 0; // samples the limiter changed
    int32_t loudestSum = 0;
    int peak = 0;

    void report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "limited"] = static_cast<double>(limited);
        state.counters[prefix + "loudest_sum_dBFS"] = 20 * std::log10(std::max(loudestSum, 1) / 32768.0);
        state.counters[prefix + "peak_dBFS"] = 20 * std::log10(std::max(peak, 1) / 32768.0);
    }
};

void BM_PlayedRoundThroughTheMixer(benchmark::State& state)
{
    const std::string root = KOBRLIN_SOURCE_DIR;
    const Catalogue catalogue;
    const std::vector<Sound> sounds = roundSounds(catalogue);

    const playedround::Round round = playedround::readRound(root, sounds);
    const size_t endFrame = round.endFrame;

    MusicInput input(root + "/data/music.ogg");
    if (!input.open() || input.sampleRate() != kRate || input.channels() != 2) {
        state.SkipWithError("data/music.ogg is not 44.1 kHz stereo Vorbis");
        return;
    }
    const std::vector<int16_t> music = playedround::readMusic(input, endFrame);

    for (auto _ : state) {
        const playedround::Mix mix = playedround::mixRound(sounds, round, music);
        Tally whole;
        Tally last30;
        const size_t roundEnd = endFrame - 2 * kRate;
        for (size_t p = 0; p < mix.limiter.size(); ++p) {
            const size_t frame = p * kPeriodFrames;
            int peak = 0;
            for (size_t j = frame * 2; j < (frame + kPeriodFrames) * 2; ++j)
                peak = std::max(peak, std::abs(static_cast<int>(mix.out[j])));
            for (Tally* t : {&whole, &last30}) {
                if (t == &last30 && !(frame + 30 * kRate >= roundEnd && frame < roundEnd))
                    continue;
                t->limited += mix.limiter[p].changedSamples;
                t->loudestSum = std::max(t->loudestSum, mix.limiter[p].loudestSum);
                t->peak = std::max(t->peak, peak);
            }
        }
        whole.report(state, "round_");
        last30.report(state, "last30s_");
        for (const auto& e : playedround::effectsOverTheMusic(round, mix)) {
            state.counters[sounds[e.sound].name + "_over_music_LU"] = e.full;
            state.counters[sounds[e.sound].name + "_over_music_small_LU"] = e.small;
        }
    }
    const playedround::Round spread = playedround::spreadRound(sounds, 12);
    const std::vector<int16_t> longer = playedround::readMusic(input, spread.endFrame);
    const playedround::Mix mix = playedround::mixRound(sounds, spread, longer);
    Tally alone;
    for (const Limiter::Activity& a : mix.limiter) {
        alone.limited += a.changedSamples;
        alone.loudestSum = std::max(alone.loudestSum, a.loudestSum);
    }
    state.counters["alone_limited"] = static_cast<double>(alone.limited);
    for (const auto& e : playedround::effectsOverTheMusic(spread, mix)) {
        state.counters["alone_" + sounds[e.sound].name + "_LU"] = e.full;
        state.counters["alone_" + sounds[e.sound].name + "_small_LU"] = e.small;
    }
}
BENCHMARK(BM_PlayedRoundThroughTheMixer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
