// More than one server on one database, and servers that die: a token is accepted once
// whichever instance takes it; under load, a server killed with SIGKILL in the middle leaves no
// half-written row, and clients that retry end with each round stored exactly once.
#include "server/Crypto.h"
#include "tests/server/GenuineRounds.h"
#include "tests/server/Harness.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace kobrlin::scores::test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

std::string roundBody(const std::string& token, const std::string& name, const std::string& file)
{
    return Json{{"token", token}, {"name", name}, {"replay", encodeBase64(file)}}.dump();
}

struct StoredRow {
    std::string token;
    std::string name;
    int32_t score = 0;
    uint32_t seed = 0;
};

// Every row of the table, read past the server.
std::vector<StoredRow> storedRows(const std::string& db)
{
    std::vector<StoredRow> rows;
    const char* sql = "SELECT token_id, name, score, seed FROM rounds";
    if (db.rfind("postgresql://", 0) == 0) {
        PGconn* c = PQconnectdb(db.c_str());
        PGresult* r = PQexec(c, sql);
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(c);
        for (int i = 0; i < PQntuples(r); ++i)
            rows.push_back({PQgetvalue(r, i, 0), PQgetvalue(r, i, 1), std::stoi(PQgetvalue(r, i, 2)),
                            static_cast<uint32_t>(std::stoll(PQgetvalue(r, i, 3)))});
        PQclear(r);
        PQfinish(c);
        return rows;
    }
    sqlite3* s = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &s, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(s, "PRAGMA integrity_check", -1, &check, nullptr);
    EXPECT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(s, sql, -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(select, 1)), sqlite3_column_int(select, 2),
                        static_cast<uint32_t>(sqlite3_column_int64(select, 3))});
    sqlite3_finalize(select);
    sqlite3_close(s);
    return rows;
}

TEST(ScoreInstances, TwoServersOnOnePostgresAcceptATokenOnce)
{
    ScratchDir dir;
    const std::string db = freshDatabase(Backend::postgres, dir);
    if (db.empty())
        GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
    ScoresServer first(dir, db, {}, "first");
    ScoresServer second(dir, db, {}, "second");
    Client a(first.port()), b(second.port());
    const Json token = a.token();
    const GenuineRound& round = genuineRound(token["seed"]);

    const Response taken = b.post("/api/v1/rounds", roundBody(token["token"], "Anna", round.file));
    EXPECT_EQ(taken.status, 201) << taken.body.dump();
    EXPECT_EQ(taken.body["score"], round.score);
    EXPECT_EQ(a.post("/api/v1/rounds", roundBody(token["token"], "Bára", round.file)).status, 409);
    EXPECT_EQ(b.post("/api/v1/rounds", roundBody(token["token"], "Bára", round.file)).status, 409);
    const Response again = a.post("/api/v1/rounds", roundBody(token["token"], "Anna", round.file));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["repeated"], true);

    // Both at once with one token for two names: one wins, on either instance.
    const Json race = b.token();
    const GenuineRound& raced = genuineRound(race["seed"]);
    int statusA = 0, statusB = 0;
    std::thread other(
        [&] { statusB = b.post("/api/v1/rounds", roundBody(race["token"], "Cyril", raced.file)).status; });
    statusA = a.post("/api/v1/rounds", roundBody(race["token"], "Dan", raced.file)).status;
    other.join();
    EXPECT_EQ(std::multiset<int>({statusA, statusB}), std::multiset<int>({201, 409}));
    EXPECT_EQ(storedRows(db).size(), 2u);
}

// One verifier and two places in its queue against sixteen clients at once: rounds over the
// queue are refused at once (and not stored), the tables answer meanwhile.
TEST(ScoreInstances, RefusesRoundsOverTheQueueAndAnswersTablesMeanwhile)
{
    ScratchDir dir;
    const std::string db = dir.path() + "/s.sqlite";
    ScoresServer server(dir, db, {"--rounds-per-minute", "0", "--verify-threads", "1", "--queue", "2"});
    const std::string& file = genuineRound(5).file;
    const int64_t expires = std::time(nullptr) + 600;
    constexpr int kClients = 16;
    constexpr int kRoundsEach = 10;
    std::atomic<int> outstanding{kClients * kRoundsEach};
    std::mutex mutex;
    std::map<int, int> statuses;
    std::set<std::string> accepted;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            Client client(server.port());
            for (int i = 0; i < kRoundsEach; ++i) {
                char id[33];
                std::snprintf(id, sizeof id, "%016x%016x", c + 1, i + 1);
                const Response r =
                    client.post("/api/v1/rounds", roundBody(signedToken(kTestSecret, id, 5, expires), "Q", file));
                --outstanding;
                std::lock_guard lock(mutex);
                ++statuses[r.status];
                if (r.status == 201)
                    accepted.insert(id);
            }
        });
    Client reader(server.port());
    int tablesWhileBusy = 0;
    while (outstanding > 0)
        if (reader.get("/api/v1/top").status == 200 && outstanding > 0)
            ++tablesWhileBusy;
    for (std::thread& t : clients)
        t.join();
    EXPECT_GT(tablesWhileBusy, 0);
    EXPECT_GT(statuses[201], 0);
    EXPECT_GT(statuses[503], 0);
    EXPECT_EQ(statuses[201] + statuses[503], kClients * kRoundsEach);
    std::set<std::string> stored;
    for (const StoredRow& row : storedRows(db))
        stored.insert(row.token);
    EXPECT_EQ(stored, accepted);
}

class LoadTest : public testing::TestWithParam<Backend> {};

// Rounds per client stay in flight while the server is killed and started again; each client
// sends the same round again until it has an answer.
TEST_P(LoadTest, KilledInTheMiddleKeepsEachRetriedRoundOnce)
{
    ScratchDir dir;
    const std::string db = freshDatabase(GetParam(), dir);
    if (db.empty())
        GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
    // Genuine rounds of a few seeds; each submission has a token of its own with one of them,
    // signed here with the server's secret (as a token the server issued would be).
    std::vector<uint32_t> seeds{11, 22, 33};
    std::map<uint32_t, int32_t> scoreOfSeed;
    for (uint32_t seed : seeds)
        scoreOfSeed[seed] = genuineRound(seed).score;

    ScoresServer server(dir, db, {"--rounds-per-minute", "0", "--verify-ms", "20000"});
    const int port = server.port();
    constexpr int kClients = 6;
    constexpr auto kLoadTime = 4s;
    constexpr auto kKillAt = 1500ms;
    constexpr auto kMaxRetryTime = 60s;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::map<std::string, uint32_t> accepted; // token id -> seed
    int retries = 0;
    std::vector<std::string> problems;

    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            Client client(port);
            const int64_t expires = std::time(nullptr) + 3600;
            for (int i = 0; std::chrono::steady_clock::now() - start < kLoadTime && !failed; ++i) {
                char id[33];
                std::snprintf(id, sizeof id, "%016x%016x", c + 1, i + 1);
                const uint32_t seed = seeds[(c + i) % seeds.size()];
                const std::string body = roundBody(signedToken(kTestSecret, id, seed, expires), "P" + std::to_string(c),
                                                   genuineRound(seed).file);
                const auto first = std::chrono::steady_clock::now();
                for (int attempt = 0;; ++attempt) {
                    const Response r = client.post("/api/v1/rounds", body);
                    if (r.status == 201 || r.status == 200) {
                        std::lock_guard lock(mutex);
                        accepted[id] = seed;
                        retries += attempt;
                        if (r.body["score"] != scoreOfSeed[seed])
                            problems.push_back(std::string(id) + ": score " + r.body.dump());
                        break;
                    }
                    if ((r.status != 0 && r.status != 503) ||
                        std::chrono::steady_clock::now() - first > kMaxRetryTime) {
                        std::lock_guard lock(mutex);
                        problems.push_back(std::string(id) + ": status " + std::to_string(r.status) + " " +
                                           r.body.dump());
                        failed = true;
                        break;
                    }
                    std::this_thread::sleep_for(10ms); // the server is starting again
                }
            }
        });
    std::this_thread::sleep_for(kKillAt);
    server.kill(SIGKILL);
    server.start();
    for (std::thread& t : clients)
        t.join();

    EXPECT_TRUE(problems.empty()) << problems.front();
    const std::vector<StoredRow> rows = storedRows(db);
    std::set<std::string> stored;
    for (const StoredRow& row : rows) {
        EXPECT_TRUE(stored.insert(row.token).second) << "twice: " << row.token;
        EXPECT_TRUE(accepted.count(row.token)) << "stored but never accepted: " << row.token;
        EXPECT_EQ(row.score, scoreOfSeed[row.seed]) << row.token;
        EXPECT_EQ(row.name.substr(0, 1), "P") << row.token;
    }
    for (const auto& [token, seed] : accepted)
        EXPECT_TRUE(stored.count(token)) << "accepted but lost: " << token;
    EXPECT_GT(accepted.size(), 20u);
    EXPECT_GT(retries, 0) << "the kill found no round in flight";
    std::printf("%zu rounds accepted in %lld ms by %d clients, %d retries\n", accepted.size(),
                static_cast<long long>(kLoadTime / 1ms), kClients, retries);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoadTest, testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
} // namespace kobrlin::scores::test
