// kobrlin-scores-bench: figures for the score server (tools/bench/scores.sh runs it all).
//   record DIR N        N genuine rounds played by the bot, seeds 1..N, as DIR/S.replay
//   verify DIR          CPU time of reading and verifying each replay headless, per round
//   load PORT DIR SECONDS CONNECTIONS
//                       that many clients submitting the rounds as fast as answered, each with
//                       a fresh token signed with KOBRLIN_SCORES_SECRET (as the server's own
//                       would be); submissions per second and latency percentiles
#include "assets/Catalogue.h"
#include "game/Replay.h"
#include "game/ReplayCheck.h"
#include "server/Crypto.h"
#include "server/Tokens.h"
#include "tools/bot/Bot.h"
#include "ui/Text.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using namespace kobrlin;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

std::map<uint32_t, std::string> replays(const fs::path& dir)
{
    std::map<uint32_t, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".replay")
            out[static_cast<uint32_t>(std::stoul(entry.path().stem().string()))] = readAll(entry.path());
    return out;
}

int record(const fs::path& dir, int count)
{
    fs::create_directories(dir);
    fs::create_directories("data");
    fs::copy_file(KOBRLIN_SOURCE_DIR "/tests/scenarios/data/default.dat", "data/data.dat",
                  fs::copy_options::overwrite_existing);
    const Catalogue catalogue;
    for (int seed = 1; seed <= count; ++seed) {
        ui::NullTextRasterizer text;
        std::ostringstream log;
        scenario::Runner runner(catalogue, text, nullptr, 1, log);
        runner.window().setNextRoundSeed(static_cast<uint32_t>(seed));
        bot::Bot bot(runner, "Bench");
        bot.playRound();
        const std::optional<Replay>& round = runner.window().lastRound();
        if (!round) {
            std::fprintf(stderr, "round %d did not end\n", seed);
            return 1;
        }
        std::ofstream(dir / (std::to_string(seed) + ".replay"), std::ios::binary) << writeReplay(*round);
    }
    std::printf("recorded %d rounds in %s\n", count, dir.c_str());
    return 0;
}

int verify(const fs::path& dir)
{
    const ReplayChecker checker; // nothing to load: the round engine alone
    std::vector<double> readUs, verifyUs;
    size_t bytes = 0;
    const auto files = replays(dir);
    for (int pass = 0; pass < 5; ++pass)
        for (const auto& [seed, file] : files) {
            const double t0 = threadCpuUs();
            const Replay replay = readReplay(file);
            const double t1 = threadCpuUs();
            checker.verify(replay);
            const double t2 = threadCpuUs();
            readUs.push_back(t1 - t0);
            verifyUs.push_back(t2 - t1);
            bytes += file.size();
        }
    double total = 0;
    for (double v : verifyUs)
        total += v;
    std::printf("%zu verifications of %zu two-minute rounds, %.1f KB a replay on average\n", verifyUs.size(),
                files.size(), bytes / 1024.0 / verifyUs.size());
    std::printf("read: median %.0f us CPU; verify: mean %.0f us, median %.0f us, p99 %.0f us, max %.0f us CPU\n",
                percentile(readUs, 0.5), total / verifyUs.size(), percentile(verifyUs, 0.5), percentile(verifyUs, 0.99),
                percentile(verifyUs, 1.0));
    return 0;
}

int load(int port, const fs::path& dir, int seconds, int connections)
{
    const char* secret = std::getenv("KOBRLIN_SCORES_SECRET");
    if (!secret) {
        std::fprintf(stderr, "KOBRLIN_SCORES_SECRET is not set\n");
        return 2;
    }
    const scores::TokenSigner signer(secret);
    std::vector<std::pair<uint32_t, std::string>> rounds;
    for (const auto& [seed, file] : replays(dir))
        rounds.emplace_back(seed, scores::encodeBase64(file));
    if (rounds.empty())
        return 2;
    const int64_t expires = std::time(nullptr) + 3600;
    const std::string run = scores::toHex(scores::randomBytes(4));
    std::mutex mutex;
    std::vector<double> latencyMs;
    std::map<int, int> statuses;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            std::vector<double> mine;
            std::map<int, int> myStatuses;
            for (int i = 0; Clock::now() < end; ++i) {
                char id[33];
                std::snprintf(id, sizeof id, "%s%08x%016x", run.c_str(), c, i);
                const auto& [seed, replay] = rounds[(c + i) % rounds.size()];
                // Made before the clock starts: the figures are the server's, not the client's.
                const std::string body = nlohmann::json{
                    {"token", signer.sign({id, seed, expires})},
                    {"name", "Bench"},
                    {"replay", replay}}.dump();
                const auto t0 = Clock::now();
                const auto result = client.Post("/api/v1/rounds", body, "application/json");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                ++myStatuses[result ? result->status : 0];
            }
            std::lock_guard lock(mutex);
            latencyMs.insert(latencyMs.end(), mine.begin(), mine.end());
            for (auto [status, n] : myStatuses)
                statuses[status] += n;
        });
    for (std::thread& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d connections, %.1f s: %zu submissions, %.0f/s; latency p50 %.1f ms, p99 %.1f ms, max %.1f ms;",
                connections, elapsed, latencyMs.size(), latencyMs.size() / elapsed, percentile(latencyMs, 0.5),
                percentile(latencyMs, 0.99), percentile(latencyMs, 1.0));
    for (auto [status, n] : statuses)
        std::printf(" %d x%d", status, n);
    std::printf("\n");
    return statuses.size() == 1 && statuses.count(201) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 4)
        return record(argv[2], std::atoi(argv[3]));
    if (mode == "verify" && argc == 3)
        return verify(argv[2]);
    if (mode == "load" && argc == 6)
        return load(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    std::fprintf(stderr, "usage: kobrlin-scores-bench record DIR N | verify DIR | load PORT DIR SECONDS CONNECTIONS\n");
    return 2;
}
