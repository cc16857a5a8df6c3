// Start-up cost of the catalogue: decoding every embedded sprite, sound and picture once.
// The window waits for this before it shows, so it should stay well under 30 ms.
#include "assets/Catalogue.h"
#include "assets/Decoders.h"
#include "base/Embedded.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CatalogueConstruct(benchmark::State& state)
{
    for (auto _ : state) {
        kobrlin::Catalogue catalogue;
        benchmark::DoNotOptimize(&catalogue);
    }
}
BENCHMARK(BM_CatalogueConstruct)->Unit(benchmark::kMillisecond);

// The two largest single decodes, to see where the time goes.
void BM_DecodeMenuJpeg(benchmark::State& state)
{
    const auto bytes = kobrlin::embeddedAsset("pictures/Image12.jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobrlin::decodeJpeg(bytes));
    }
}
BENCHMARK(BM_DecodeMenuJpeg)->Unit(benchmark::kMillisecond);

void BM_DecodeSquareBmp(benchmark::State& state)
{
    const auto bytes = kobrlin::embeddedAsset("sprites/namesti.bmp");
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobrlin::decodeBmp(bytes));
    }
}
BENCHMARK(BM_DecodeSquareBmp)->Unit(benchmark::kMillisecond);

} // namespace
