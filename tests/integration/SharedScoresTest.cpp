// The shared high-score table as the window uses it, with a fake server on the virtual clock: a
// round dealt from a ticket is handed over once, under the name typed, when the dialog is left;
// a round without a ticket stays local; the one report becomes one line on the menu for a few
// seconds; nothing the server does touches the local record or holds the game.
#include "app/SharedScores.h"
#include "app/ReplayCheck.h"
#include "app/RoundScreens.h"
#include "app/ScoresClient.h"
#include "app/WindowLayers.h"
#include "base/DataPaths.h"
#include "base/Decimal.h"
#include "i18n/Messages.h"
#include "platform/ScoreServer.h"
#include "tools/bot/Bot.h"
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace kobrlin {
namespace {

class FakeSharedScores final : public SharedScores {
public:
    struct Sent {
        RoundTicket ticket;
        std::string name;
        std::string replayFile;
    };
    std::optional<RoundTicket> takeTicket() override
    {
        ++ticketsAsked;
        if (tickets.empty())
            return std::nullopt;
        RoundTicket t = tickets.front();
        tickets.pop_front();
        return t;
    }
    void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) override
    {
        sent.push_back({ticket, name, replayFile});
    }
    std::optional<SharedScoreReport> takeReport() override
    {
        if (reports.empty())
            return std::nullopt;
        SharedScoreReport r = reports.front();
        reports.pop_front();
        return r;
    }
    std::vector<SharedTableEntry> table() const override { return rows; }
    uint64_t tableRevision() const override { return rowsRevision; }
    std::vector<DailyBoard> dailyBoards() const override { return boards; }
    void askReplay(const std::string& id) override { askedReplays.push_back(id); }
    std::optional<FetchedReplay> takeReplay() override
    {
        if (replays.empty())
            return std::nullopt;
        FetchedReplay r = replays.front();
        replays.pop_front();
        return r;
    }

    std::deque<RoundTicket> tickets;
    std::deque<SharedScoreReport> reports;
    std::vector<Sent> sent;
    std::vector<SharedTableEntry> rows;
    std::vector<DailyBoard> boards;
    uint64_t rowsRevision = 0; // a test that changes the rows or the boards counts this up
    std::vector<std::string> askedReplays;
    std::deque<FetchedReplay> replays;
    int ticketsAsked = 0;
};

constexpr const char* kRecord = "-10\r\nSanta\r\n";

std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SharedScoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        const std::filesystem::path work =
            home / (std::string("shared-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        std::ofstream("data/data.dat", std::ios::binary) << kRecord;
        runner = std::make_unique<scenario::Runner>(catalogue, text, nullptr, 99, log);
        runner->window().connectSharedScores(&server);
        runner->execute("wait 500");
    }
    void TearDown() override
    {
        runner.reset();
        std::filesystem::current_path(home);
    }

    // A short round of the player's: START, no turn, three misses; the dialog stays open.
    void playShortRound()
    {
        runner->execute("click 180 180");
        for (int i = 0; i < 600 && runner->window().screenInFront() != ScreenId::gameOver; ++i)
            runner->execute("wait 100");
        ASSERT_EQ(runner->window().screenInFront(), ScreenId::gameOver);
    }
    std::string shownScore() const { return runner->window().controls()[kFinalScoreLabel].text; }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    FakeSharedScores server;
    std::unique_ptr<scenario::Runner> runner;
};

TEST_F(SharedScoresTest, RoundDealtFromTheTicketGoesOnceUnderTheTypedNameAndVerifiesToTheScoreShown)
{
    server.tickets.push_back({"token-1", 4242});
    bot::Bot bot(*runner, "Eva Nová");
    const bot::RoundReport report = bot.playRound();
    ASSERT_TRUE(report.ended) << report.problem;
    ASSERT_EQ(server.sent.size(), 1u);
    const FakeSharedScores::Sent& sent = server.sent[0];
    EXPECT_EQ(sent.ticket.token, "token-1");
    EXPECT_EQ(sent.name, "Eva Nová");
    const Replay replay = readReplay(sent.replayFile);
    EXPECT_EQ(replay.seed, 4242u);
    EXPECT_EQ(replay.draws, 0u);
    // What the server will compute: the score the dialog showed.
    const ReplayResult checked = ReplayChecker().verifyFile(sent.replayFile);
    EXPECT_EQ(checked.score, report.score);
    EXPECT_GT(report.score, 500);
    // The local record is the local table's, as without a server.
    EXPECT_TRUE(report.saved);
    EXPECT_EQ(fileBytes("data/data.dat").substr(0, std::to_string(report.score).size()), std::to_string(report.score));
    // Nothing more goes later: not on the menu, not at the window's close.
    runner->execute("wait 5000");
    runner->execute("quit");
    EXPECT_EQ(server.sent.size(), 1u);
}

TEST_F(SharedScoresTest, WithoutATicketTheRoundIsOnlyLocalAndDealtAsWithoutAServer)
{
    playShortRound();
    EXPECT_EQ(server.ticketsAsked, 1);
    runner->execute("key return");
    EXPECT_EQ(runner->window().screenInFront(), ScreenId::menu);
    EXPECT_TRUE(server.sent.empty());
    ASSERT_TRUE(runner->window().lastRound());
    EXPECT_EQ(runner->window().lastRound()->seed, 99u); // the window's own generator
    EXPECT_EQ(runner->window().sharedScoreNews(), "");
}

// However the dialog is left (OK, Escape, the in-game EXIT under it, the window closing), the
// round goes once, with what the name box holds then.
TEST_F(SharedScoresTest, EveryWayOutOfTheDialogSendsTheRoundOnce)
{
    struct Way {
        const char* name;
        std::vector<const char*> steps;
    };
    const Way ways[] = {{"OK", {"key return"}},
                        {"Escape", {"key escape"}},
                        {"in-game EXIT", {"move 560 458", "click 562 460"}},
                        {"window closed", {"quit"}}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        server.sent.clear();
        server.tickets.push_back({std::string("token-") + way.name, 7});
        playShortRound();
        runner->execute("type Kuba");
        EXPECT_TRUE(server.sent.empty()) << "sent before the dialog was left";
        for (const char* step : way.steps)
            runner->execute(step);
        ASSERT_EQ(server.sent.size(), 1u);
        EXPECT_EQ(server.sent[0].ticket.token, std::string("token-") + way.name);
        EXPECT_EQ(readReplay(server.sent[0].replayFile).score, std::stoi(shownScore()));
        EXPECT_EQ(server.sent[0].name, "Kuba");
        runner->execute("wait 1000");
        EXPECT_EQ(server.sent.size(), 1u);
        if (runner->finished())
            break;
        ASSERT_EQ(runner->window().screenInFront(), ScreenId::menu);
    }
}

TEST_F(SharedScoresTest, ARoundLeftUnfinishedIsNotSentAndItsTicketIsNotReused)
{
    server.tickets.push_back({"abandoned", 11});
    server.tickets.push_back({"played", 12});
    runner->execute("click 180 180");
    runner->execute("wait 2000");
    runner->execute("move 560 458"); // the in-game EXIT, through its twin
    runner->execute("click 562 460");
    ASSERT_EQ(runner->window().screenInFront(), ScreenId::menu);
    EXPECT_TRUE(server.sent.empty());
    playShortRound();
    runner->execute("key return");
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].ticket.token, "played");
    EXPECT_EQ(readReplay(server.sent[0].replayFile).seed, 12u);
}

// A blank name box still gives the table a name: the box's own first text.
TEST_F(SharedScoresTest, ABlankNameGoesAsTheNameBoxsFirstText)
{
    server.tickets.push_back({"t", 5});
    playShortRound();
    runner->execute("key backspace"); // the old name was selected: the box is empty
    ASSERT_EQ(runner->window().controls()[ui::ControlId::nameBox].text, "");
    runner->execute("key return");
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].name, i18n::tr(ui::kDefaultName));
}

TEST_F(SharedScoresTest, EachReportBecomesOneLineOnTheMenuForAFewSeconds)
{
    struct Case {
        SharedScoreReport report;
        const char* line;
    };
    const Case cases[] = {
        {{SharedScoreNews::accepted, 120, 12, ""}, "Skóre odesláno: 12. místo"},
        {{SharedScoreNews::refused, 0, 0, "the token was used already"}, "Skóre nepřijato"},
        {{SharedScoreNews::unreachable, 0, 0, "no answer"}, "Server skóre nedostupný"},
    };
    const int newsX = kNewsCentreX, newsY = kNewsTopY + 8; // inside the card, even with no letters
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        server.tickets.push_back({"t", 3});
        playShortRound();
        runner->execute("key return");
        const uint32_t before = runner->screen().pixels[newsY * ui::kClientWidth + newsX];
        server.reports.push_back(c.report);
        runner->execute("wait 100");
        EXPECT_EQ(runner->window().sharedScoreNews(), c.line);
        EXPECT_NE(runner->screen().pixels[newsY * ui::kClientWidth + newsX], before) << "the line is not drawn";
        runner->execute("wait 7000");
        EXPECT_EQ(runner->window().sharedScoreNews(), c.line);
        runner->execute("wait 1000");
        EXPECT_EQ(runner->window().sharedScoreNews(), "");
        EXPECT_EQ(runner->screen().pixels[newsY * ui::kClientWidth + newsX], before);
    }
}

TEST_F(SharedScoresTest, ANewRoundTakesTheLineAwayAndAReportMidRoundDoesNotStopIt)
{
    server.tickets.push_back({"a", 1});
    playShortRound();
    runner->execute("key return");
    server.reports.push_back({SharedScoreNews::accepted, 0, 3, ""});
    runner->execute("wait 100");
    EXPECT_FALSE(runner->window().sharedScoreNews().empty());
    runner->execute("click 180 180");
    EXPECT_EQ(runner->window().sharedScoreNews(), "");
    // A report that comes mid-round is taken; the round plays on.
    server.reports.push_back({SharedScoreNews::unreachable, 0, 0, "no answer"});
    runner->execute("wait 500");
    EXPECT_TRUE(runner->window().roundRunning());
    EXPECT_TRUE(server.reports.empty());
}

// With a server set the high-score panel has the shared top ten beside it; without, nothing.
TEST_F(SharedScoresTest, TheHighScorePanelShowsTheSharedTopTenBesideTheLocalOne)
{
    const ui::ScreenRect card = ui::kSharedTableRect;
    const auto cardPixel = [&] {
        return runner->screen().pixels[(card.y + card.h / 2) * ui::kClientWidth + card.x + 4];
    };
    const uint32_t closed = cardPixel();
    server.rows = {{"Eva", 300, "2026-12-24T18:00:00Z", 1}, {"Kuba", 120, "2026-12-25T09:00:00Z", 2}};
    ++server.rowsRevision;
    runner->execute("wait 100");
    ASSERT_EQ(runner->window().sharedTable().size(), 2u);
    EXPECT_EQ(runner->window().sharedTable()[0], (ui::SharedTableRow{1, "Eva", 300}));
    runner->execute("click 180 265"); // SCORE
    ASSERT_TRUE(runner->window().controls().isShown(ui::ControlId::recordPanel));
    EXPECT_NE(cardPixel(), closed) << "no card beside the panel";
    // The partner's logo lies under the card: a click there opens nothing.
    runner->execute("click 60 420");
    EXPECT_EQ(log.str().find(" url "), std::string::npos) << log.str();
    // A new table while the panel is open is taken at once.
    server.rows.push_back({"Ola", 50, "2026-12-26T10:00:00Z", 3});
    ++server.rowsRevision;
    runner->execute("wait 100");
    EXPECT_EQ(runner->window().sharedTable().size(), 3u);
    runner->execute("click 180 265");
    EXPECT_FALSE(runner->window().controls().isShown(ui::ControlId::recordPanel));
    EXPECT_EQ(cardPixel(), closed);
    // No server: the panel alone.
    runner->window().connectSharedScores(nullptr);
    runner->execute("click 180 265");
    ASSERT_TRUE(runner->window().controls().isShown(ui::ControlId::recordPanel));
    EXPECT_EQ(cardPixel(), closed);
}

TEST_F(SharedScoresTest, EnglishLines)
{
    struct English {
        English() { i18n::setLanguage(i18n::Language::en); }
        ~English() { i18n::setLanguage(i18n::Language::cs); }
    } english;
    server.tickets.push_back({"t", 3});
    playShortRound();
    runner->execute("key return");
    server.reports.push_back({SharedScoreNews::accepted, 0, 12, ""});
    runner->execute("wait 100");
    EXPECT_EQ(runner->window().sharedScoreNews(), "Score sent: rank 12");
    server.reports.push_back({SharedScoreNews::unreachable, 0, 0, ""});
    runner->execute("wait 100");
    EXPECT_EQ(runner->window().sharedScoreNews(), "Score server unreachable");
}

#if KOBRLIN_SHARED_SCORES_TESTED
// The real client on its own thread, with a network that takes rounds in but answers only when
// the test lets it: the window plays round after round meanwhile and never waits.
class StuckNetwork final {
public:
    HttpAnswer send(const std::string& method, const std::string& path)
    {
        if (path == "/api/v1/tokens")
            return {201, R"({"token": "tk", "seed": 77, "expires": "2027-01-02T03:00:00Z"})"};
        if (method == "GET")
            return {200, "[]"};
        std::unique_lock lock(mutex_);
        ++held_;
        open_.wait(lock, [&] { return released_; });
        return {201, R"({"score": 0, "lives": 0, "rank": 3, "season": 2026})"};
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        open_.notify_all();
    }
    int held()
    {
        std::lock_guard lock(mutex_);
        return held_;
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool released_ = false;
    int held_ = 0;
};

TEST_F(SharedScoresTest, AServerThatDoesNotAnswerNeverHoldsTheGame)
{
    StuckNetwork network;
    // Each of the client's two transports, on the one network.
    struct Lane final : ScoresTransport {
        explicit Lane(StuckNetwork& n) : network(n) {}
        HttpAnswer send(const std::string& method, const std::string& path, const std::string&, size_t) override
        {
            return network.send(method, path);
        }
        void cancel() override { network.release(); }
        StuckNetwork& network;
    };
    ScoresClient client([&] { return std::make_unique<Lane>(network); });
    ASSERT_TRUE(client.waitIdle(std::chrono::seconds(10))); // the first ticket, fetched ahead
    runner->window().connectSharedScores(&client);
    playShortRound();
    EXPECT_EQ(runner->window().lastRound()->seed, 77u);
    runner->execute("key return");
    // The round is out and unanswered; the game plays on, round after round, on its own clock.
    for (int i = 0; i < 50 && network.held() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(network.held(), 1);
    playShortRound();
    runner->execute("key return");
    EXPECT_EQ(runner->window().screenInFront(), ScreenId::menu);
    EXPECT_EQ(runner->window().sharedScoreNews(), "");
    network.release();
    ASSERT_TRUE(client.waitIdle(std::chrono::seconds(10)));
    runner->execute("wait 100");
    EXPECT_EQ(runner->window().sharedScoreNews(), "Skóre odesláno: 3. místo");
    runner->window().connectSharedScores(nullptr);
}
#endif

// What settings.ini may name: off when empty or not an http(s) address of a host and a port.
TEST(ScoreServer, OnlyAnAddressOfItsFormOpensAClient)
{
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"", false},
        {"ftp://127.0.0.1:8080", false},
        {"http://user@127.0.0.1:8080", false},
        {"http://127.0.0.1:8080/scores", false},
        {"http://127.0.0.1:99999", false},
        {"127.0.0.1:8080", false},
#if KOBRLIN_SHARED_SCORES_TESTED
        {"http://127.0.0.1:9", true}, // nothing listens: the client is made all the same
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform::openScoreServer(c.url) != nullptr, c.opens);
    }
}

// --- watching a round of the shared table, and sharing one's own ----------------------------------

constexpr const char* kRoundId = "0123456789abcdef0123456789abcdef";

class WatchRoundTest : public SharedScoresTest {
protected:
    // A genuine round of the server's: played by the bot from a ticket, as it was sent.
    std::string playedReplay(int32_t& score)
    {
        server.tickets.push_back({"tk", 4242});
        bot::Bot bot(*runner, "Eva");
        const bot::RoundReport report = bot.playRound();
        EXPECT_TRUE(report.ended) << report.problem;
        EXPECT_EQ(server.sent.size(), 1u);
        score = report.score;
        EXPECT_EQ(runner->window().screenInFront(), ScreenId::menu);
        return server.sent.empty() ? std::string() : server.sent[0].replayFile;
    }
    // The kept files as they stand, to see that watching writes none of them.
    std::string keptFiles() const
    {
        std::string all;
        for (const char* path : {"data/data.dat", data::kLastRoundPath, data::kBestRoundPath, data::kTopTenPath})
            all += std::string(path) + ":" + fileBytes(path) + "\n";
        return all;
    }
    void openScorePanelWithRow(int32_t score)
    {
        server.rows = {{"Eva", score, "2027-01-03T10:00:00Z", 1, kRoundId}};
        ++server.rowsRevision;
        runner->execute("wait 100");
        runner->execute("click 180 265"); // SCORE
        ASSERT_TRUE(runner->window().controls().isShown(ui::ControlId::recordPanel));
    }
    static constexpr int kFirstRowX = 48, kFirstRowY = 414;
};

TEST_F(WatchRoundTest, ASharedRowPlaysItsFetchedRoundToTheScoreItShowsAndWritesNothing)
{
    int32_t score = 0;
    const std::string replay = playedReplay(score);
    openScorePanelWithRow(score);
    const std::string before = keptFiles();
    runner->execute(std::string("click ") + std::to_string(kFirstRowX) + " " + std::to_string(kFirstRowY));
    ASSERT_EQ(server.askedReplays, std::vector<std::string>{kRoundId});
    EXPECT_FALSE(runner->window().replaying()) << "played before its replay came";
    server.replays.push_back({kRoundId, replay, ""});
    runner->execute("wait 100");
    ASSERT_TRUE(runner->window().replaying());
    EXPECT_EQ(runner->window().replayPurpose(), ReplayPurpose::topTen);
    for (int i = 0; i < 2000 && !runner->window().replayEndedAt(); ++i)
        runner->execute("wait 100");
    ASSERT_TRUE(runner->window().replayEndedAt());
    EXPECT_EQ(runner->window().state().score, score);
    runner->execute("wait 3000");
    EXPECT_FALSE(runner->window().replaying());
    EXPECT_TRUE(runner->window().controls().isShown(ui::ControlId::recordPanel)) << "not back on the panel";
    EXPECT_EQ(keptFiles(), before);
    EXPECT_EQ(server.sent.size(), 1u);
}

// A row of the day's board, on the card's page turned to it, plays its own round as a top-ten row does.
TEST_F(WatchRoundTest, ADaysBoardRowPlaysItsOwnRoundAsATopTenRowDoes)
{
    int32_t score = 0;
    const std::string replay = playedReplay(score);
    const std::string dayId(32, 'd');
    server.boards = {{"2027-01-03", {{"Ada", score, "2027-01-03T11:00:00Z", 1, dayId}}, std::nullopt}};
    openScorePanelWithRow(score);
    const ui::ScreenRect caption = ui::kSharedCaptionRect;
    runner->execute("click " + std::to_string(caption.x + caption.w / 2) + " " + std::to_string(caption.y + 8));
    ASSERT_EQ(runner->window().sharedTable().size(), 1u);
    ASSERT_EQ(runner->window().sharedTable()[0].id, dayId);
    runner->execute(std::string("click ") + std::to_string(kFirstRowX) + " " + std::to_string(kFirstRowY));
    ASSERT_EQ(server.askedReplays, std::vector<std::string>{dayId});
    server.replays.push_back({dayId, replay, ""});
    runner->execute("wait 100");
    ASSERT_TRUE(runner->window().replaying());
    EXPECT_EQ(runner->window().replayPurpose(), ReplayPurpose::topTen);
}

// A replay that is not the row's round is refused with one line; the game plays on.
TEST_F(WatchRoundTest, ABadReplayIsRefusedWithOneLineAndTheGamePlaysOn)
{
    int32_t score = 0;
    const std::string replay = playedReplay(score);
    std::string damaged = replay;
    damaged[damaged.size() / 2] ^= 0x01;
    struct Case {
        const char* name;
        FetchedReplay fetched;
    };
    const Case cases[] = {
        {"too large", {kRoundId, std::nullopt, "a replay too large"}},
        {"no answer (slow, endless)", {kRoundId, std::nullopt, "no answer"}},
        {"not a replay", {kRoundId, std::string("{\"oops\": 1}"), ""}},
        {"damaged", {kRoundId, damaged, ""}},
        {"another score than its row's", {kRoundId, replay, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScorePanelWithRow(std::string(c.name).rfind("another", 0) == 0 ? score + 10 : score);
        const std::string before = keptFiles();
        runner->execute(std::string("click ") + std::to_string(kFirstRowX) + " " + std::to_string(kFirstRowY));
        server.replays.push_back(c.fetched);
        runner->execute("wait 100");
        EXPECT_FALSE(runner->window().replaying());
        EXPECT_EQ(runner->window().sharedScoreNews(), "Kolo ze serveru nelze přehrát");
        if (&c == &cases[0])
            runner->execute("screenshot " + (home / "watch-refused.png").string()); // to look at
        EXPECT_NE(log.str().find("log score server: round not watched"), std::string::npos);
        EXPECT_EQ(log.str().find("error "), std::string::npos) << log.str();
        EXPECT_EQ(keptFiles(), before);
        runner->execute("click 180 265"); // the panel closes
        runner->execute("click 180 180"); // and a round starts as ever
        runner->execute("wait 500");
        EXPECT_TRUE(runner->window().roundRunning());
        runner->execute("move 560 458");
        runner->execute("click 562 460");
        ASSERT_EQ(runner->window().screenInFront(), ScreenId::menu);
    }
}

// Only the round asked for last plays; one that comes back late is dropped.
TEST_F(WatchRoundTest, AReplayOfAnotherRoundThanTheOneAskedForIsDropped)
{
    int32_t score = 0;
    const std::string replay = playedReplay(score);
    runner->window().watchSharedRound(kRoundId, score);
    server.replays.push_back({"ffffffffffffffffffffffffffffffff", replay, ""});
    runner->execute("wait 100");
    EXPECT_FALSE(runner->window().replaying());
    EXPECT_TRUE(runner->window().watchingSharedRound());
}

// The page's #round= link: the round plays, then its gifts are offered as a practice round,
// dealt from its seed, that asks for no ticket and is never sent.
TEST_F(WatchRoundTest, ALinksRoundPlaysThenItsGiftsArePracticeThatIsNotSent)
{
    int32_t score = 0;
    const std::string replay = playedReplay(score);
    runner->window().watchSharedRound(kRoundId, std::nullopt, true);
    server.replays.push_back({kRoundId, replay, ""});
    runner->execute("wait 100");
    ASSERT_TRUE(runner->window().replaying());
    for (int i = 0; i < 2000 && runner->window().replaying(); ++i)
        runner->execute("wait 100");
    EXPECT_EQ(runner->window().sharedScoreNews(), "START: tytéž dárky jako trénink (neodesílá se)");
    const int asked = server.ticketsAsked;
    server.tickets.push_back({"unused", 1});
    playShortRound();
    EXPECT_EQ(server.ticketsAsked, asked);
    ASSERT_TRUE(runner->window().lastRound());
    EXPECT_EQ(runner->window().lastRound()->seed, 4242u);
    runner->execute("key return");
    EXPECT_EQ(server.sent.size(), 1u) << "the practice round was sent";
    // The round after it is ranked again.
    playShortRound();
    EXPECT_EQ(server.ticketsAsked, asked + 1);
}

TEST_F(WatchRoundTest, AnAcceptedRoundIsSharedWithItsMarksAndItsWatchLink)
{
    runner->window().setShareBase("http://127.0.0.1:8080");
    int32_t score = 0;
    playedReplay(score);
    const Replay sent = readReplay(server.sent[0].replayFile);
    server.reports.push_back({SharedScoreNews::accepted, score, 4, kRoundId, sent.lives, ""});
    runner->execute("wait 100");
    EXPECT_EQ(runner->window().sharedScoreNews(), "Skóre odesláno: 4. místo · S = sdílet");
    ASSERT_TRUE(runner->window().canShare());
    runner->execute("key s");
    const std::string shared = log.str().substr(log.str().find("share "));
    EXPECT_EQ(shared.find("share Kobrlin! "), 0u) << shared;
    EXPECT_NE(shared.find("skóre " + decimal(score) + " · životy " + std::to_string(sent.lives)), std::string::npos)
        << shared;
    EXPECT_NE(shared.find("\U0001F7E9"), std::string::npos) << "no kick marks: " << shared;
    EXPECT_NE(shared.find("| http://127.0.0.1:8080/#round=" + std::string(kRoundId) + "\n"), std::string::npos)
        << shared;
    EXPECT_EQ(runner->window().sharedScoreNews(), "Odkaz na kolo zkopírován");
    // The next round takes the share away.
    runner->execute("click 180 180");
    EXPECT_FALSE(runner->window().canShare());
}

TEST_F(WatchRoundTest, NothingToShareWithoutTheServersIdOrALinkBase)
{
    int32_t score = 0;
    playedReplay(score);
    server.reports.push_back({SharedScoreNews::accepted, score, 4, "", -1, ""});
    runner->execute("wait 100");
    EXPECT_EQ(runner->window().sharedScoreNews(), "Skóre odesláno: 4. místo");
    EXPECT_FALSE(runner->window().canShare());
    runner->execute("key s");
    EXPECT_EQ(log.str().find("share "), std::string::npos);
}

} // namespace
} // namespace kobrlin
