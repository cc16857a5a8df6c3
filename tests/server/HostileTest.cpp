// kobrlin-scores facing hostile clients on its own, no proxy in front: slow and idle
// connections, bodies over the limit in every encoding, a frozen database, greedy keep-alive
// clients and bursts of new connections. Hostile clients connect from other loopback addresses
// (127.0.0.2 and up) so that the per-address cap applies to them and not to the genuine client.
// Every test is bounded in time.
#include "server/Crypto.h"
#include "tests/server/GenuineRounds.h"
#include "tests/server/Harness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace kobrlin::scores::test {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A TCP connection from `source` to the server; -1 when refused.
int connectFrom(const std::string& source, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool sendText(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// What the server sent until it closed the connection or `limit` passed.
struct Received {
    std::string text;
    bool closed = false;
};

Received receive(int fd, std::chrono::milliseconds limit)
{
    Received r;
    const auto end = Clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0)
            return r;
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            r.closed = true;
            return r;
        }
        r.text.append(buffer, static_cast<size_t>(n));
    }
}

// Closed by the server (or answered) by now, without waiting.
bool closedNow(int fd)
{
    return receive(fd, 0ms).closed;
}

long residentKilobytes(pid_t pid)
{
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

std::string roundBody(const std::string& token, const std::string& name, const std::string& file)
{
    return Json{{"token", token}, {"name", name}, {"replay", encodeBase64(file)}}.dump();
}

TEST(HostileClients, SlowRequestsAreCutAtTheirDeadlineWhileOthersAreServed)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite",
                        {"--request-seconds", "2", "--max-connections-per-address", "1000"});
    // Headers a byte at a time, and a chunked body a byte at a time after whole headers.
    struct Slow {
        int fd;
        std::string text;
        size_t sent = 0;
        Clock::time_point opened;
        std::optional<Clock::duration> heldFor;
    };
    std::vector<Slow> slow;
    const std::string headers = "GET /api/v1/top HTTP/1.1\r\nHost: kobrlin\r\nX-Slow: ";
    const std::string chunked = "POST /api/v1/rounds HTTP/1.1\r\nHost: kobrlin\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 40; ++i) {
        const int fd = connectFrom(i % 2 ? "127.0.0.2" : "127.0.0.3", server.port());
        ASSERT_GE(fd, 0);
        if (i % 2 == 0)
            ASSERT_TRUE(sendText(fd, chunked));
        slow.push_back(
            Slow{fd, i % 2 ? headers + std::string(1000, 'a') : std::string(1000, 'x'), 0, Clock::now(), {}});
    }
    Client genuine(server.port());
    Clock::duration worst{};
    int answered = 0;
    const auto end = Clock::now() + 6s;
    while (Clock::now() < end) {
        for (Slow& s : slow) {
            if (s.heldFor)
                continue;
            // A chunk of one byte is "1\r\nx\r\n"; the header's bytes go one by one.
            const bool sent =
                s.text[0] == 'x' ? sendText(s.fd, "1\r\nx\r\n") : sendText(s.fd, s.text.substr(s.sent, 1));
            ++s.sent;
            if (!sent || closedNow(s.fd))
                s.heldFor = Clock::now() - s.opened;
        }
        const auto asked = Clock::now();
        answered += genuine.get("/api/v1/top").status == 200;
        worst = std::max(worst, Clock::now() - asked);
        std::this_thread::sleep_for(200ms);
    }
    for (const Slow& s : slow) {
        ASSERT_TRUE(s.heldFor) << "a slow connection was still open after 6 s";
        // The deadline is 2 s; the rest is this loop's own pace.
        EXPECT_LT(s.heldFor->count(), std::chrono::nanoseconds(3500ms).count());
        close(s.fd);
    }
    EXPECT_GE(answered, 20);
    EXPECT_LT(worst, 1s);
}

TEST(HostileClients, ConnectionsOverTheCapsAreClosedAtOnce)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite",
                        {"--max-connections-per-address", "8", "--max-connections", "20", "--request-seconds", "30"});
    auto openFrom = [&](const std::string& address, int count) {
        std::vector<int> fds;
        for (int i = 0; i < count; ++i)
            fds.push_back(connectFrom(address, server.port()));
        std::this_thread::sleep_for(300ms);
        int open = 0;
        for (int fd : fds)
            open += fd >= 0 && !closedNow(fd);
        return std::pair(fds, open);
    };
    auto [first, openFirst] = openFrom("127.0.0.2", 20);
    EXPECT_EQ(openFirst, 8); // per address
    auto [second, openSecond] = openFrom("127.0.0.3", 8);
    EXPECT_EQ(openSecond, 8);
    auto [third, openThird] = openFrom("127.0.0.4", 8);
    EXPECT_EQ(openThird, 4); // overall: 20
    for (int fd : third)
        close(fd);
    std::this_thread::sleep_for(200ms);
    Client genuine(server.port());
    EXPECT_EQ(genuine.get("/api/v1/top").status, 200);
    const std::string metrics = httplib::Client("127.0.0.1", server.port()).Get("/metrics")->body;
    EXPECT_NE(metrics.find("kobrlin_scores_connections_refused_total{limit=\"per-address\"} 12"), std::string::npos)
        << metrics;
    for (int fd : first)
        close(fd);
    for (int fd : second)
        close(fd);
}

TEST(HostileClients, BodiesOverTheLimitAreRefusedWhateverTheirEncoding)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--max-body-bytes", "100000"});
    const long before = residentKilobytes(server.pid());

    // A declared length over the limit: answered before a byte of body.
    {
        const int fd = connectFrom("127.0.0.2", server.port());
        ASSERT_TRUE(sendText(fd, "POST /api/v1/rounds HTTP/1.1\r\nHost: k\r\nContent-Length: 1000000000000\r\n\r\n"));
        const Received r = receive(fd, 3000ms);
        EXPECT_EQ(r.text.rfind("HTTP/1.1 413", 0), 0u) << r.text;
        EXPECT_TRUE(r.closed);
        close(fd);
    }
    // Chunked: refused once the chunks pass the limit, long before 64 MB went out.
    {
        const int fd = connectFrom("127.0.0.2", server.port());
        // A fixed send buffer: left to grow, the kernel takes 4 MB from us while the server sleeps
        // under load, and `sent` would measure the buffer, not the server.
        const int buffer = 64 << 10;
        ASSERT_EQ(setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer), 0);
        ASSERT_TRUE(sendText(fd, "POST /api/v1/rounds HTTP/1.1\r\nHost: k\r\nTransfer-Encoding: chunked\r\n\r\n"));
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'A') + "\r\n";
        size_t sent = 0;
        Received r;
        while (sent < (64u << 20) && sendText(fd, chunk)) {
            sent += 0x10000;
            r = receive(fd, 0ms);
            if (!r.text.empty() || r.closed)
                break;
        }
        r.text += receive(fd, 2000ms).text;
        EXPECT_EQ(r.text.rfind("HTTP/1.1 413", 0), 0u) << r.text;
        EXPECT_LT(sent, 4u << 20);
        close(fd);
    }
    const long after = residentKilobytes(server.pid());
    EXPECT_LT(after - before, 50 * 1024) << before << " kB before, " << after << " kB after";
    EXPECT_EQ(Client(server.port()).get("/api/v1/top").status, 200);
}

// 60 clients on keep-alive connections asking as fast as they can, two worker threads: each
// gets its turn.
TEST(HostileClients, KeepAliveClientsShareTheWorkers)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite",
                        {"--http-threads", "2", "--tokens-per-minute", "0", "--open-tokens", "0",
                         "--max-connections-per-address", "1000"});
    constexpr int kClients = 60;
    std::vector<int> answers(kClients, 0);
    std::atomic<bool> go{false}, stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            httplib::Client http("127.0.0.1", server.port());
            http.set_keep_alive(true);
            while (!go)
                std::this_thread::yield();
            while (!stop)
                if (auto r = http.Post("/api/v1/tokens", "", "application/json"); r && r->status == 201)
                    ++answers[i];
        });
    go = true;
    std::this_thread::sleep_for(3s);
    stop = true;
    for (std::thread& t : threads)
        t.join();
    std::vector<int> sorted = answers;
    std::sort(sorted.begin(), sorted.end());
    const int median = sorted[kClients / 2];
    EXPECT_GT(median, 0);
    EXPECT_GE(sorted.front() * 4, median) << "slowest " << sorted.front() << ", median " << median;
}

TEST(HostileClients, ABurstOfNewConnectionsIsServedNotReset)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--max-connections-per-address", "10000"});
    constexpr int kClients = 300;
    std::atomic<int> ready{0}, answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&] {
            httplib::Client http("127.0.0.1", server.port());
            http.set_keep_alive(false);
            http.set_connection_timeout(10, 0);
            ++ready;
            while (ready < kClients)
                std::this_thread::yield();
            if (auto r = http.Get("/healthz"); r && r->status == 200)
                ++answered;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(answered, kClients);
}

// The database stops answering (every PostgreSQL process stopped): rounds get 503 within the
// database's time limit, the table and the health check keep answering, and all comes back
// when it does.
TEST(HostileClients, AFrozenPostgresGives503sWhileTheTableAnswers)
{
    PostgresCluster& cluster = sharedCluster();
    if (!cluster.available())
        GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
    ScratchDir dir;
    ScoresServer server(dir, cluster.newDatabase(),
                        {"--db-timeout-ms", "1000", "--db-wait-ms", "500", "--rounds-per-minute", "0"});
    Client client(server.port());
    const Json first = client.token();
    const GenuineRound& round = genuineRound(first["seed"].get<uint32_t>());
    ASSERT_EQ(client.post("/api/v1/rounds", roundBody(first["token"], "Mráz", round.file)).status, 201);
    ASSERT_EQ(client.get("/api/v1/top").status, 200);
    const Json second = client.token();
    const GenuineRound& later = genuineRound(second["seed"].get<uint32_t>());

    const std::vector<pid_t> postgres = cluster.processes();
    ASSERT_GE(postgres.size(), 2u);
    struct Thaw {
        const std::vector<pid_t>& pids;
        ~Thaw()
        {
            for (pid_t p : pids)
                ::kill(p, SIGCONT);
        }
    } thaw{postgres};
    for (pid_t p : postgres)
        ::kill(p, SIGSTOP);

    auto timed = [](auto call) {
        const auto start = Clock::now();
        const Response r = call();
        return std::pair(r, Clock::now() - start);
    };
    auto [submitted, submitTime] =
        timed([&] { return client.post("/api/v1/rounds", roundBody(second["token"], "Mráz", later.file)); });
    EXPECT_EQ(submitted.status, 503) << submitted.body.dump();
    EXPECT_LT(submitTime, 3s); // 1 s on the database at most, a little verifying
    auto [ready, readyTime] = timed([&] { return client.get("/readyz"); });
    EXPECT_EQ(ready.status, 503);
    EXPECT_LT(readyTime, 3s);
    auto [top, topTime] = timed([&] { return client.get("/api/v1/top"); });
    EXPECT_EQ(top.status, 200);
    EXPECT_EQ(top.body.size(), 1u);
    EXPECT_LT(topTime, 500ms);
    EXPECT_EQ(client.get("/healthz").status, 200);
    EXPECT_EQ(client.get("/api/v1/info").status, 200);

    for (pid_t p : postgres)
        ::kill(p, SIGCONT);
    int status = 0;
    for (int i = 0; i < 50 && status != 200; ++i) {
        status = client.get("/readyz").status;
        if (status != 200)
            std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(client.post("/api/v1/rounds", roundBody(second["token"], "Mráz", later.file)).status, 201);
    server.kill(SIGTERM);
    const std::string log = server.log();
    EXPECT_NE(log.find("PostgreSQL: no answer in time"), std::string::npos) << log;
}

} // namespace
} // namespace kobrlin::scores::test
