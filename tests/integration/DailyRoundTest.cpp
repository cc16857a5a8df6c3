// The day's round as the player meets it, with a fake server on the virtual clock: the menu's
// button beside START (the mouse, the keys, the pad) deals the day's seed; the first round of the
// day goes to the server with the day's ticket, the next are practice and go nowhere; with no
// server the round is dealt from the date and keeps its best; the high-score panel fetches the
// tables again as it opens, and its shared card turns to the day's boards.
#include "app/DailyRound.h"
#include "app/SharedScores.h"
#include "base/VirtualKeys.h"
#include "game/Replay.h"
#include "i18n/Messages.h"
#include "tools/bot/Bot.h"
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

constexpr const char* kToday = "2027-01-03";

class FakeDailyServer final : public SharedScores {
public:
    struct Sent {
        RoundTicket ticket;
        std::string name;
        std::string replayFile;
    };
    std::optional<RoundTicket> takeTicket() override { return std::nullopt; }
    void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) override
    {
        sent.push_back({ticket, name, replayFile});
    }
    std::optional<SharedScoreReport> takeReport() override { return std::nullopt; }
    std::vector<SharedTableEntry> table() const override { return rows; }
    uint64_t tableRevision() const override { return revision; }
    std::optional<RoundTicket> takeDailyTicket() override
    {
        std::optional<RoundTicket> t = daily;
        if (t)
            daily = RoundTicket{t->token + "'", t->seed, t->daily}; // the next one, fetched ahead
        return t;
    }
    std::optional<RoundTicket> dailyTicketInHand() const override { return daily; }
    std::vector<DailyBoard> dailyBoards() const override { return boards; }
    void setPlayerName(const std::string& name) override { playerName = name; }
    void refreshTables() override { ++refreshes; }

    std::optional<RoundTicket> daily;
    std::vector<Sent> sent;
    std::vector<SharedTableEntry> rows;
    std::vector<DailyBoard> boards;
    uint64_t revision = 0;
    std::string playerName;
    int refreshes = 0;
};

class DailyRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        const std::filesystem::path work =
            home / (std::string("daily-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        // A record no round of the bot's reaches: the rounds are no local best.
        std::ofstream("data/data.dat", std::ios::binary) << "99999\r\nSanta\r\n";
        open();
    }
    void TearDown() override
    {
        runner.reset();
        std::filesystem::current_path(home);
    }
    void open(bool withServer = true)
    {
        runner = std::make_unique<scenario::Runner>(catalogue, text, nullptr, 99, log);
        runner->window().daily().setToday([] { return std::string(kToday); });
        if (withServer)
            runner->window().connectSharedScores(&server);
        runner->execute("wait 500");
    }
    GameWindow& window() { return runner->window(); }
    std::string shownText(ui::ControlId id) { return window().controls()[id].text; }
    uint32_t lastSeed() { return window().lastRound().value().seed; }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    FakeDailyServer server;
    std::unique_ptr<scenario::Runner> runner;
};

TEST_F(DailyRoundTest, TheFirstRoundOfTheDayIsRankedAndTheNextArePracticeNotSent)
{
    server.daily = RoundTicket{"day-token", 777, kToday};
    runner->execute("wait 100");
    EXPECT_EQ(shownText(ui::ControlId::dailyDay), i18n::tr("Kolo dne %s (UTC)", kToday));
    EXPECT_EQ(shownText(ui::ControlId::dailyState), i18n::tr("Pokus do pořadí dne: volný"));
    bot::Bot bot(*runner, "Eva");
    const bot::RoundReport first = bot.playRound(true);
    ASSERT_TRUE(first.ended) << first.problem;
    EXPECT_EQ(lastSeed(), 777u);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].ticket.token, "day-token");
    EXPECT_EQ(server.sent[0].ticket.daily, kToday);
    EXPECT_EQ(readReplay(server.sent[0].replayFile).seed, 777u);
    // Said on the menu before the next one starts: practice, not sent.
    runner->execute("wait 100");
    EXPECT_EQ(shownText(ui::ControlId::dailyState), i18n::tr("Pokus použit: trénink, neodesílá se"));
    const bot::RoundReport second = bot.playRound(true);
    ASSERT_TRUE(second.ended) << second.problem;
    EXPECT_EQ(lastSeed(), 777u) << "the same gifts";
    EXPECT_EQ(window().lastRound()->draws, 0u);
    runner->execute("wait 5000");
    EXPECT_EQ(server.sent.size(), 1u);
    // START still deals an ordinary round: the generator goes on, not the day's gifts again.
    const bot::RoundReport plain = bot.playRound(false);
    ASSERT_TRUE(plain.ended) << plain.problem;
    EXPECT_NE(window().lastRound()->draws, 0u);
}

TEST_F(DailyRoundTest, WithNoServerTheDaysRoundIsDealtFromTheDateAndKeepsItsBest)
{
    runner.reset();
    open(false);
    EXPECT_EQ(shownText(ui::ControlId::dailyState), i18n::tr("Bez serveru: kolo podle data"));
    bot::Bot bot(*runner, "Eva");
    const bot::RoundReport round = bot.playRound(true);
    ASSERT_TRUE(round.ended) << round.problem;
    EXPECT_EQ(lastSeed(), dateOnlySeed(kToday));
    runner->execute("wait 100");
    EXPECT_EQ(shownText(ui::ControlId::dailyState), i18n::tr("Bez serveru: kolo podle data"));
    EXPECT_EQ(shownText(ui::ControlId::dailyDay),
              i18n::tr("Kolo dne %s (UTC)", kToday) + i18n::tr(" · nejlépe %d", round.score));
    // The best is kept for the day in the data folder: a new run shows it.
    runner.reset();
    open(false);
    EXPECT_EQ(window().daily().bestToday(), round.score);
}

TEST_F(DailyRoundTest, TheKeysAndThePadReachTheDaysRound)
{
    server.daily = RoundTicket{"day-token", 4242, kToday};
    window().keyDown(vk::down); // START
    window().keyDown(vk::down); // the day's round beside it
    EXPECT_EQ(window().highlighted(), ui::indexOf(ui::ControlId::dailyButtonLit));
    EXPECT_TRUE(window().controls().isShown(ui::ControlId::dailyButtonLit));
    window().padKey(vk::enter);
    ASSERT_TRUE(window().roundRunning());
    runner->execute("until lives == 0 15000");
    EXPECT_EQ(window().lastRound().value().seed, 4242u);
}

TEST_F(DailyRoundTest, TheHighScorePanelFetchesAgainAndItsCardTurnsToTheDaysBoards)
{
    server.rows = {{"Santa", 900, "2026-12-24T18:00:00Z", 1, std::string(32, 'a')}};
    server.boards = {{kToday, {{"Eva", 700, "2027-01-03T10:00:00Z", 1, std::string(32, 'b')}}, std::nullopt},
                     {"2027-01-02", {}, std::nullopt}};
    server.boards[0].player = server.boards[0].rounds[0];
    ++server.revision;
    window().setLastName("Eva");
    runner->execute("wait 100");
    EXPECT_EQ(server.refreshes, 0);
    runner->execute("click 190 265"); // SCORE
    ASSERT_TRUE(window().controls().isShown(ui::ControlId::recordPanel));
    EXPECT_EQ(server.refreshes, 1) << "fetched again as it opens";
    EXPECT_EQ(server.playerName, "Eva");
    const SharedRound& shared = window().sharedRound();
    EXPECT_EQ(shared.page(), 0u);
    EXPECT_EQ(shared.pageRows().at(0).id, std::string(32, 'a'));
    // A click on the card's caption: today's board, with the player's place.
    runner->execute("click 170 392");
    EXPECT_EQ(shared.page(), 1u);
    EXPECT_EQ(shared.pageCaption(), i18n::tr("Kolo dne %s, tvé místo %d.", kToday, 1));
    ASSERT_EQ(shared.pageRows().size(), 1u);
    EXPECT_EQ(shared.pageRows()[0].name, "Eva");
    EXPECT_EQ(shared.pageRows()[0].id, std::string(32, 'b'));
    runner->execute("screenshot board-today.bmp");
    // The keys reach the caption too: yesterday's board, then the top ten again.
    while (window().highlighted() != ui::indexOf(ui::ControlId::boardPage))
        window().keyDown(vk::down);
    window().keyDown(vk::enter);
    EXPECT_EQ(shared.page(), 2u);
    EXPECT_EQ(shared.pageCaption(), i18n::tr("Kolo dne %s", "2027-01-02"));
    window().keyDown(vk::enter);
    EXPECT_EQ(shared.page(), 0u);
    // Closed and opened again: fetched again, from the first page.
    runner->execute("click 170 392");
    runner->execute("click 190 265");
    runner->execute("click 190 265");
    EXPECT_EQ(server.refreshes, 2);
    EXPECT_EQ(shared.page(), 0u);
}

TEST_F(DailyRoundTest, ARoundThatIsNoLocalBestGoesUnderTheLastNameTyped)
{
    server.daily = RoundTicket{"day-token", 31, kToday};
    window().setLastName("Jana");
    bot::Bot bot(*runner, "");
    const bot::RoundReport round = bot.playRound(true);
    ASSERT_TRUE(round.ended) << round.problem;
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].name, "Jana");
}

} // namespace
} // namespace kobrlin
