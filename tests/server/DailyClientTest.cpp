// The game's side of the day's round against kobrlin-scores as a process on 127.0.0.1, with
// SQLite and with PostgreSQL, its clock set through a file: two copies of the game play the same
// day's gifts, each name's first round of the day is ranked and the rest are practice and never
// sent, a round begun before midnight counts for its own day, and a day's seed once fetched plays
// again with no server at all.
#include "app/DailyRound.h"
#include "app/ScoresClient.h"
#include "platform/CurlTransport.h"
#include "tests/server/DayClock.h"
#include "tests/server/GenuineRounds.h"

#include <gtest/gtest.h>

namespace kobrlin::scores::test {
using kobrlin::DailyKind;
using kobrlin::DailyRound;
using kobrlin::ScoresClient;
namespace {

using namespace std::chrono_literals;

ScoresClient::Timing quick()
{
    ScoresClient::Timing t;
    t.retryDelay = 1ms;
    t.ticketRetry = 1h;
    return t;
}

class DailyClientTest : public ServerOnTestClock {
protected:
    std::unique_ptr<ScoresClient> client()
    {
        const std::string url = "http://127.0.0.1:" + std::to_string(server_->port());
        auto c = std::make_unique<ScoresClient>([url] { return platform::curlTransport(url); }, quick());
        EXPECT_TRUE(c->waitIdle(30s));
        return c;
    }
    // The day's round as a copy of the game plays it: dealt, played by the bot, sent when ranked.
    std::optional<SharedScoreReport> play(DailyRound& daily, ScoresClient& c, const std::string& name,
                                          DailyKind expected)
    {
        daily.poll();
        const DailyStart start = daily.start();
        EXPECT_EQ(start.kind, expected);
        const GenuineRound& round = genuineRound(start.seed);
        daily.finished(start.day, round.score);
        if (!start.ticket)
            return std::nullopt;
        c.submit(*start.ticket, name, round.file);
        EXPECT_TRUE(c.waitIdle(30s));
        return c.takeReport();
    }
    std::string file(const char* name) const { return dir_.path() + "/" + name; }
};

TEST_P(DailyClientTest, TwoPlayersGetTheSameDaysGiftsAndEachNameIsRankedOnce)
{
    const auto eva = client(), jan = client();
    DailyRound evaDays(file("eva.dat")), janDays(file("jan.dat"));
    evaDays.connect(eva.get());
    janDays.connect(jan.get());
    evaDays.poll();
    janDays.poll();
    ASSERT_TRUE(eva->dailyTicketInHand());
    ASSERT_TRUE(jan->dailyTicketInHand());
    EXPECT_EQ(eva->dailyTicketInHand()->seed, jan->dailyTicketInHand()->seed);
    EXPECT_EQ(evaDays.day(), "2027-01-03");
    EXPECT_EQ(evaDays.nextKind(), DailyKind::ranked);

    const std::optional<SharedScoreReport> first = play(evaDays, *eva, "Eva", DailyKind::ranked);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->news, SharedScoreNews::accepted) << first->reason;
    EXPECT_EQ(first->daily, "2027-01-03");
    EXPECT_EQ(first->rank, 1);
    // The rest of Eva's day is practice: said before it starts, and nothing goes.
    ASSERT_TRUE(eva->waitIdle(30s));
    EXPECT_EQ(evaDays.nextKind(), DailyKind::practice);
    EXPECT_EQ(play(evaDays, *eva, "Eva", DailyKind::practice), std::nullopt);
    EXPECT_TRUE(eva->waitIdle(30s));
    EXPECT_EQ(eva->takeReport(), std::nullopt);

    const std::optional<SharedScoreReport> second = play(janDays, *jan, "Jan", DailyKind::ranked);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->news, SharedScoreNews::accepted) << second->reason;

    // Another copy of Eva's game, its file fresh: the server refuses her second ranked round.
    const auto other = client();
    const std::optional<RoundTicket> again = other->takeDailyTicket();
    ASSERT_TRUE(again);
    other->submit(*again, "Eva", genuineRound(again->seed).file);
    ASSERT_TRUE(other->waitIdle(30s));
    const std::optional<SharedScoreReport> refused = other->takeReport();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->news, SharedScoreNews::refused);
    EXPECT_NE(refused->reason.find("ranked round"), std::string::npos) << refused->reason;
    // ... and a copy that reads the day's board with her row there knows without sending.
    other->setPlayerName("Eva");
    other->refreshTables();
    ASSERT_TRUE(other->waitIdle(30s));
    DailyRound otherDays(file("other.dat"));
    otherDays.connect(other.get());
    otherDays.poll();
    EXPECT_EQ(otherDays.nextKind(), DailyKind::practice);

    // The day's board: both rounds with their ids, Eva's own place.
    const std::vector<DailyBoard> boards = other->dailyBoards();
    ASSERT_EQ(boards.size(), 2u); // today's and yesterday's (empty)
    EXPECT_EQ(boards[0].date, "2027-01-03");
    ASSERT_EQ(boards[0].rounds.size(), 2u);
    for (const SharedTableEntry& row : boards[0].rounds)
        EXPECT_EQ(row.id.size(), 32u);
    ASSERT_TRUE(boards[0].player);
    EXPECT_EQ(boards[0].player->name, "Eva");
    EXPECT_EQ(boards[1].date, "2027-01-02");
    EXPECT_TRUE(boards[1].rounds.empty());
}

TEST_P(DailyClientTest, ARoundBegunBeforeMidnightCountsForItsOwnDay)
{
    setNow(kMidnight + kDay - 60); // 2027-01-03 23:59
    const auto c = client();
    DailyRound days(file("days.dat"));
    days.connect(c.get());
    days.poll();
    const DailyStart start = days.start();
    ASSERT_EQ(start.kind, DailyKind::ranked);
    ASSERT_EQ(start.day, "2027-01-03");
    ASSERT_TRUE(c->waitIdle(30s));
    setNow(kMidnight + kDay + 60); // sent at 00:01 of the next day
    c->submit(*start.ticket, "Noční", genuineRound(start.seed).file);
    ASSERT_TRUE(c->waitIdle(30s));
    const std::optional<SharedScoreReport> report = c->takeReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->news, SharedScoreNews::accepted) << report->reason;
    EXPECT_EQ(report->daily, "2027-01-03");
    // The next day's token deals other gifts, and its try is free.
    (void)c->takeDailyTicket(); // the one fetched before midnight
    ASSERT_TRUE(c->waitIdle(30s));
    days.poll();
    EXPECT_EQ(days.day(), "2027-01-04");
    EXPECT_EQ(days.nextKind(), DailyKind::ranked);
    ASSERT_TRUE(c->dailyTicketInHand());
    EXPECT_NE(c->dailyTicketInHand()->seed, start.seed);
}

TEST_P(DailyClientTest, ADaysSeedOnceFetchedPlaysAgainWithNoServer)
{
    uint32_t seed = 0;
    {
        const auto c = client();
        DailyRound days(file("kept.dat"));
        days.connect(c.get());
        days.poll();
        ASSERT_TRUE(c->dailyTicketInHand());
        seed = c->dailyTicketInHand()->seed;
    }
    server_.reset(); // the server is gone
    DailyRound offline(file("kept.dat"), [] { return std::string("2027-01-03"); });
    EXPECT_EQ(offline.nextKind(), DailyKind::keptSeed);
    const DailyStart start = offline.start();
    EXPECT_EQ(start.seed, seed);
    EXPECT_EQ(start.kind, DailyKind::keptSeed);
    EXPECT_FALSE(start.ticket);
    // The same gifts as on the server: the round the server would have judged.
    offline.finished(start.day, genuineRound(start.seed).score);
    EXPECT_EQ(offline.bestToday(), genuineRound(seed).score);
    // Another day, never fetched: dealt from its date alone.
    DailyRound tomorrow(file("kept.dat"), [] { return std::string("2027-01-04"); });
    EXPECT_EQ(tomorrow.nextKind(), DailyKind::dateOnly);
    EXPECT_EQ(tomorrow.start().seed, kobrlin::dateOnlySeed("2027-01-04"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyClientTest, testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
} // namespace kobrlin::scores::test
