// Running kobrlin-scores: moderation through `admin` (hidden rounds and names leave every table
// and rank, nothing is deleted), the schema's version and migrations, the online SQLite backup,
// the settings (configuration file, --help, no password on the command line), the metrics, the
// log's one format, padded names and open tokens.
#include "server/Crypto.h"
#include "server/NamePadding.h"
#include "server/Store.h"
#include "tests/server/GenuineRounds.h"
#include "tests/server/Harness.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <regex>
#include <set>

namespace kobrlin::scores::test {
namespace {

using Json = nlohmann::json;

std::string roundBody(const std::string& token, const std::string& name, const std::string& file)
{
    return Json{{"token", token}, {"name", name}, {"replay", encodeBase64(file)}}.dump();
}

RoundRow row(const std::string& token, const std::string& name, int32_t score)
{
    return RoundRow{token, "hash-" + token, name, score, 3, 77, 2026, 1798000000 + score, {}, {}};
}

// Runs `kobrlin-scores ARGS...`; its exit status, its output in `output`.
int scores(const ScratchDir& dir, const std::vector<std::string>& args, std::string& output)
{
    const std::string log = dir.path() + "/command.log";
    std::filesystem::remove(log);
    std::vector<std::string> argv{KOBRLIN_SCORES_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const int status = waitFor(spawn(argv, log, {{"KOBRLIN_SCORES_SECRET", kTestSecret}}));
    output = readFile(log);
    return status;
}

class OperatingTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        db_ = freshDatabase(GetParam(), dir_);
        if (db_.empty())
            GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
    }
    ScratchDir dir_;
    std::string db_;
};

// The table's ranks and each name's rank agree, hidden or not.
void expectConsistent(ScoreStore& store, const std::vector<std::pair<std::string, int64_t>>& expected)
{
    const std::vector<TableEntry> top = store.top(2026, 10);
    ASSERT_EQ(top.size(), expected.size());
    std::set<std::string> seen;
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].name, expected[i].first) << i;
        EXPECT_EQ(top[i].rank, expected[i].second) << top[i].name;
        EXPECT_EQ(store.rank(2026, top[i].score), top[i].rank) << top[i].name;
        if (seen.insert(top[i].name).second) // a name's best is its first row
            EXPECT_EQ(store.best(2026, top[i].name)->rank, top[i].rank) << top[i].name;
    }
}

TEST_P(OperatingTest, AdminHidesAndShowsRoundsAndNamesWithRanksConsistent)
{
    {
        std::unique_ptr<ScoreStore> store = openStore(db_, 2);
        store->insertOnce(row("t-anna", "Anna", 900));
        store->insertOnce(row("t-cheat", "Podvod", 800));
        store->insertOnce(row("t-cheat2", "Podvod", 700));
        store->insertOnce(row("t-bara", "Bára", 600));
    }
    // The command runs as the servers' user.
    if (GetParam() == Backend::sqlite)
        std::filesystem::permissions(db_, std::filesystem::perms::all & ~std::filesystem::perms::owner_exec &
                                              ~std::filesystem::perms::group_exec &
                                              ~std::filesystem::perms::others_exec);
    std::string out;
    ASSERT_EQ(scores(dir_, {"admin", "--db", db_, "list"}, out), 0) << out;
    EXPECT_NE(out.find("t-cheat2"), std::string::npos) << out;
    EXPECT_NE(out.find("Podvod"), std::string::npos) << out;

    ASSERT_EQ(scores(dir_, {"admin", "--db", db_, "hide", "t-anna"}, out), 0) << out;
    EXPECT_NE(out.find("Z admin hide round t-anna by "), std::string::npos) << out;
    std::unique_ptr<ScoreStore> store = openStore(db_, 2);
    expectConsistent(*store, {{"Podvod", 1}, {"Podvod", 2}, {"Bára", 3}});
    EXPECT_EQ(store->best(2026, "Anna"), std::nullopt);

    ASSERT_EQ(scores(dir_, {"admin", "--db", db_, "hide-name", "Podvod"}, out), 0) << out;
    EXPECT_NE(out.find("admin hide-name name \"Podvod\" (2 rounds)"), std::string::npos) << out;
    expectConsistent(*store, {{"Bára", 1}});
    // A hidden name's later rounds are hidden too.
    store->insertOnce(row("t-cheat3", "Podvod", 999));
    expectConsistent(*store, {{"Bára", 1}});

    // Shown again: the name's rounds, but not the round hidden by itself.
    ASSERT_EQ(scores(dir_, {"admin", "--db", db_, "unhide-name", "Podvod"}, out), 0) << out;
    expectConsistent(*store, {{"Podvod", 1}, {"Podvod", 2}, {"Podvod", 3}, {"Bára", 4}});
    ASSERT_EQ(scores(dir_, {"admin", "--db", db_, "hide", "t-cheat3"}, out), 0) << out;
    ASSERT_EQ(scores(dir_, {"admin", "--db", db_, "unhide", "t-anna"}, out), 0) << out;
    expectConsistent(*store, {{"Anna", 1}, {"Podvod", 2}, {"Podvod", 3}, {"Bára", 4}});
    EXPECT_EQ(store->recent(100).size(), 5u); // nothing deleted

    EXPECT_EQ(scores(dir_, {"admin", "--db", db_, "hide", "no-such-round"}, out), 1);
    EXPECT_NE(out.find("no round no-such-round"), std::string::npos) << out;
    EXPECT_EQ(scores(dir_, {"admin", "--db", db_, "delete", "t-anna"}, out), 2);
}

// A database a newer server wrote is left alone.
TEST_P(OperatingTest, RefusesADatabaseNewerThanItself)
{
    openStore(db_, 1).reset(); // made at this version
    if (GetParam() == Backend::sqlite) {
        sqlite3* db = nullptr;
        sqlite3_open(db_.c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    } else {
        PGconn* c = PQconnectdb(db_.c_str());
        PQclear(PQexec(c, "UPDATE schema_version SET version = 99"));
        PQfinish(c);
    }
    std::string out;
    EXPECT_EQ(scores(dir_, {"--db", db_, "--listen", "127.0.0.1:0"}, out), 1);
    EXPECT_NE(out.find("schema version 99, newer than this server's " + std::to_string(kSchemaVersion)),
              std::string::npos)
        << out;
}

// The notices libpq passes on ("relation ... already exists, skipping" when a second server
// starts on the database) come as the server's own log lines.
TEST(ScoreOperating, LogsPostgresNoticesInItsOwnFormat)
{
    if (!sharedCluster().available())
        GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
    ScratchDir dir;
    const std::string db = sharedCluster().newDatabase();
    ScoresServer first(dir, db);
    ScoresServer second(dir, db, {}, "second");
    second.kill(SIGTERM);
    const std::string log = second.log();
    EXPECT_NE(log.find("Z PostgreSQL notice: NOTICE:  relation \"schema_version\" already exists"), std::string::npos)
        << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_search(line, std::regex("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ "))) << line;
}

TEST(ScoreOperating, MigratesADatabaseOfTheFirstLayoutKeepingItsRounds)
{
    ScratchDir dir;
    const std::string path = dir.path() + "/old.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE rounds (token_id TEXT PRIMARY KEY, request_hash TEXT NOT NULL, name TEXT NOT "
                           "NULL, score INTEGER NOT NULL, lives INTEGER NOT NULL, seed INTEGER NOT NULL, season "
                           "INTEGER NOT NULL, played_at INTEGER NOT NULL);"
                           "CREATE TABLE score_counts (season INTEGER NOT NULL, score INTEGER NOT NULL, rounds "
                           "INTEGER NOT NULL, PRIMARY KEY (season, score)) WITHOUT ROWID;"
                           "INSERT INTO rounds VALUES ('old', 'h', 'Stará', 321, 2, 5, 2026, 1798000000);"
                           "INSERT INTO score_counts VALUES (2026, 321, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::unique_ptr<ScoreStore> store = openStore(path, 1);
    ASSERT_EQ(store->top(2026, 10).size(), 1u);
    EXPECT_EQ(store->top(2026, 10)[0].name, "Stará");
    EXPECT_EQ(store->top(2026, 10)[0].id, "old");
    // Its replay was not kept then; a round of the day can come now.
    EXPECT_EQ(store->replayOf("old"), std::nullopt);
    RoundRow daily = row("new", "Stará", 400);
    daily.day = 20821;
    daily.replay = "cmVwbGF5";
    EXPECT_TRUE(store->insertOnce(daily).second);
    EXPECT_EQ(store->dailyTop(20821, 10).size(), 1u);
    EXPECT_EQ(store->replayOf("new"), "cmVwbGF5");
    EXPECT_EQ(store->top(2026, 10).size(), 1u);
    EXPECT_TRUE(store->setRoundHidden("old", true));
    EXPECT_EQ(store->top(2026, 10).size(), 0u);
}

TEST(ScoreOperating, BacksUpSqliteWhileTheServerRuns)
{
    ScratchDir dir;
    const std::string db = dir.path() + "/live.sqlite";
    ScoresServer server(dir, db, {"--rounds-per-minute", "0"});
    {
        std::unique_ptr<ScoreStore> store = openStore(db, 1);
        for (int i = 0; i < 200; ++i)
            store->insertOnce(row("t" + std::to_string(i), "Hráč " + std::to_string(i % 7), 100 + i));
    }
    std::string out;
    ASSERT_EQ(scores(dir, {"backup", "--db", db, dir.path() + "/copy.sqlite"}, out), 0) << out;
    EXPECT_NE(out.find("backup of"), std::string::npos);
    std::unique_ptr<ScoreStore> copy = openStore(dir.path() + "/copy.sqlite", 1);
    EXPECT_EQ(copy->recent(1000).size(), 200u);
    EXPECT_EQ(copy->top(2026, 1)[0].score, 299);
    EXPECT_EQ(scores(dir, {"backup", "--db", "postgresql://k@127.0.0.1/x", dir.path() + "/c"}, out), 2);
    EXPECT_NE(out.find("pg_dump"), std::string::npos) << out;
}

TEST(ScoreOperating, TakesSettingsFromItsFileAndNeverAPasswordOnTheCommandLine)
{
    ScratchDir dir;
    std::string out;
    ASSERT_EQ(scores(dir, {"--help"}, out), 0);
    for (const char* setting : {"--db ", "--listen ", "--request-seconds ", "--max-connections-per-address ",
                                "--db-timeout-ms ", "--open-tokens ", "--secret-file "})
        EXPECT_NE(out.find(setting), std::string::npos) << setting;
    EXPECT_NE(out.find("(default: 127.0.0.1:8080)"), std::string::npos) << out;

    EXPECT_EQ(scores(dir, {"--db", "postgresql://kobrlin:hunter2@127.0.0.1/scores"}, out), 2);
    EXPECT_NE(out.find("password may not be in db"), std::string::npos) << out;
    EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;

    writeFile(dir.path() + "/scores.conf", "# a comment\n  tokens-per-minute = 2 \nopen-tokens=0\n");
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--config", dir.path() + "/scores.conf"});
    Client client(server.port());
    int refused = 0;
    for (int i = 0; i < 6; ++i)
        refused += client.post("/api/v1/tokens", "").status == 429;
    EXPECT_GE(refused, 2);

    writeFile(dir.path() + "/bad.conf", "no-such-setting = 1\n");
    EXPECT_EQ(scores(dir, {"--config", dir.path() + "/bad.conf"}, out), 2);
    EXPECT_NE(out.find("bad.conf:1: no setting no-such-setting"), std::string::npos) << out;
}

TEST(ScoreOperating, CountsRequestsRoundsAndErrorsForPrometheus)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--rounds-per-minute", "0"});
    Client client(server.port());
    const Json token = client.token();
    ASSERT_EQ(client.post("/api/v1/rounds", roundBody(token["token"], "Metr", genuineRound(token["seed"]).file)).status,
              201);
    client.get("/api/v1/top");
    client.get("/api/v1/top");
    EXPECT_EQ(client.get("/healthz").status, 200);
    EXPECT_EQ(client.get("/readyz").status, 200);
    httplib::Client http("127.0.0.1", server.port());
    auto metrics = http.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
    for (const char* line :
         {"kobrlin_scores_requests_total{route=\"/api/v1/top\",status=\"200\"} 2",
          "kobrlin_scores_requests_total{route=\"/api/v1/rounds\",status=\"201\"} 1",
          "kobrlin_scores_rounds_stored_total 1", "kobrlin_scores_verify_seconds_count 1",
          "kobrlin_scores_database_errors_total 0", "kobrlin_scores_verify_queue 0", "kobrlin_scores_connections "})
        EXPECT_NE(metrics->body.find(line), std::string::npos) << line << "\n" << metrics->body;
}

TEST(ScoreNames, TrimsSpacesAndRefusesPaddingWithTheReason)
{
    EXPECT_EQ(trimmedName("  Happy "), "Happy");
    EXPECT_EQ(trimmedName("   "), "");
    struct Case {
        const char* name;
        const char* reason; // nullptr: taken
    } cases[] = {
        {"Happy", nullptr},
        {"Jan Novák", nullptr},
        {"\xC2\xA0", "no-break space"},
        {"Jan\xC2\xA0Nov\xC3\xA1k", "no-break space"},
        {"\xC2\xAD", "invisible"},
        {"Ku\xC2\xAD"
         "ba",
         "invisible"},
        {"Jan  Novák", "spaces in a row"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> why = whyNameIsPadded(c.name);
        if (!c.reason)
            EXPECT_EQ(why, std::nullopt) << c.name;
        else
            EXPECT_NE(why.value_or("").find(c.reason), std::string::npos) << c.name;
    }
}

TEST(ScoreNames, ServerStoresTheTrimmedNameAndAnswers422WithTheReason)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--rounds-per-minute", "0", "--open-tokens", "0"});
    Client client(server.port());
    for (const std::string name : {std::string("\xC2\xA0"), std::string("\xC2\xAD"), std::string("   "),
                                   std::string(" \xC2\xA0Happy\xC2\xA0 ")}) {
        const Json token = client.token();
        const Response r = client.post("/api/v1/rounds", roundBody(token["token"], name, "x"));
        EXPECT_EQ(r.status, 422) << r.body.dump();
        EXPECT_TRUE(r.body["error"].is_string());
    }
    const Json token = client.token();
    const Response accepted =
        client.post("/api/v1/rounds", roundBody(token["token"], " Happy ", genuineRound(token["seed"]).file));
    ASSERT_EQ(accepted.status, 201) << accepted.body.dump();
    EXPECT_EQ(client.get("/api/v1/top").body[0]["name"], "Happy");
    EXPECT_EQ(client.get("/api/v1/rank?name=Happy").status, 200);
}

// Past two unused tokens an address gets its oldest back: a seed is left behind only by
// playing it out (or letting it expire), so fetching tokens to pick a lucky seed gains nothing.
TEST(ScoreTokens, AnAddressHoldingItsOpenTokensGetsTheOldestAgain)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--rounds-per-minute", "0"});
    Client client(server.port());
    const Json first = client.token();
    const Json second = client.token();
    EXPECT_NE(first["seed"], second["seed"]);
    EXPECT_EQ(client.token(), first);
    EXPECT_EQ(client.token(), first);
    ASSERT_EQ(client.post("/api/v1/rounds", roundBody(first["token"], "Hráč", genuineRound(first["seed"]).file)).status,
              201);
    const Json third = client.token();
    EXPECT_NE(third["token"], first["token"]);
    EXPECT_NE(third["token"], second["token"]);
    EXPECT_EQ(client.token(), second);
}

// A script answering each unwanted seed with a made-up round at once, to be dealt the next: the
// round is refused, as no one plays a round faster than it lasts.
TEST(ScoreTokens, ARoundSentSoonerThanItLastedIsRefused)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--round-time-check", "yes"});
    Client client(server.port());
    const Json token = client.token();
    const Response r =
        client.post("/api/v1/rounds", roundBody(token["token"], "Spěch", genuineRound(token["seed"]).file));
    EXPECT_EQ(r.status, 422) << r.body.dump();
    EXPECT_EQ(r.body["error"], "the round lasted longer than its token has existed");
    // The same round under a token given out its length ago is taken.
    const GenuineRound& round = genuineRound(4242);
    const int64_t issuedAgo = 10 * 60;
    const std::string old =
        signedToken(kTestSecret, std::string(24, 'e') + "00004242", 4242, std::time(nullptr) - issuedAgo + 2 * 60 * 60);
    EXPECT_EQ(client.post("/api/v1/rounds", roundBody(old, "Trpělivý", round.file)).status, 201);
}

INSTANTIATE_TEST_SUITE_P(Backends, OperatingTest, testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
} // namespace kobrlin::scores::test
