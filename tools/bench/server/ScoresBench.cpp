// kobrlin-scores-bench: figures for the score server (tools/bench/scores.sh runs it all).
//   record DIR N        N genuine rounds played by the bot, seeds 1..N, as DIR/S.replay
//   verify DIR          CPU time of reading and verifying each replay headless, per round
//   load PORT DIR SECONDS CONNECTIONS
//                       that many clients submitting the rounds as fast as answered, each with
//                       a fresh token signed with KOBRLIN_SCORES_SECRET (as the server's own
//                       would be); submissions per second and latency percentiles, and each
//                       client's share (the slowest against the median, the longest first wait)
//   seeds DIR           the rounds' scores by seed, and what keeping the best of K seeds gains
//   hostile PORT DIR SECONDS IDLE SLOW PID
//                       the same with 8 clients while IDLE idle connections and SLOW connections
//                       sending a byte a second are held open (reopened when the server closes
//                       them), from 127.0.0.2 and up; then a chunked body of 1 GB and a
//                       Content-Length of 10^12; the server's (PID) memory throughout
#include "assets/Catalogue.h"
#include "game/Replay.h"
#include "game/ReplayCheck.h"
#include "server/Crypto.h"
#include "server/Tokens.h"
#include "tools/bot/Bot.h"
#include "ui/Text.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
    std::vector<double> perClient(static_cast<size_t>(connections), 0),
        firstAnswerMs(static_cast<size_t>(connections), 0);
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
                if (i == 0)
                    firstAnswerMs[static_cast<size_t>(c)] =
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            perClient[static_cast<size_t>(c)] = static_cast<double>(mine.size());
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
    std::printf(
        "\n    each client: slowest %.0f, median %.0f submissions; first answer median %.1f ms, worst %.1f ms\n",
        percentile(perClient, 0), percentile(perClient, 0.5), percentile(firstAnswerMs, 0.5),
        percentile(firstAnswerMs, 1.0));
    return statuses.size() == 1 && statuses.count(201) ? 0 : 1;
}

// The bot plays every seed alike, so the spread of its scores is the seeds' own. A shopper who
// may look at K seeds and play the best gets, on average, the largest of K draws.
int seeds(const fs::path& dir)
{
    const ReplayChecker checker;
    std::vector<double> scores;
    for (const auto& [seed, file] : replays(dir))
        scores.push_back(checker.verify(readReplay(file)).score);
    if (scores.empty())
        return 2;
    std::sort(scores.begin(), scores.end());
    const double n = static_cast<double>(scores.size());
    auto bestOf = [&](int k) {
        double expected = 0;
        for (size_t i = 0; i < scores.size(); ++i)
            expected += scores[i] * (std::pow((i + 1) / n, k) - std::pow(i / n, k));
        return expected;
    };
    std::printf("%zu seeds played by the bot: scores min %.0f, median %.0f, max %.0f\n", scores.size(), scores.front(),
                percentile(scores, 0.5), scores.back());
    for (int k : {1, 2, 3, 10, 60, 3600})
        std::printf("    best of %d seeds: %.0f on average (+%.1f %% over one)\n", k, bestOf(k),
                    100 * (bestOf(k) / bestOf(1) - 1));
    return 0;
}

long residentMb(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

int connectFrom(const std::string& source, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool closedByServer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    return n == 0 || (n < 0 && errno != EAGAIN);
}

// A hostile request on a fresh blocking connection: seconds to the answer's first line and what it was.
std::pair<double, std::string> oversized(int port, const std::string& head, bool sendChunks)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return {0, "no connection"};
    const auto t0 = Clock::now();
    send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'A') + "\r\n";
    std::string answer;
    for (int i = 0; i < 1024 && answer.empty(); ++i) {
        if (sendChunks && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0)
            sendChunks = false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, sendChunks ? 0 : 10000) > 0) {
            char buffer[256];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            answer = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "closed";
        }
        if (!sendChunks && answer.empty())
            break;
    }
    close(fd);
    return {std::chrono::duration<double>(Clock::now() - t0).count(), answer.substr(0, answer.find('\r'))};
}

int hostile(int port, const fs::path& dir, int seconds, int idle, int slow, int pid)
{
    std::printf("server memory at the start: %ld MB\n", residentMb(pid));
    std::atomic<bool> stop{false};
    std::atomic<long> peakMb{0}, heldIdle{0}, heldSlow{0}, samples{0}, reopened{0};
    std::thread attacker([&] {
        // 30 connections an address, under the per-address cap, as a botnet would spread them.
        struct Held {
            int fd;
            std::string from;
            bool slow;
        };
        std::vector<Held> held;
        for (int i = 0; i < idle + slow; ++i) {
            const std::string from = "127.0.0." + std::to_string(2 + i / 30);
            held.push_back(Held{connectFrom(from, port), from, i >= idle});
        }
        while (!stop) {
            long openIdle = 0, openSlow = 0;
            for (Held& h : held) {
                if (h.fd < 0 || closedByServer(h.fd)) {
                    if (h.fd >= 0)
                        close(h.fd);
                    h.fd = connectFrom(h.from, port);
                    ++reopened;
                    if (h.slow && h.fd >= 0)
                        send(h.fd, "GET /api/v1/top HTTP/1.1\r\nX-Slow: ", 34, MSG_NOSIGNAL);
                    continue;
                }
                if (h.slow)
                    send(h.fd, "a", 1, MSG_NOSIGNAL);
                (h.slow ? openSlow : openIdle) += 1;
            }
            heldIdle += openIdle;
            heldSlow += openSlow;
            ++samples;
            peakMb = std::max(peakMb.load(), residentMb(pid));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        for (Held& h : held)
            if (h.fd >= 0)
                close(h.fd);
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("genuine clients while %d idle and %d one-byte-a-second connections are held:\n", idle, slow);
    const int genuine = load(port, dir, seconds, 8);
    stop = true;
    attacker.join();
    const long n = std::max(1L, samples.load());
    std::printf("    held on average: %ld idle, %ld slow (reopened %ld times as the server cut them); server memory "
                "peak %ld MB\n",
                heldIdle / n, heldSlow / n, reopened.load(), peakMb.load());
    auto [chunkedSeconds, chunkedAnswer] =
        oversized(port, "POST /api/v1/rounds HTTP/1.1\r\nHost: k\r\nTransfer-Encoding: chunked\r\n\r\n", true);
    std::printf("a chunked body of up to 1 GB: \"%s\" after %.3f s; server memory %ld MB\n", chunkedAnswer.c_str(),
                chunkedSeconds, residentMb(pid));
    auto [lengthSeconds, lengthAnswer] =
        oversized(port, "POST /api/v1/rounds HTTP/1.1\r\nHost: k\r\nContent-Length: 1000000000000\r\n\r\n", false);
    std::printf("Content-Length 10^12: \"%s\" after %.3f s; server memory %ld MB\n", lengthAnswer.c_str(),
                lengthSeconds, residentMb(pid));
    return genuine;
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
    if (mode == "seeds" && argc == 3)
        return seeds(argv[2]);
    if (mode == "hostile" && argc == 8)
        return hostile(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                       std::atoi(argv[7]));
    std::fprintf(stderr, "usage: kobrlin-scores-bench record DIR N | verify DIR | load PORT DIR SECONDS CONNECTIONS\n");
    return 2;
}
