// Watching a round of the shared table against the real kobrlin-scores on 127.0.0.1 (SQLite and
// PostgreSQL): the accepted round's id in its answer and its row, its replay fetched by that id
// through the game's client, verified headless and played in the window to the score the server
// stored; an id the server does not know plays nothing.
#include "app/RoundWatch.h"
#include "app/ScoresAnswers.h"
#include "app/ScoresClient.h"
#include "assets/Catalogue.h"
#include "platform/CurlTransport.h"
#include "tests/server/GenuineRounds.h"
#include "tests/server/Harness.h"
#include "tools/scenario/Scenario.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace kobrlin::scores::test {
using kobrlin::FetchedReplay;
using kobrlin::ScoresClient;
namespace {

using namespace std::chrono_literals;

class WatchTest : public testing::TestWithParam<Backend> {};

std::optional<FetchedReplay> replayFrom(ScoresClient& client)
{
    std::optional<FetchedReplay> fetched;
    for (int i = 0; i < 3000 && !fetched; ++i) {
        std::this_thread::sleep_for(10ms);
        fetched = client.takeReplay();
    }
    return fetched;
}

TEST_P(WatchTest, AnAcceptedRoundIsFetchedByItsIdAndWatchedToTheScoreTheServerStored)
{
    ScratchDir dir;
    ScoresServer server(dir, freshDatabase(GetParam(), dir));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    ScoresClient::Timing timing;
    timing.retryDelay = 1ms;
    timing.ticketRetry = 1h;
    ScoresClient client([url] { return platform::curlTransport(url); }, timing);
    ASSERT_TRUE(client.waitIdle(30s));
    const std::optional<RoundTicket> ticket = client.takeTicket();
    ASSERT_TRUE(ticket);
    const GenuineRound& round = genuineRound(ticket->seed);
    client.submit(*ticket, "Divák", round.file);
    ASSERT_TRUE(client.waitIdle(30s));
    const std::optional<SharedScoreReport> report = client.takeReport();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->news, SharedScoreNews::accepted) << report->reason;
    EXPECT_TRUE(kobrlin::isRoundId(report->id)) << report->id;
    EXPECT_EQ(report->lives, round.lives);
    const std::vector<SharedTableEntry> table = client.table();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].id, report->id);

    client.askReplay(table[0].id);
    const std::optional<FetchedReplay> fetched = replayFrom(client);
    ASSERT_TRUE(fetched);
    ASSERT_TRUE(fetched->bytes) << fetched->reason;
    EXPECT_EQ(*fetched->bytes, round.file);
    EXPECT_EQ(verifiedSharedRound(*fetched->bytes, table[0].score).score, table[0].score);

    // The window: the row's round fetched, verified and played to its end, as the player sees it.
    const Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner(catalogue, text, nullptr, 1, log);
    runner.window().connectSharedScores(&client);
    runner.window().watchSharedRound(table[0].id, table[0].score);
    for (int i = 0; i < 3000 && runner.window().watchingSharedRound(); ++i) {
        std::this_thread::sleep_for(10ms);
        runner.execute("wait 10");
    }
    ASSERT_TRUE(runner.window().replaying()) << runner.window().sharedScoreNews() << "\n" << log.str();
    for (int i = 0; i < 3000 && !runner.window().replayEndedAt(); ++i)
        runner.execute("wait 100");
    ASSERT_TRUE(runner.window().replayEndedAt());
    EXPECT_EQ(runner.window().state().score, report->score);

    // A round the server does not know: nothing to play.
    client.askReplay("ffffffffffffffffffffffffffffffff");
    const std::optional<FetchedReplay> unknown = replayFrom(client);
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->bytes);
    EXPECT_EQ(unknown->reason, "status 404");
    runner.window().connectSharedScores(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, WatchTest, testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
} // namespace kobrlin::scores::test
