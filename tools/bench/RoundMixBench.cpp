// What a played round sounds like at the output: the effects of a recorded round (the runner's
// log of tests/scenarios/round_times_out) and the game's music at its level, through the real
// mixer. Prints, for the whole round and its last 30 s, how many samples hard saturation of
// the plain sum would have pinned at full scale, how many the mixer pinned, how many the
// limiter changed and by how much at most, and the output's peak.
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
    size_t saturated = 0; // |plain sum| >= 32767
    size_t pinned = 0;    // output at full scale
    size_t limited = 0;   // output differs from the plain sum
    int peak = 0;
    double deepestCutDb = 0; // the most the limiter took off a sample of some size

    void add(int64_t sum, int16_t out)
    {
        if (std::abs(sum) > 1000 && out != 0)
            deepestCutDb = std::max(deepestCutDb, 20 * std::log10(std::abs(static_cast<double>(sum) / out)));
        saturated += (sum >= 32767 || sum <= -32767) ? 1 : 0;
        pinned += (out >= 32767 || out <= -32767) ? 1 : 0;
        limited += sum != out ? 1 : 0;
        peak = std::max(peak, std::abs(static_cast<int>(out)));
    }
    void report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "saturated_sum"] = static_cast<double>(saturated);
        state.counters[prefix + "pinned_out"] = static_cast<double>(pinned);
        state.counters[prefix + "limited"] = static_cast<double>(limited);
        state.counters[prefix + "peak_dBFS"] = 20 * std::log10(std::max(peak, 1) / 32768.0);
        state.counters[prefix + "deepest_cut_dB"] = deepestCutDb;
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
        const std::vector<int64_t>& sum = mix.sum;
        const std::vector<int16_t>& out = mix.out;
        Tally whole;
        Tally last30;
        const size_t roundEnd = (endFrame - 2 * kRate) * 2;
        for (size_t j = 0; j + kPeriodFrames * 2 <= out.size(); ++j) {
            whole.add(sum[j], out[j]);
            if (j + 30 * kRate * 2 >= roundEnd && j < roundEnd)
                last30.add(sum[j], out[j]);
        }
        whole.report(state, "round_");
        last30.report(state, "last30s_");
    }
}
BENCHMARK(BM_PlayedRoundThroughTheMixer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
