// One full playfield frame against the cheapest thing a frame could cost: copying the
// background once. Run both in one invocation so they share the machine's state.
#include "render/Composer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using kobrlin::GameState;
using kobrlin::Sprite;
using kobrlin::SpriteBook;
using kobrlin::render::FrameHost;
using kobrlin::render::kPlayfieldHeight;
using kobrlin::render::kPlayfieldWidth;
using kobrlin::render::Surface;

// Speckled pictures with a quarter of key pixels, so the keyed paths take both branches.
Sprite makeSprite(int width, int height, bool transparent, uint32_t seed)
{
    Sprite sprite;
    sprite.image.width = width;
    sprite.image.height = height;
    sprite.image.pixels.resize(static_cast<size_t>(width) * height);
    uint32_t state = seed;
    for (uint32_t& pixel : sprite.image.pixels) {
        state = state * 1664525u + 1013904223u;
        pixel = (transparent && (state >> 30) == 0) ? kobrlin::kKeyGreen : (0xFF000000u | (state >> 8));
    }
    sprite.transparent = transparent;
    return sprite;
}

class BenchSprites : public SpriteBook {
public:
    BenchSprites()
    {
        sprites_.emplace("namesti", makeSprite(425, 296, false, 1));
        sprites_.emplace("lampa", makeSprite(41, 37, true, 2));
        sprites_.emplace("milenci", makeSprite(46, 46, true, 3));
        sprites_.emplace("santa07", makeSprite(80, 80, true, 4));
        sprites_.emplace("label00", makeSprite(80, 30, true, 5));
        sprites_.emplace("label100", makeSprite(80, 30, true, 6));
    }
    // Hashing cost belongs to the catalogue; an ordered map is near enough for six names.
    const Sprite& findSprite(const std::string& name) const override { return sprites_.at(name); }

private:
    std::map<std::string, Sprite> sprites_;
};

class NullHost : public FrameHost {
public:
    void showScore(int32_t score) override { benchmark::DoNotOptimize(score); }
    void showTimeLeft(int32_t ticks) override { benchmark::DoNotOptimize(ticks); }
    void presentFrame() override {}
};

void BM_ComposeFrame(benchmark::State& bench)
{
    const BenchSprites sprites;
    NullHost host;
    Surface surface;
    GameState state;
    state.pose = 7;
    state.giftType = 11;
    state.giftX = 200;
    state.giftY = 150;
    state.score = 1230;
    state.timeLeft = 57;
    state.missAlpha = 128;
    state.popupX = 230;
    state.popupY = 170;
    state.popupAlpha = 200;
    state.popupValue = "100";
    for (auto _ : bench) {
        kobrlin::render::composeFrame(state, sprites, &surface, host);
        benchmark::DoNotOptimize(surface.pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeFrame)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_CopyPlayfield(benchmark::State& bench)
{
    const size_t bytes = static_cast<size_t>(kPlayfieldWidth) * kPlayfieldHeight * sizeof(uint32_t);
    std::vector<uint32_t> from(bytes / sizeof(uint32_t), 0xFF123456u);
    std::vector<uint32_t> to(from.size());
    for (auto _ : bench) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPlayfield)->Repetitions(15)->ReportAggregatesOnly(true);

} // namespace

// main() comes from benchmark_main, linked into kobrlin-bench.
