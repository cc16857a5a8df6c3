// Top-ten file contents: a file the reader takes holds at most ten rounds, best first, every
// field within its bounds, and writes back to the very same bytes; anything else is refused
// with a GameError. Aborts when a promise of the reader is broken.
#include "app/TopTen.h"
#include "base/GameError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(std::string_view bytes)
{
    kobrlin::TopTen table;
    try {
        table = kobrlin::TopTen::read(bytes);
    } catch (const kobrlin::GameError&) {
        return;
    }
    const auto& rounds = table.rounds();
    if (rounds.size() > kobrlin::kTopTenRounds)
        std::abort();
    for (size_t i = 0; i < rounds.size(); ++i) {
        if (i > 0 && rounds[i - 1].score < rounds[i].score)
            std::abort();
        if (rounds[i].name.empty() || rounds[i].name.size() > kobrlin::kMaxTopTenNameBytes ||
            rounds[i].replay.empty() || rounds[i].replay.size() > kobrlin::kMaxReplayBytes ||
            rounds[i].date.size() != 10)
            std::abort();
    }
    // The only file that reads is the one the writer makes.
    if (table.write() != bytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    // The same bytes with a right checksum after them, so that the fields behind it are tried too.
    char line[32];
    std::snprintf(line, sizeof line, "check %08x\n", static_cast<unsigned>(kobrlin::topTenChecksum(bytes)));
    check(std::string(bytes) + line);
    return 0;
}
