// kobrlin-bot [--rounds N] [--seed S] [--quiet] [--memory] [--trace] [--record FILE] [--keys FILE]: plays
// whole rounds of the game, in this process, on the scenario runner's virtual clock, in a folder of
// its own under the temporary folder, removed at the end: it starts from a copy of the current
// directory's data/data.dat (cursor, font) when there is one, else from the shipped record, and it
// writes nothing but what it is asked to. --record FILE writes the last round as a replay file;
// --keys FILE the first round's key presses, a line each: milliseconds since START and the key.
// Exit status 0 when every round scored the best its gifts allowed, 1 otherwise, 2 for usage.
#include "tools/bot/Bot.h"

#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "base/SafeSave.h"
#include "platform/SdlText.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct Memory {
    // Stays -1 if the status file cannot be read or has no VmRSS line.
    long rssKb = -1;
    long heapKb = -1;
};

// The resident size comes from the kernel and the heap figure from the allocator, so the two can
// move apart: freed blocks may stay resident. strtol skips the padding and stops at the unit, so
// "VmRSS:    5120 kB" gives 5120.
Memory memoryNow()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            m.rssKb = std::strtol(line.c_str() + 6, nullptr, 10);
    const struct mallinfo2 info = mallinfo2();
    m.heapKb = static_cast<long>(info.uordblks / 1024);
    return m;
}

// Accepts a decimal number only if it fills the whole argument: "12" passes, "12x" and "" fail.
// The value is overwritten even on failure, so callers must give up when this returns false.
bool parseCount(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end && end != text && *end == '\0';
}

// The folder the bot plays in, entered on making and left and removed on dropping.
class PlayFolder {
public:
    PlayFolder() : home_(std::filesystem::current_path())
    {
        std::random_device random;
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        for (int attempt = 0; path_.empty(); ++attempt) {
            const std::filesystem::path p = temp / ("kobrlin-bot-" + std::to_string(random()));
            if (std::filesystem::create_directory(p))
                path_ = p;
            else if (attempt > 100)
                throw std::runtime_error("cannot make a folder to play in under " + temp.string());
        }
        std::filesystem::create_directory(path_ / "data");
        bool record = false;
        for (const char* name : {"data.dat", "cursor.cur", "thorazin.ttf"}) {
            const std::filesystem::path kept = home_ / "data" / name;
            std::error_code e;
            if (std::filesystem::is_regular_file(kept, e) && std::filesystem::copy_file(kept, path_ / "data" / name, e))
                record = record || std::string_view(name) == "data.dat";
        }
        if (!record)
            std::ofstream(path_ / "data" / "data.dat", std::ios::binary) << "250\r\nSanta\r\n";
        std::filesystem::current_path(path_);
    }
    ~PlayFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(home_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;
    // `path` as given on the command line, from where the bot was started.
    std::string outside(const char* path) const { return (home_ / path).string(); }

private:
    std::filesystem::path home_;
    std::filesystem::path path_;
};

int usage()
{
    std::fprintf(
        stderr,
        "usage: kobrlin-bot [--rounds N] [--seed S] [--quiet] [--memory] [--trace] [--record FILE] [--keys FILE]\n");
    return 2;
}

// Memory is reported at these rounds and at the last one.
bool memoryRound(int round, int rounds)
{
    return round == 1 || round == 10 || round == 100 || round == 1000 || round == rounds;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace kobrlin;
    unsigned long long rounds = 1;
    unsigned long long seed = 1;
    bool quiet = false;
    bool memory = false;
    bool trace = false;
    const char* recordPath = nullptr;
    const char* keysPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            if (!parseCount(argv[++i], rounds) || rounds < 1 || rounds > 1000000)
                return usage();
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            if (!parseCount(argv[++i], seed))
                return usage();
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--memory") == 0) {
            memory = true;
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
            recordPath = argv[++i];
        } else if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
            keysPath = argv[++i];
        } else {
            return usage();
        }
    }

    int failed = 0;
    long long giftsTotal = 0;
    const auto started = std::chrono::steady_clock::now();
    try {
        const PlayFolder folder;
        const std::string recordFile = recordPath ? folder.outside(recordPath) : std::string();
        const std::string keysFile = keysPath ? folder.outside(keysPath) : std::string();
        Catalogue catalogue;
        platform::SdlText text;
        audio::AudioSystem audio(catalogue.sounds(), nullptr);
        // The runner's log is kept for one round only, so a long run holds no growing text.
        std::ostringstream log;
        scenario::Runner runner(catalogue, text, &audio, static_cast<uint32_t>(seed), log);
        bot::Bot bot(runner, "Kobrlin bot");
        if (trace)
            bot.setTrace(&std::cout);
        std::ofstream keys;
        if (keysPath) {
            keys.open(keysFile, std::ios::binary | std::ios::trunc);
            if (!keys) {
                std::fprintf(stderr, "kobrlin-bot: cannot write %s\n", keysPath);
                return 1;
            }
            bot.setKeyLog(&keys);
        }
        for (int round = 1; round <= static_cast<int>(rounds); ++round) {
            bot::RoundReport r = bot.playRound();
            bot.setKeyLog(nullptr); // the first round's only
            const std::string output = log.str();
            log.str({});
            if (r.problem.empty()) {
                const size_t at = output.find(" error ");
                if (at != std::string::npos)
                    r.problem = "the game reported:" + output.substr(at, output.find('\n', at) - at);
            }
            giftsTotal += r.giftsScored;
            const bool ok = r.matches();
            failed += ok ? 0 : 1;
            if (!quiet || !ok) {
                std::printf("round %d: gifts %d (scored %d), score %d, best possible %d, %s%s%s%s\n", round,
                            r.giftsSeen, r.giftsScored, r.score, r.bestPossible, ok ? "match" : "MISMATCH",
                            r.saved ? ", saved" : "",
                            r.lockedMisses ? ", first gift missed: stance still locked from the last round" : "",
                            r.problem.empty() ? "" : (", " + r.problem).c_str());
            }
            if (memory && memoryRound(round, static_cast<int>(rounds))) {
                const Memory m = memoryNow();
                std::printf("memory after round %d: rss %ld kB, heap in use %ld kB\n", round, m.rssKb, m.heapKb);
            }
            std::fflush(stdout);
            if (!r.ended)
                break; // the game is not back at the menu: further rounds cannot start
        }
        if (recordPath) {
            const std::optional<Replay>& last = runner.window().lastRound();
            if (!last || saveReplacing(recordFile, writeReplay(*last), kMaxReplayBytes) != SaveResult::saved) {
                std::fprintf(stderr, "kobrlin-bot: cannot write the replay to %s\n", recordPath);
                return 1;
            }
        }
        runner.execute("quit");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kobrlin-bot: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%llu rounds, %lld gifts scored, %d mismatched, %.1f s\n", rounds, giftsTotal, failed, seconds);
    return failed == 0 ? 0 : 1;
}
