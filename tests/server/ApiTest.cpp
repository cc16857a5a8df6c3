// kobrlin-scores as a process on 127.0.0.1, with SQLite and with PostgreSQL: genuine rounds
// played by the bot are accepted with the score the server computed; every forgery and abuse
// is refused with its own status and stores nothing.
#include "server/Crypto.h"
#include "tests/server/GenuineRounds.h"
#include "tests/server/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kobrlin::scores::test {
namespace {

using Json = nlohmann::json;

// Starts the score server as a process of its own, plays HTTP requests against it and judges it by
// status, answer and log. A round's way through the tests is: take a token, play the genuine round
// of that token's seed, pack token, name and base64 replay into one JSON body, post it, then read
// the table back to see what was stored. Tests on the fixture run once per database backend and
// must call start() before they use the client; the ScoreServer tests build their own server on a
// SQLite file. Tokens the server would not issue itself are signed here with the test secret.
std::string roundBody(const std::string& token, const std::string& name, const std::string& file)
{
    return Json{{"token", token}, {"name", name}, {"replay", encodeBase64(file)}}.dump();
}

class ApiTest : public testing::TestWithParam<Backend> {
protected:
    // An empty database name means the backend is not available here. GTEST_SKIP in SetUp keeps
    // the test body from running, so no server is started without a database.
    void SetUp() override
    {
        db_ = freshDatabase(GetParam(), dir_);
        if (db_.empty())
            GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
    }
    // The default limit is high so that a test's own posts are not refused with 429. Options
    // passed in replace the default instead of adding to it, so a test that posts many rounds has
    // to give the limit again. The client comes second because it needs the port of the running
    // server.
    ScoresServer& start(std::vector<std::string> options = {"--rounds-per-minute", "1000"})
    {
        server_ = std::make_unique<ScoresServer>(dir_, db_, std::move(options));
        client_ = std::make_unique<Client>(server_->port());
        return *server_;
    }
    // Asks for every season and for 100 rows, the largest count the server takes (101 is refused
    // below), so a round stored under an unexpected season still shows.
    Json storedRounds() { return client_->get("/api/v1/top?n=100&season=all").body; }

    // Members are destroyed from the last to the first: the client closes its connection, then the
    // server goes, and the directory it works in goes after it. Keep this order.
    ScratchDir dir_;
    std::string db_;
    std::unique_ptr<ScoresServer> server_;
    std::unique_ptr<Client> client_;
};

TEST_P(ApiTest, AcceptsAGenuineRoundWithTheScoreItPlayed)
{
    start();
    const Json token = client_->token();
    ASSERT_TRUE(token["token"].is_string());
    ASSERT_TRUE(token["expires"].is_string());
    // The replay has to come from the token's own seed; a round of another seed is refused with
    // 422.
    const GenuineRound& round = genuineRound(token["seed"].get<uint32_t>());
    // With a score of zero, a server that computed nothing could still pass the comparisons below.
    ASSERT_GT(round.score, 0);

    const std::string body = roundBody(token["token"], "Ježíšek", round.file);
    const Response accepted = client_->post("/api/v1/rounds", body);
    ASSERT_EQ(accepted.status, 201) << accepted.body.dump();
    EXPECT_EQ(accepted.body["score"], round.score);
    EXPECT_EQ(accepted.body["lives"], round.lives);
    EXPECT_EQ(accepted.body["rank"], 1);

    // A client that lost the answer sends it again: the same answer, nothing added.
    const Response repeated = client_->post("/api/v1/rounds", body);
    // 200 instead of 201 tells a repeated answer from a newly stored round.
    EXPECT_EQ(repeated.status, 200) << repeated.body.dump();
    EXPECT_EQ(repeated.body["score"], round.score);
    EXPECT_EQ(repeated.body["repeated"], true);

    const Json top = client_->get("/api/v1/top?n=10").body;
    // Two posts were answered with success, yet there is one row: the repeat was recognised and
    // not stored again.
    ASSERT_EQ(top.size(), 1u) << top.dump();
    EXPECT_EQ(top[0]["name"], "Ježíšek");
    EXPECT_EQ(top[0]["score"], round.score);
    EXPECT_EQ(top[0]["date"].get<std::string>().size(), 20u);
    // The name is percent-encoded UTF-8: %C5%BE is ž, %C3%AD is í and %C5%A1 is š.
    const Response rank = client_->get("/api/v1/rank?name=Je%C5%BE%C3%AD%C5%A1ek");
    EXPECT_EQ(rank.status, 200);
    EXPECT_EQ(rank.body["rank"], 1);
    EXPECT_EQ(rank.body["score"], round.score);

    // The same token for another round (here: under another name) is refused.
    const Response reused = client_->post("/api/v1/rounds", roundBody(token["token"], "Kuba", round.file));
    // Only the name differs from the accepted post, and that is enough: a used token gives the old
    // answer for the same round and 409 for anything else tried here.
    EXPECT_EQ(reused.status, 409) << reused.body.dump();
    EXPECT_EQ(storedRounds().size(), 1u);
}

// Rounds after the first start with what the one before left behind (the local best, fades
// at their end, the catch zone's phase): genuine all the same. Fixed seeds, tokens signed here.
TEST(ScoreServer, AcceptsLaterRoundsOfASession)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--rounds-per-minute", "1000"});
    Client client(server.port());
    const int64_t expires = std::time(nullptr) + 600;
    for (uint32_t seed : {1u, 77u, 4242u}) {
        const GenuineRound round = secondRound(seed);
        // Makes sure the later round really differs from the first round of the same seed; if they
        // were equal, this test would prove nothing beyond the one above.
        ASSERT_NE(round.file, genuineRound(seed).file) << seed;
        // Each seed gets an id of its own, so no token counts as used already. The id has 32
        // characters: 24 times 'c' and eight digits, for seed 77 "10000077".
        const std::string token =
            signedToken(kTestSecret, std::string(24, 'c') + std::to_string(10000000 + seed), seed, expires);
        const Response accepted = client.post("/api/v1/rounds", roundBody(token, "Druhé kolo", round.file));
        ASSERT_EQ(accepted.status, 201) << seed << ": " << accepted.body.dump();
        EXPECT_EQ(accepted.body["score"], round.score) << seed;
    }
}

TEST_P(ApiTest, RefusesEachForgeryWithItsOwnStatusAndStoresNothing)
{
    // The limit is set so that two cases hit different checks. A replay of 263000 bytes is 856
    // over it and makes about 350668 characters of base64, which must still pass the limit on the
    // whole body; the body of 400000 blanks must not.
    start({"--rounds-per-minute", "1000", "--max-replay-bytes", "262144"});
    const Json token = client_->token();
    const std::string t = token["token"];
    const uint32_t seed = token["seed"];
    const GenuineRound& round = genuineRound(seed);
    // XOR with a constant other than zero cannot give the same seed back, so this is a round of
    // another seed whatever the token holds.
    const GenuineRound& other = genuineRound(seed ^ 0x5A5A5A5Au);
    const int64_t now = std::time(nullptr);
    std::string damaged = round.file;
    // One flipped bit leaves the length as it was. This copy is expected to fail at reading, while
    // the copies made with editedReplay and replacedInReplay must be readable and fail at a later
    // check.
    damaged[damaged.size() / 2] ^= 0x01;
    std::string withoutInputs;
    {
        // Drops the lines that start with "at ". rfind with position 0 tests the start of the line
        // only, so the same letters further along do not count.
        std::istringstream in(round.file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("at ", 0) != 0)
                withoutInputs += line + "\n";
        withoutInputs = editedReplay(withoutInputs, "check ", "");
    }
    std::string endText;
    {
        std::istringstream in(round.file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("end ", 0) == 0)
                endText = line;
    }
    ASSERT_FALSE(endText.empty());
    // Cuts out the word after "end ". For "end 5000000 score=..." the next blank is at 11, so 11 -
    // 4 = 7 characters are taken: "5000000".
    const std::string endAt = endText.substr(4, endText.find(' ', 4) - 4);
    // Rewrites the claimed result and leaves the rest of the round alone. The case with points at
    // the start raises both ends by 5000, so start and end agree with each other and the refusal
    // has to come from the check of the starting state.
    auto endWith = [&](const std::string& at, int32_t score, int32_t lives) {
        return editedReplay(round.file, "end ",
                            "end " + at + " score=" + std::to_string(score) + " lives=" + std::to_string(lives));
    };
    // Builds a token for the next seed with the id of the real one, then puts the real token's
    // last part, its signature, in place of the new one. The signature was made for other
    // contents, so the server must answer 401.
    std::string tamperedSeed = signedToken(kTestSecret, t.substr(2, 32), seed + 1, now + 600);
    tamperedSeed = tamperedSeed.substr(0, tamperedSeed.rfind('.')) + t.substr(t.rfind('.'));

    // `what` names the case in a failure, and `error` is a piece of the expected message, not the
    // whole. The statuses follow the kind of refusal: 400 for a malformed request, 401 for a
    // signature, 410 for an expired token, 413 for size and 422 for a name or round that does not
    // hold up.
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* error;
    } cases[] = {
        {"not JSON", "{\"token\":", 400, "not a JSON object"},
        {"a JSON array", "[1,2]", 400, "not a JSON object"},
        {"no replay", Json{{"token", t}, {"name", "A"}}.dump(), 400, "\"replay\" must be a string"},
        {"a number for the name", Json{{"token", t}, {"name", 5}, {"replay", ""}}.dump(), 400, "\"name\""},
        {"a token of another secret",
         roundBody(signedToken("another secret, not the server's", t.substr(2, 32), seed, now + 600), "A", round.file),
         401, "not signed by this server"},
        {"a token with another seed", roundBody(tamperedSeed, "A", round.file), 401, "not signed"},
        {"a made-up token", roundBody("1.abc.5.6.789", "A", round.file), 401, "not signed"},
        {"an expired token", roundBody(signedToken(kTestSecret, std::string(32, 'e'), seed, now - 1), "A", round.file),
         410, "expired"},
        {"a name of 16 characters", roundBody(t, "1234567890123456", round.file), 422, "name"},
        {"a name outside Windows-1250", roundBody(t, "日本", round.file), 422, "name"},
        {"an empty name", roundBody(t, "", round.file), 422, "name"},
        {"a name with a line break", roundBody(t, "a\nb", round.file), 422, "name"},
        {"a replay that is not base64", Json{{"token", t}, {"name", "A"}, {"replay", "!!!!"}}.dump(), 400, "base64"},
        {"a replay over the limit", roundBody(t, "A", std::string(263000, 'x')), 413, "over 262144 bytes"},
        {"a body over the limit", std::string(400000, ' '), 413, "body is over"},
        {"no replay at all", roundBody(t, "A", "hello"), 422, "cannot be read"},
        {"a cut replay", roundBody(t, "A", round.file.substr(0, round.file.size() / 2)), 422, "cannot be read"},
        {"a damaged replay", roundBody(t, "A", damaged), 422, "cannot be read"},
        {"another seed's round", roundBody(t, "A", other.file), 422, "not of the round this token started"},
        {"draws before the round",
         roundBody(t, "A", editedReplay(round.file, "seed ", "seed " + std::to_string(seed) + " draws 3")), 422,
         "not of the round this token started"},
        {"a higher claimed score", roundBody(t, "A", endWith(endAt, round.score + 100, round.lives)), 422,
         "does not verify"},
        {"more claimed lives", roundBody(t, "A", endWith(endAt, round.score, round.lives + 1)), 422, "does not verify"},
        {"a later end",
         roundBody(t, "A", endWith(std::to_string(std::stoll(endAt) + 1000000), round.score, round.lives)), 422,
         "does not verify"},
        {"the inputs left out", roundBody(t, "A", withoutInputs), 422, "does not verify"},
        {"points on the board at the start",
         roundBody(t, "A",
                   replacedInReplay(endWith(endAt, round.score + 5000, round.lives), " score=0 ", " score=5000 ")),
         422, "does not start as a round starts (score)"},
        {"more lives at the start", roundBody(t, "A", replacedInReplay(round.file, " lives=3 ", " lives=9 ")), 422,
         "does not start as a round starts (lives)"},
        {"a gift type no round has", roundBody(t, "A", replacedInReplay(round.file, " giftType=0 ", " giftType=99 ")),
         422, "values no round has"},
        {"the round clock's first tick put off",
         roundBody(t, "A",
                   replacedInReplay(round.file, "timer roundClock 1 0 1100000", "timer roundClock 1 0 9100000")),
         422, "timers do not start as a round's do"},
        {"the round clock frozen",
         roundBody(t, "A", replacedInReplay(round.file, "timer roundClock 1 0", "timer roundClock 1 1")), 422,
         "timers do not start as a round's do"},
        {"a deeply nested body", std::string(200000, '['), 400, "not a JSON object"},
    };
    for (const Case& c : cases) {
        const Response r = client_->post("/api/v1/rounds", c.body);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.dump();
        // value() throws on JSON that is not an object, so the test stops here first. A missing
        // "error" becomes an empty text, in which the expected piece is not found.
        ASSERT_TRUE(r.body.is_object()) << c.what;
        EXPECT_NE(r.body.value("error", "").find(c.error), std::string::npos) << c.what << ": " << r.body.dump();
    }
    // Has to come before the genuine round is posted below, which does store a row.
    EXPECT_EQ(storedRounds(), Json::array());
    // Nothing refused used the token up.
    EXPECT_EQ(client_->post("/api/v1/rounds", roundBody(t, "A", round.file)).status, 201);
}

TEST_P(ApiTest, RefusesBadTableQueries)
{
    start();
    // The counts 0 and 101 lie just outside the accepted range, and %0A is a line break, which no
    // name may hold.
    for (const char* query : {"/api/v1/top?n=0", "/api/v1/top?n=101", "/api/v1/top?n=x", "/api/v1/top?season=20x6",
                              "/api/v1/rank", "/api/v1/rank?name=%0A"})
        EXPECT_EQ(client_->get(query).status, 400) << query;
    // A well-formed question about an unknown name is 404, not 400; a season without rounds is no
    // error but an empty list.
    EXPECT_EQ(client_->get("/api/v1/rank?name=Nikdo").status, 404);
    EXPECT_EQ(client_->get("/api/v1/top?season=2019").body, Json::array());
    EXPECT_EQ(client_->get("/api/v1/nothing").status, 404);
}

TEST_P(ApiTest, LimitsRoundsAndTokensPerAddressPerMinute)
{
    start({"--rounds-per-minute", "3", "--tokens-per-minute", "3"});
    // Counted in minute windows: in 7 tries no two windows let all through.
    int rounds = 0, tokens = 0;
    // Two windows let through at most 2 * 3 = 6 of the 7 tries, so at least one is refused. The
    // body "{}" is no valid round, so refused requests must count towards the limit too.
    for (int i = 0; i < 7; ++i) {
        rounds += client_->post("/api/v1/rounds", "{}").status == 429;
        tokens += client_->post("/api/v1/tokens", "").status == 429;
    }
    EXPECT_GE(rounds, 1);
    EXPECT_GE(tokens, 1);
    // Reading the table is not held back by the limits just used up.
    EXPECT_EQ(client_->get("/api/v1/top").status, 200);
}

TEST(ScoreServer, RefusesRoundsLongerThanItPlays)
{
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--max-round-minutes", "1"});
    Client client(server.port());
    const Json token = client.token();
    // The round itself is genuine and has to last more than one minute for this refusal; the same
    // kind of round is accepted under the default length.
    const Response r = client.post("/api/v1/rounds", roundBody(token["token"], "A", genuineRound(token["seed"]).file));
    EXPECT_EQ(r.status, 422) << r.body.dump();
    EXPECT_EQ(r.body["error"], "the round is longer than the server plays");
    EXPECT_EQ(client.get("/api/v1/top?season=all").body, Json::array());
}

// Behind a proxy on the same machine each client counts for itself, by the address the proxy
// put last; without the option the header is not believed.
TEST(ScoreServer, CountsClientsBehindAProxyByTheAddressItForwards)
{
    ScratchDir dir;
    // Both servers use the same directory and database file one after the other; the first is
    // stopped at the end of its pass.
    for (const bool behindProxy : {true, false}) {
        std::vector<std::string> options{"--tokens-per-minute", "2"};
        if (behindProxy)
            options.push_back("--forwarded-for");
        ScoresServer server(dir, dir.path() + "/s.sqlite", options, behindProxy ? "proxied" : "direct");
        httplib::Client http("127.0.0.1", server.port());
        int refused = 0;
        // The last address differs in each try and the first is the same in all six. Were the
        // first one believed, the tries would be counted together: two windows let 2 * 2 = 4
        // through, and at least two would get 429.
        for (int i = 0; i < 6; ++i) {
            // A client's own claim first, the proxy's address for it last.
            const httplib::Headers headers{{"X-Forwarded-For", "10.0.0.1, 192.0.2." + std::to_string(i)}};
            auto r = http.Post("/api/v1/tokens", headers, "", "application/json");
            ASSERT_TRUE(r);
            refused += r->status == 429;
        }
        // (Six in at most two minute windows: at least two over the limit when counted together.)
        if (behindProxy)
            EXPECT_EQ(refused, 0);
        else
            EXPECT_GE(refused, 2);
        // The log is read after the server has stopped. The address a client claims for itself
        // must not appear in either mode, and the forwarded one only with the option; the try with
        // i = 3 stands for the others.
        server.kill(SIGTERM);
        EXPECT_EQ(server.log().find("10.0.0.1"), std::string::npos);
        EXPECT_EQ(server.log().find("192.0.2.3") != std::string::npos, behindProxy);
    }
}

TEST_P(ApiTest, LogsOneLinePerRequestWithoutTokensOrTheSecret)
{
    ScoresServer& server = start();
    const Json token = client_->token();
    const std::string t = token["token"];
    client_->post("/api/v1/rounds", roundBody(t, "A", genuineRound(token["seed"]).file));
    // "x" is no readable replay, but the token was used by the round before, so 409 is expected:
    // the used token is noticed before the replay is judged.
    client_->post("/api/v1/rounds", roundBody(t, "B", "x"));
    client_->get("/api/v1/top");
    // What comes from outside reaches the log as printable text only.
    client_->post("/api/v1/rounds", roundBody(client_->token()["token"], "C", "kobrlin-replay \x1b[31m\xC3\n"));
    client_->get("/api/v1/%1B%5B2J%0Aforged");
    client_.reset(); // its open connection would hold the server's stop for the keep-alive time
    server.kill(SIGTERM);
    const std::string log = server.log();
    // Looks for the first 40 characters instead of the whole token, so that a shortened token in
    // the log is found as well. The signature is searched for by itself below.
    EXPECT_EQ(log.find(t.substr(0, 40)), std::string::npos);
    EXPECT_EQ(log.find(t.substr(t.rfind('.') + 1)), std::string::npos);
    EXPECT_EQ(log.find(kTestSecret), std::string::npos);
    int requests = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        requests += line.find(" 127.0.0.1 ") != std::string::npos;
    // The seven are two tokens (the second is fetched while the body for "C" is built), three
    // rounds, the table and the unknown path. Lines without the client's address, such as any
    // written at start, are not counted.
    EXPECT_EQ(requests, 7) << log;
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative, so below
    // 0x20, or above 0x7F.
    for (char c : log)
        ASSERT_TRUE((c >= 0x20 && c < 0x7F) || c == '\n') << int(c) << "\n" << log;
    EXPECT_NE(log.find("POST /api/v1/rounds 201"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/v1/rounds 409"), std::string::npos) << log;
}

// Without this the TEST_P tests above have no parameter to run with. Each one runs for SQLite and
// for PostgreSQL, with backendName making the ending of its name.
INSTANTIATE_TEST_SUITE_P(Backends, ApiTest, testing::Values(Backend::sqlite, Backend::postgres), backendName);

TEST(ScoreServer, ServesTheWebFolderAndNothingOutsideIt)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() + "/web");
    writeFile(dir.path() + "/web/index.html", "<!doctype html><title>Kobrlin!</title>");
    writeFile(dir.path() + "/web/kobrlin.wasm", "\0asm");
    // Lies beside the web folder, one level above what is served. Joined to that folder as they
    // stand or once decoded, all three paths below lead to this file.
    writeFile(dir.path() + "/secret.txt", "not for the web");
    ScoresServer server(dir, dir.path() + "/s.sqlite", {"--web", dir.path() + "/web"});
    httplib::Client http("127.0.0.1", server.port());
    auto index = http.Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_NE(index->body.find("Kobrlin!"), std::string::npos);
    auto wasm = http.Get("/kobrlin.wasm");
    ASSERT_TRUE(wasm);
    // Browsers compile a module while it loads only if it comes with exactly this type.
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/web/../../secret.txt"}) {
        auto outside = http.Get(path);
        ASSERT_TRUE(outside) << path;
        // Any error status will do; what counts is that the file's text does not come back.
        EXPECT_GE(outside->status, 400) << path;
        EXPECT_EQ(outside->body.find("not for the web"), std::string::npos) << path;
    }
    // The API must go on answering when a web folder is served from the same port.
    auto info = http.Get("/api/v1/info");
    ASSERT_TRUE(info);
    EXPECT_EQ(Json::parse(info->body)["service"], "kobrlin-scores");
}

TEST(ScoreServer, WillNotStartWithoutASecretOfItsOwn)
{
    ScratchDir dir;
    const std::string log = dir.path() + "/start.log";
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> options;
        const char* message;
    } cases[] = {
        {{}, {}, "no signing secret"},
        {{{"KOBRLIN_SCORES_SECRET", "short"}}, {}, "shorter than 16 bytes"},
        {{}, {"--secret-file", dir.path() + "/missing"}, "cannot read the secret file"},
        {{{"KOBRLIN_SCORES_SECRET", kTestSecret}},
         {"--db", "postgresql://nobody@127.0.0.1:1/none"},
         "cannot connect to PostgreSQL"},
    };
    for (const Case& c : cases) {
        // A message left by the case before could otherwise satisfy the search in the log.
        std::filesystem::remove(log);
        std::vector<std::string> argv{KOBRLIN_SCORES_BINARY, "--db", dir.path() + "/s.sqlite", "--listen",
                                      "127.0.0.1:0"};
        // The case's options come after the common ones, so the PostgreSQL case gives --db twice
        // and relies on the later one being used.
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        std::map<std::string, std::string> env = c.env;
        if (!env.count("KOBRLIN_SCORES_SECRET"))
            env["KOBRLIN_SCORES_SECRET"] = ""; // not the test environment's
        // Waits for the process to end by itself with exit code 1; the message then tells that it
        // ended for the expected reason.
        EXPECT_EQ(waitFor(spawn(argv, log, env)), 1) << c.message;
        EXPECT_NE(readFile(log).find(c.message), std::string::npos) << readFile(log);
    }
    // A secret from a file is the one the server signs with.
    const std::string fileSecret = "the secret in a file, not the test's";
    // The file ends with a line break, but the token below is signed without it, so the server has
    // to leave it out of the secret.
    writeFile(dir.path() + "/secret", fileSecret + "\n");
    ScoresServer withFile(dir, dir.path() + "/s.sqlite", {"--secret-file", dir.path() + "/secret"});
    Client client(withFile.port());
    EXPECT_EQ(client.post("/api/v1/tokens", "").status, 201);
    const int64_t later = std::time(nullptr) + 600;
    // The empty name and the unreadable replay are meant to be refused. 422 shows that the
    // signature was accepted first.
    EXPECT_EQ(client.post("/api/v1/rounds", roundBody(signedToken(fileSecret, std::string(32, 'a'), 1, later), "", "x"))
                  .status,
              422);
    // The same request signed with the test's usual secret stops at the signature, so the secret
    // from the file is the one in force.
    EXPECT_EQ(
        client.post("/api/v1/rounds", roundBody(signedToken(kTestSecret, std::string(32, 'a'), 1, later), "", "x"))
            .status,
        401);
}

} // namespace
} // namespace kobrlin::scores::test
