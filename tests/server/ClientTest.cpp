// The game's side: a round token ready before the round, the round sent at game over on the
// client's own thread, exactly one report per round whatever the network does.
#include "app/ScoresClient.h"
#include "platform/CurlTransport.h"
#include "tests/server/GenuineRounds.h"
#include "tests/server/Harness.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

namespace kobrlin::scores::test {
using kobrlin::HttpAnswer;
using kobrlin::ScoresClient;
using kobrlin::ScoresTransport;
namespace {

using namespace std::chrono_literals;

// The lambda keeps its own copy of the address, because callers pass a temporary string that is
// gone once the client's constructor returns, while the maker may still be called.
ScoresClient::TransportMaker httpTransport(const std::string& url)
{
    return [url] { return platform::curlTransport(url); };
}

// Only the two delays differ from the defaults. With 1 ms between tries, a round that has to be
// sent several times still finishes well inside the waitIdle limits.
ScoresClient::Timing quick()
{
    ScoresClient::Timing t;
    t.retryDelay = 1ms;
    t.ticketRetry = 1h; // a failed token fetch is not tried again during a test
    return t;
}

TEST(ScoresClient, PlaysARoundOnTheServersTokenAndReportsItsRank)
{
    // Declaration order matters: locals are destroyed in reverse, so the client stops first, then
    // the server, and the directory holding the database goes last.
    ScratchDir dir;
    ScoresServer server(dir, dir.path() + "/s.sqlite");
    ScoresClient client(httpTransport("http://127.0.0.1:" + std::to_string(server.port())), quick());
    // The token is fetched in the background, so takeTicket is called only once the client is
    // idle; earlier it could still find nothing.
    ASSERT_TRUE(client.waitIdle(30s));
    const std::optional<RoundTicket> ticket = client.takeTicket();
    ASSERT_TRUE(ticket);
    // The replay has to be played on the seed the server dealt with this token, so the round is
    // looked up by the ticket's seed and its score is known in advance.
    const GenuineRound& round = genuineRound(ticket->seed);
    client.submit(*ticket, "Klient Ježíšek", round.file);
    ASSERT_TRUE(client.waitIdle(30s));
    const std::optional<SharedScoreReport> report = client.takeReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->news, SharedScoreNews::accepted) << report->reason;
    EXPECT_EQ(report->score, round.score);
    EXPECT_EQ(report->rank, 1);
    // Taking a report removes it, so a second call shows that the round produced just one.
    EXPECT_EQ(client.takeReport(), std::nullopt);
    const std::vector<SharedTableEntry> table = client.table();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name, "Klient Ježíšek");
    EXPECT_EQ(table[0].score, round.score);
    // The next round's token came meanwhile, another one.
    const std::optional<RoundTicket> next = client.takeTicket();
    ASSERT_TRUE(next);
    EXPECT_NE(next->token, ticket->token);

    // The same token again for another round: refused, with the server's reason.
    client.submit(*ticket, "Jiný", round.file);
    ASSERT_TRUE(client.waitIdle(30s));
    const std::optional<SharedScoreReport> refused = client.takeReport();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->news, SharedScoreNews::refused);
    EXPECT_NE(refused->reason.find("already used"), std::string::npos) << refused->reason;
}

TEST(ScoresClient, WithoutAServerGivesNoTicketAndOneReportPerRound)
{
    ScratchDir dir;
    // Declared outside the block so that the number outlives the server, which shuts down at the
    // closing brace.
    int port = 0;
    {
        // A port that was a server's a moment ago: nothing listens there now.
        ScoresServer gone(dir, dir.path() + "/s.sqlite");
        port = gone.port();
    }
    ScoresClient client(httpTransport("http://127.0.0.1:" + std::to_string(port)), quick());
    ASSERT_TRUE(client.waitIdle(30s));
    EXPECT_EQ(client.takeTicket(), std::nullopt);
    // The ticket is made up because none could be fetched. Its token and replay are never judged,
    // as no connection succeeds; the round must still end in one report.
    client.submit(RoundTicket{"1.x", 5}, "Nikdo", "kobrlin-replay 1\n");
    ASSERT_TRUE(client.waitIdle(30s));
    const std::optional<SharedScoreReport> report = client.takeReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->news, SharedScoreNews::unreachable);
    EXPECT_EQ(client.takeReport(), std::nullopt);
    EXPECT_TRUE(client.table().empty());
}

// Tokens and tables always; rounds answered from a list. Remembers what was asked, from either
// of the client's two transports.
struct Script {
    // Guards both containers below, since the transports write on the client's side while the test
    // reads.
    std::mutex mutex;
    std::deque<HttpAnswer> rounds;
    std::vector<std::string> sent;
};

class ScriptedTransport final : public ScoresTransport {
public:
    // Only a reference is kept, so the script must be declared before the client and outlive it.
    explicit ScriptedTransport(Script& script) : script_(script) {}
    HttpAnswer send(const std::string& method, const std::string& path, const std::string& body, size_t) override
    {
        std::lock_guard lock(script_.mutex);
        script_.sent.push_back(method + " " + path + " " + body);
        if (path == "/api/v1/tokens")
            return {201, R"({"token":"1.t","seed":7,"expires":"x"})"};
        // Table requests are answered here, so they never use up an answer meant for a round.
        if (path != "/api/v1/rounds")
            return {200, R"([{"name":"A","score":900,"date":"d","rank":1}])"};
        // Calling front on an empty deque is undefined, so running out of answers yields a default
        // HttpAnswer.
        if (script_.rounds.empty())
            return {};
        HttpAnswer a = script_.rounds.front();
        script_.rounds.pop_front();
        return a;
    }

private:
    Script& script_;
};

TEST(ScoresClient, SendsTheSameRoundAgainUntilTheServerAnswers)
{
    Script script;
    // Status 0 stands for no answer and 503 for a busy server; both lead to another try. The third
    // answer, 201, ends the round with rank 4.
    script.rounds = {{0, ""}, {503, R"({"error":"busy"})"}, {201, R"({"score":900,"rank":4})"}};
    ScoresClient client([&] { return std::make_unique<ScriptedTransport>(script); }, quick());
    ASSERT_TRUE(client.waitIdle(10s));
    const std::optional<RoundTicket> ticket = client.takeTicket();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->seed, 7u);
    client.submit(*ticket, "A", "replay");
    ASSERT_TRUE(client.waitIdle(10s));
    const std::optional<SharedScoreReport> report = client.takeReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->news, SharedScoreNews::accepted);
    EXPECT_EQ(report->rank, 4);
    EXPECT_EQ(client.takeReport(), std::nullopt);
    // Three tries of one body.
    std::vector<std::string> rounds;
    // Declared after the client, the lock is released before the client is destroyed, so a
    // transport still sending then cannot block on it.
    std::lock_guard lock(script.mutex);
    for (const std::string& s : script.sent)
        if (s.rfind("POST /api/v1/rounds ", 0) == 0)
            rounds.push_back(s);
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_EQ(rounds[0], rounds[2]);
    // The six bytes of "replay" become eight base64 characters without padding.
    EXPECT_NE(rounds[0].find("\"replay\":\"cmVwbGF5\""), std::string::npos) << rounds[0];
    EXPECT_EQ(client.table().size(), 1u);
}

TEST(ScoresClient, TakesOnlyAddressesOfAServer)
{
    // An empty url means no server is configured. Spaces around the value and a carriage return
    // are dropped while a final slash stays; port 99999 fails because ports end at 65535.
    struct Case {
        const char* settings;
        std::optional<std::string> url;
    } cases[] = {
        {"music=on\nscores_url=https://scores.example\n", "https://scores.example"},
        {"scores_url = http://127.0.0.1:8080/ \r\n", "http://127.0.0.1:8080/"},
        {"music=on\n", std::nullopt},
        {"scores_url=\n", std::nullopt},
        {"scores_url=ftp://scores.example\n", std::nullopt},
        {"scores_url=http://a b\n", std::nullopt},
        {"scores_url=http://host:99999\n", std::nullopt},
        {"scores_url=http://host/path?x\n", std::nullopt},
        {"scores_url=http://user@host\n", std::nullopt},
        {"scores_url=javascript:alert(1)\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scoresUrlOf(c.settings), c.url) << c.settings;
}

} // namespace
} // namespace kobrlin::scores::test
