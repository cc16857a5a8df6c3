// The audio costs that matter: one device period of a busy mix (sixteen sounding effects
// plus the music), and the playback thread's share of a core while the music plays.
#include "assets/CatalogueTables.h"
#include "audio/AudioSystem.h"
#include "audio/Mixer.h"
#include "audio/MusicPlayer.h"
#include "audio/NullOutput.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>
#include <time.h>

namespace {

using namespace kobrlin;
using namespace kobrlin::audio;

// The catalogue's eleven formats, each wave filled with a noisy tone.
std::vector<Sound> catalogueLikeSounds()
{
    std::vector<Sound> sounds;
    uint32_t state = 1;
    for (const SoundEntry& t : kSoundTable) {
        Sound sound{
            std::string(t.name()), {t.channels, t.sampleRate, t.bitsPerSample}, std::vector<uint8_t>(t.dataBytes)};
        for (uint8_t& b : sound.data) {
            state = state * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(state >> 24);
        }
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

void BM_MixSixteenEffectsAndMusic(benchmark::State& state)
{
    Mixer mixer(catalogueLikeSounds());
    ManualOutput output({44100, 2});
    output.connect(&mixer);
    // The music as the playback thread leaves it: nine full blocks queued at 44.1 kHz stereo.
    MusicStream& music = mixer.music();
    music.open(44100, 2);
    std::vector<MusicBlock> blocks(MusicPlayer::kMaxQueuedBlocks);
    for (MusicBlock& block : blocks) {
        for (size_t i = 0; i < block.samples.size(); ++i)
            block.samples[i] = static_cast<int16_t>((i * 37) % 16000 - 8000);
        block.sampleCount = block.samples.size();
        music.queue(&block);
    }
    // The longest effects, so that the sixteen copies are rarely restarted.
    const size_t longOnes[] = {0, 3, 4, 6, 9, 10};
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        size_t sounding = 0;
        for (size_t i : longOnes)
            sounding += mixer.soundingCount(i);
        for (size_t k = 0; sounding < 16; ++k, ++sounding)
            mixer.playSound(longOnes[k % std::size(longOnes)]);
        output.pull(out.data(), 1024);
        while (MusicBlock* block = music.takeFinished())
            music.queue(block);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    output.connect(nullptr);
}
BENCHMARK(BM_MixSixteenEffectsAndMusic);

// The game's music if the bench runs in the repository (or beside a data folder), else the
// tests' short track.
std::string musicFile()
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(__FILE__).parent_path().parent_path().parent_path();
    for (const fs::path& p :
         {fs::path("data/music.ogg"), root / "data/music.ogg", root / "tests/data/music-stereo-44100.ogg"})
        if (fs::exists(p))
            return p.string();
    return "data/music.ogg";
}

// Real time: three seconds of music into a device that consumes at 44.1 kHz.
void BM_PlaybackThreadCpu(benchmark::State& state)
{
    for (auto _ : state) {
        auto out = std::make_unique<RealtimeNullOutput>(DeviceFormat{44100, 2}, 1024, 1.0);
        AudioSystem audio({}, std::move(out), musicFile());
        audio.startMusic();
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the first queue fill
        MusicPlayer& player = *audio.musicPlayer();
        const auto cpu0 = player.threadCpuTime();
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const auto cpu = player.threadCpuTime() - cpu0;
        const auto wall = std::chrono::steady_clock::now() - wall0;
        state.counters["playback_cpu_percent"] =
            100.0 * std::chrono::duration<double>(cpu).count() / std::chrono::duration<double>(wall).count();
        state.counters["playing"] = player.state() == MusicState::playing ? 1 : 0;
        audio.teardown();
    }
}
BENCHMARK(BM_PlaybackThreadCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under the figure above: a thread that only sleeps in 6 ms turns.
void BM_SixMillisecondTurnsAlone(benchmark::State& state)
{
    for (auto _ : state) {
        timespec begin{};
        timespec end{};
        const auto wall0 = std::chrono::steady_clock::now();
        std::thread sleeper([&] {
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &begin);
            for (int i = 0; i < 500; ++i)
                std::this_thread::sleep_for(MusicPlayer::kTurn);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        });
        sleeper.join();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = static_cast<double>(end.tv_sec - begin.tv_sec) + (end.tv_nsec - begin.tv_nsec) * 1e-9;
        state.counters["sleeper_cpu_percent"] = 100.0 * cpu / wall;
    }
}
BENCHMARK(BM_SixMillisecondTurnsAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// main() comes from benchmark_main, linked into kobrlin-bench.
