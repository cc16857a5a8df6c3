// The day's round and watching rounds, against kobrlin-scores as a process on 127.0.0.1 with
// SQLite and with PostgreSQL, its clock set by the test through a file: everyone gets the day's
// seed, each name one ranked round a day, a round of another day's seed is refused, a round
// begun before midnight counts for its own day; any shown round's replay can be fetched by its
// id, cached, and plays again to the score the server stored.
#include "server/Crypto.h"
#include "tests/server/DayClock.h"
#include "tests/server/GenuineRounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <set>

namespace kobrlin::scores::test {
namespace {

using Json = nlohmann::json;

// The day's seed as an operator holding the secret would work it out.
uint32_t seedOfDay(const std::string& date)
{
    const std::string mac = hmacSha256(kTestSecret, "daily:" + date);
    return uint32_t(uint8_t(mac[0])) | uint32_t(uint8_t(mac[1])) << 8 | uint32_t(uint8_t(mac[2])) << 16 |
           uint32_t(uint8_t(mac[3])) << 24;
}

std::string roundBody(const std::string& token, const std::string& name, const std::string& file)
{
    return Json{{"token", token}, {"name", name}, {"replay", encodeBase64(file)}}.dump();
}

bool isRoundId(const Json& id)
{
    return id.is_string() && id.get<std::string>().size() == 32 &&
           id.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
}

class DailyTest : public ServerOnTestClock {
protected:
    void SetUp() override
    {
        ServerOnTestClock::SetUp();
        if (IsSkipped())
            return;
        client_ = std::make_unique<Client>(server_->port());
    }
    Json dailyToken(Client& client)
    {
        const Response r = client.post("/api/v1/tokens", R"({"daily": true})");
        EXPECT_EQ(r.status, 201) << r.body.dump();
        return r.body;
    }
    Response send(Client& client, const Json& token, const std::string& name)
    {
        return client.post("/api/v1/rounds", roundBody(token["token"], name, genuineRound(token["seed"]).file));
    }
    int admin(const std::vector<std::string>& words)
    {
        std::vector<std::string> argv{KOBRLIN_SCORES_BINARY, "admin", "--db", db_};
        argv.insert(argv.end(), words.begin(), words.end());
        return waitFor(spawn(argv, dir_.path() + "/admin.log", {{"KOBRLIN_SCORES_SECRET", kTestSecret}}));
    }

    std::unique_ptr<Client> client_;
};

TEST_P(DailyTest, TwoPlayersShareTheDaysSeedAndEachHasOneRankedRound)
{
    Client anna(server_->port()), boris(server_->port());
    const Json a = dailyToken(anna), b = dailyToken(boris);
    EXPECT_EQ(a["daily"], "2027-01-03");
    EXPECT_EQ(a["seed"], b["seed"]);
    EXPECT_EQ(a["seed"], seedOfDay("2027-01-03"));
    EXPECT_NE(a["token"], b["token"]);
    EXPECT_NE(anna.token()["seed"], a["seed"]); // an ordinary round is dealt a fresh seed

    const GenuineRound& round = genuineRound(a["seed"]);
    const Response first = send(anna, a, "Anna");
    ASSERT_EQ(first.status, 201) << first.body.dump();
    EXPECT_TRUE(isRoundId(first.body["id"])) << first.body.dump();
    EXPECT_EQ(first.body["daily"], "2027-01-03");
    EXPECT_EQ(first.body["score"], round.score);
    EXPECT_EQ(first.body["rank"], 1);
    const Response second = send(boris, b, "Boris");
    ASSERT_EQ(second.status, 201) << second.body.dump();
    EXPECT_EQ(second.body["rank"], 1); // the same gifts played the same way: a tie
    EXPECT_NE(second.body["id"], first.body["id"]);

    // Anna's second try of the day is practice: sent anyway, it is refused and changes nothing.
    const Response again = send(anna, dailyToken(anna), "Anna");
    EXPECT_EQ(again.status, 409) << again.body.dump();
    // Her first one sent again (a lost answer) still gets its answer.
    const Response repeated = send(anna, a, "Anna");
    EXPECT_EQ(repeated.status, 200) << repeated.body.dump();
    EXPECT_EQ(repeated.body["id"], first.body["id"]);

    const Response board = client_->get("/api/v1/daily?name=Boris");
    ASSERT_EQ(board.status, 200) << board.body.dump();
    EXPECT_EQ(board.body["date"], "2027-01-03");
    ASSERT_EQ(board.body["rounds"].size(), 2u) << board.body.dump();
    // A tie in the same second: both first, in the order of their ids.
    const std::set<std::string> ids{board.body["rounds"][0]["id"], board.body["rounds"][1]["id"]};
    EXPECT_EQ(ids, (std::set<std::string>{first.body["id"], second.body["id"]}));
    EXPECT_EQ(board.body["rounds"][0]["rank"], 1);
    EXPECT_EQ(board.body["rounds"][1]["rank"], 1);
    EXPECT_EQ(board.body["player"]["id"], second.body["id"]);
    EXPECT_EQ(board.body["player"]["score"], round.score);
    EXPECT_EQ(client_->get("/api/v1/daily?date=2027-01-03&name=Nikdo").body["player"], nullptr);
    // The seasons' tables stay the ordinary rounds'.
    EXPECT_EQ(client_->get("/api/v1/top?season=all").body.size(), 0u);
}

TEST_P(DailyTest, TwoRoundsOfOneNameSentAtOnceRankOnlyOne)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string name = "Dvojče " + std::to_string(attempt);
        const Json a = dailyToken(*client_), b = dailyToken(*client_);
        genuineRound(a["seed"]); // played before the race
        auto sendAlone = [&](const Json& token) {
            Client own(server_->port());
            return send(own, token, name).status;
        };
        auto first = std::async(std::launch::async, sendAlone, a);
        auto second = std::async(std::launch::async, sendAlone, b);
        const std::multiset<int> statuses{first.get(), second.get()};
        EXPECT_EQ(statuses, (std::multiset<int>{201, 409})) << attempt;
    }
    EXPECT_EQ(client_->get("/api/v1/daily").body["rounds"].size(), 5u);
}

TEST_P(DailyTest, RefusesARoundOfAnotherDaysSeed)
{
    setNow(kNoon - kDay);
    const Json yesterday = dailyToken(*client_);
    EXPECT_EQ(yesterday["daily"], "2027-01-02");
    setNow(kNoon);
    const Json today = dailyToken(*client_);
    ASSERT_NE(yesterday["seed"], today["seed"]);
    const Response refused =
        client_->post("/api/v1/rounds", roundBody(today["token"], "Anna", genuineRound(yesterday["seed"]).file));
    EXPECT_EQ(refused.status, 422) << refused.body.dump();
    EXPECT_NE(refused.body["error"].get<std::string>().find("2027-01-03"), std::string::npos) << refused.body.dump();
    EXPECT_EQ(client_->get("/api/v1/daily").body["rounds"].size(), 0u);
    // The refused round did not use her try.
    EXPECT_EQ(send(*client_, today, "Anna").status, 201);
}

TEST_P(DailyTest, ARoundBegunBeforeMidnightCountsForItsOwnDayWithinItsTokensLife)
{
    setNow(kMidnight + kDay - 60);
    const Json late = dailyToken(*client_), later = dailyToken(*client_);
    setNow(kMidnight + kDay + 60);
    const Response sent = send(*client_, late, "Noční");
    ASSERT_EQ(sent.status, 201) << sent.body.dump();
    EXPECT_EQ(sent.body["daily"], "2027-01-03");
    EXPECT_EQ(client_->get("/api/v1/daily").body["date"], "2027-01-04");
    EXPECT_EQ(client_->get("/api/v1/daily").body["rounds"].size(), 0u);
    const Json kept = client_->get("/api/v1/daily?date=2027-01-03").body; // yesterday's board
    ASSERT_EQ(kept["rounds"].size(), 1u) << kept.dump();
    EXPECT_EQ(kept["rounds"][0]["id"], sent.body["id"]);
    // A new day, a new seed; and the same name may play it.
    const Json tomorrow = dailyToken(*client_);
    EXPECT_EQ(tomorrow["daily"], "2027-01-04");
    EXPECT_EQ(tomorrow["seed"], seedOfDay("2027-01-04"));
    // Past its token's life, a round of yesterday no longer counts.
    setNow(kMidnight + kDay - 60 + 2 * 60 * 60);
    EXPECT_EQ(send(*client_, later, "Pozdní").status, 410);

    EXPECT_EQ(client_->get("/api/v1/daily?date=2027-01-05").status, 404); // not begun: nothing to show
    for (const char* date : {"2027-1-03", "2027-02-30", "20270103", "2027-01-03x", "1999-12-31", "+027-01-03"})
        EXPECT_EQ(client_->get(std::string("/api/v1/daily?date=") + date).status, 400) << date;
}

TEST_P(DailyTest, AReplayFetchedByItsIdPlaysToTheStoredScoreAndIsCached)
{
    const Json token = client_->token();
    const GenuineRound& round = genuineRound(token["seed"]);
    const Response accepted = client_->post("/api/v1/rounds", roundBody(token["token"], "Anna", round.file));
    ASSERT_EQ(accepted.status, 201) << accepted.body.dump();
    const std::string id = accepted.body["id"];
    ASSERT_TRUE(isRoundId(id));
    EXPECT_EQ(client_->get("/api/v1/top?season=all").body[0]["id"], id);
    EXPECT_EQ(client_->get("/api/v1/rank?name=Anna&season=all").body["id"], id);

    const std::string path = "/api/v1/rounds/" + id + "/replay";
    const httplib::Result fetched = client_->fetch(path);
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->status, 200);
    EXPECT_EQ(fetched->body, round.file);
    EXPECT_EQ(fetched->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_NE(fetched->get_header_value("Cache-Control").find("max-age="), std::string::npos);
    const std::string tag = fetched->get_header_value("ETag");
    ASSERT_EQ(tag.size(), 34u) << tag;

    // The game's own runner plays it to the score the server stored.
    const std::string file = dir_.path() + "/fetched.replay";
    writeFile(file, fetched->body);
    const std::string log = dir_.path() + "/verify.log";
    ASSERT_EQ(runToEnd({KOBRLIN_SCENARIO_BINARY, "--verify", file}, log), 0) << readFile(log);
    EXPECT_EQ(readFile(log), "score=" + std::to_string(accepted.body["score"].get<int>()) +
                                 " lives=" + std::to_string(accepted.body["lives"].get<int>()) + "\n");

    for (const std::string& match : {tag, "W/" + tag, "\"other\", " + tag, std::string("*")}) {
        const httplib::Result cached = client_->fetch(path, {{"If-None-Match", match}});
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->status, 304) << match;
        EXPECT_EQ(cached->body, "") << match;
        EXPECT_EQ(cached->get_header_value("ETag"), tag) << match;
    }
    EXPECT_EQ(client_->fetch(path, {{"If-None-Match", "\"other\""}})->status, 200);

    for (const std::string& bad : {std::string("abc"), id.substr(1), id + "0", std::string(32, 'A'),
                                   id.substr(0, 31) + "%00", std::string("%2e%2e") + id.substr(2)})
        EXPECT_EQ(client_->fetch("/api/v1/rounds/" + bad + "/replay")->status, 400) << bad;
    for (const std::string& unknown : {std::string(32, '0'), id + "/replay/x", id + "%2f", std::string("%2e%2e%2fx")})
        EXPECT_EQ(client_->fetch("/api/v1/rounds/" + unknown + "/replay")->status, 404) << unknown;

    ASSERT_EQ(admin({"hide", id}), 0) << readFile(dir_.path() + "/admin.log");
    EXPECT_EQ(client_->fetch(path)->status, 404);
    EXPECT_EQ(client_->fetch(path, {{"If-None-Match", tag}})->status, 404);
    ASSERT_EQ(admin({"unhide", id}), 0);
    EXPECT_EQ(client_->fetch(path)->status, 200);
}

TEST_P(DailyTest, HiddenRoundsAndNamesLeaveTheDaysBoard)
{
    const Json a = dailyToken(*client_), b = dailyToken(*client_), c = dailyToken(*client_);
    const Response anna = send(*client_, a, "Anna");
    const Response podvod = send(*client_, b, "Podvod");
    ASSERT_EQ(anna.status, 201) << anna.body.dump();
    ASSERT_EQ(podvod.status, 201) << podvod.body.dump();
    const std::string annaId = anna.body["id"], podvodId = podvod.body["id"];
    auto board = [&](const std::string& name) { return client_->get("/api/v1/daily?name=" + name).body; };
    ASSERT_EQ(board("Anna")["rounds"].size(), 2u);

    ASSERT_EQ(admin({"hide", annaId}), 0) << readFile(dir_.path() + "/admin.log");
    Json shown = board("Anna");
    ASSERT_EQ(shown["rounds"].size(), 1u);
    EXPECT_EQ(shown["rounds"][0]["id"], podvodId);
    EXPECT_EQ(shown["player"], nullptr);
    EXPECT_EQ(board("Podvod")["player"]["rank"], 1);
    // Hidden, her round still used her try of the day.
    EXPECT_EQ(send(*client_, c, "Anna").status, 409);

    ASSERT_EQ(admin({"hide-name", "Podvod"}), 0);
    EXPECT_EQ(board("Podvod")["rounds"].size(), 0u);
    EXPECT_EQ(board("Podvod")["player"], nullptr);
    EXPECT_EQ(client_->fetch("/api/v1/rounds/" + podvodId + "/replay")->status, 404);

    ASSERT_EQ(admin({"unhide", annaId}), 0);
    ASSERT_EQ(admin({"unhide-name", "Podvod"}), 0);
    shown = board("Anna");
    ASSERT_EQ(shown["rounds"].size(), 2u);
    EXPECT_EQ(shown["player"]["id"], annaId);
    EXPECT_EQ(shown["player"]["rank"], 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyTest, testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
} // namespace kobrlin::scores::test
