// Replays of real rounds: the bot's round, recorded as it is played, verified headless and played
// again in another window ends the same; an input moved by a frame or a stall left out gives
// another round; watching pauses, stops and leaves the window as it was.
#include "app/ReplayCheck.h"
#include "base/GameError.h"
#include "tools/bot/Bot.h"
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

constexpr const char* kRecord = "-10\r\nSanta\r\n";

std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sound lines of a runner's log after `from` ms up to `to` ms, their times counted from `from`.
std::vector<std::string> soundsBetween(const std::string& log, int64_t from, int64_t to)
{
    std::vector<std::string> sounds;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const int64_t at = std::stoll(line);
        const size_t sound = line.find(" sound ");
        if (sound != std::string::npos && at > from && at <= to)
            sounds.push_back(std::to_string(at - from) + line.substr(sound));
    }
    return sounds;
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        const std::filesystem::path work =
            home / (std::string("replay-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        std::ofstream("data/data.dat", std::ios::binary) << kRecord;
    }
    void TearDown() override { std::filesystem::current_path(home); }

    // A round by the bot with this seed, and where it started in the player's log.
    Replay botRound(uint32_t seed, std::string* log = nullptr, int64_t* startMs = nullptr)
    {
        std::ostringstream out;
        scenario::Runner player(catalogue, text, nullptr, seed, out);
        player.execute("wait 1234");
        const int64_t start = player.now() / 1000;
        bot::Bot bot(player, "Eva");
        const bot::RoundReport report = bot.playRound();
        EXPECT_TRUE(report.ended) << report.problem;
        EXPECT_TRUE(player.window().lastRound().has_value());
        const Replay round = player.window().lastRound().value_or(Replay{});
        EXPECT_EQ(round.score, report.score);
        if (log)
            *log = out.str();
        if (startMs)
            *startMs = start;
        return round;
    }

    // Plays `replay` in a fresh window (another seed) to its end; the state at the end.
    GameState watch(const Replay& replay, std::string* log = nullptr, int64_t* startMs = nullptr)
    {
        std::ostringstream out;
        scenario::Runner viewer(catalogue, text, nullptr, 424242, out);
        viewer.execute("wait 777");
        viewer.window().playReplay(replay, ReplayPurpose::viewer);
        EXPECT_TRUE(viewer.window().replaying());
        const int64_t start = viewer.now() / 1000;
        // Close to the end in long steps, then by the millisecond, to stand where the player's
        // round ended.
        while (viewer.window().replaying() && !viewer.window().replayEndedAt())
            viewer.execute(viewer.state().timeLeft > 1 && viewer.state().lives > 1 ? "wait 50" : "wait 1");
        const GameState end = viewer.state();
        if (log)
            *log = out.str();
        if (startMs)
            *startMs = start;
        return end;
    }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
};

TEST_F(ReplayTest, BotRoundVerifiesAndPlaysAgainToTheSameEndAndSounds)
{
    std::string playerLog, viewerLog;
    int64_t playerStart = 0, viewerStart = 0;
    const Replay round = botRound(11, &playerLog, &playerStart);
    ASSERT_GT(round.score, 500);
    const ReplayResult checked = ReplayChecker().verifyFile(writeReplay(round));
    EXPECT_EQ(checked.score, round.score);
    EXPECT_EQ(checked.lives, round.lives);

    const GameState end = watch(round, &viewerLog, &viewerStart);
    EXPECT_EQ(end.score, round.score);
    EXPECT_EQ(end.lives, round.lives);
    const int64_t lengthMs = round.endAt / 1000;
    // The click on START is the player's, before the round; everything after it is the round's.
    const std::vector<std::string> heard = soundsBetween(playerLog, playerStart, playerStart + lengthMs);
    EXPECT_GT(heard.size(), 20u);
    EXPECT_EQ(soundsBetween(viewerLog, viewerStart, viewerStart + lengthMs), heard);
}

TEST_F(ReplayTest, WatchedRoundEndsWithThePlayersStateLine)
{
    std::ostringstream out;
    scenario::Runner player(catalogue, text, nullptr, 3, out);
    player.execute("click 180 180");
    const char* keys[] = {"right", "right", "left", "right", "left", "left", "right", "right"};
    for (int i = 0; !player.window().lastRound() && i < 200000; ++i) {
        if (i % 97 == 0)
            player.execute(std::string("key ") + keys[i / 97 % 8]);
        player.execute("wait 1");
    }
    ASSERT_TRUE(player.window().lastRound());
    GameState atEnd = player.state();
    GameState watched = watch(*player.window().lastRound());
    // The record is read for the dialog, which a replay never opens.
    watched.bestScore = atEnd.bestScore;
    EXPECT_EQ(watched, atEnd);
}

TEST_F(ReplayTest, AnInputMovedByAFrameGivesAnotherRound)
{
    // Santa turns to the up-kick at the last moment before the first gift reaches him, and
    // stands there for the rest of the round.
    std::ostringstream out;
    scenario::Runner player(catalogue, text, nullptr, 5, out);
    for (const char* line : {"click 180 180", "until giftY >= 191", "key right", "key right", "key right", "key right",
                             "until timeLeft < 0 200000", "wait 100"})
        player.execute(line);
    ASSERT_TRUE(player.window().lastRound());
    const Replay round = *player.window().lastRound();
    const ReplayChecker checker;
    EXPECT_EQ(checker.verify(round).score, round.score);
    Replay late = round;
    late.inputs.back().at += 16667; // the last turn a frame later: the first gift is missed
    try {
        checker.verify(late);
        ADD_FAILURE() << "the moved input changed nothing";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("the replay says"), std::string::npos) << e.what();
    }
}

TEST_F(ReplayTest, ARoundThatDoesNotStartAsARoundStartsIsRefused)
{
    const Replay round = botRound(13);
    struct Case {
        const char* what;
        void (*forge)(Replay&);
    };
    const Case cases[] = {
        {"points on the board", [](Replay& r) { r.start.score = 50000; }},
        {"a fourth life", [](Replay& r) { r.start.lives = 4; }},
        {"the clock stopped", [](Replay& r) { r.timers[static_cast<size_t>(TimerId::roundClock)].frozen = true; }},
        {"the clock far off", [](Replay& r) { r.timers[static_cast<size_t>(TimerId::roundClock)].due = 90000000; }},
    };
    for (const Case& c : cases) {
        Replay forged = round;
        c.forge(forged);
        EXPECT_THROW(ReplayChecker().verify(forged), GameError) << c.what;
    }
}

TEST_F(ReplayTest, AStallDropsTheSameTicksWhenPlayedAgain)
{
    std::ostringstream out;
    scenario::Runner runner(catalogue, text, nullptr, 9, out);
    GameWindow& window = runner.window();
    runner.execute("click 180 180");
    for (int i = 0; i < 4; ++i)
        window.keyDown(vk::right); // the up-kick, which keeps the round going to its clock's end
    Micros now = runner.now();
    // The loop's own pace with a long stall in the middle: ticks are dropped there.
    for (int frame = 0; !window.lastRound() && frame < 20000; ++frame) {
        now += frame == 300 ? 2000000 : 16667;
        window.advanceTo(now);
    }
    ASSERT_TRUE(window.lastRound());
    const Replay round = *window.lastRound();
    const auto isJump = [](const ReplayInput& in) { return in.kind == ReplayInputKind::jump; };
    ASSERT_EQ(std::count_if(round.inputs.begin(), round.inputs.end(), isJump), 1);
    EXPECT_EQ(ReplayChecker().verify(round).score, round.score);
    Replay smooth = round;
    std::erase_if(smooth.inputs, isJump);
    EXPECT_THROW(ReplayChecker().verify(smooth), GameError);
}

TEST_F(ReplayTest, WatcherPausesResumesAndAnyOtherKeyLeavesTheMenuAsItWas)
{
    const Replay round = botRound(21);
    const std::string record = fileBytes("data/data.dat");
    std::ostringstream out;
    scenario::Runner viewer(catalogue, text, nullptr, 8, out);
    viewer.execute("click 190 265"); // the high-score panel
    ASSERT_EQ(viewer.window().screenInFront(), ScreenId::recordPanel);
    const GameState before = viewer.state();
    viewer.window().playReplay(round, ReplayPurpose::viewer);
    ASSERT_EQ(viewer.window().screenInFront(), ScreenId::round);
    viewer.execute("wait 20000");
    viewer.execute("key p");
    EXPECT_TRUE(viewer.window().paused());
    const GameState held = viewer.state();
    viewer.execute("wait 60000");
    EXPECT_EQ(viewer.state(), held);
    viewer.execute("key p");
    EXPECT_FALSE(viewer.window().paused());
    while (!viewer.window().replayEndedAt())
        viewer.execute("wait 100");
    EXPECT_EQ(viewer.state().score, round.score);             // the hold changed nothing of the round
    viewer.window().playReplay(round, ReplayPurpose::viewer); // already playing: nothing
    viewer.execute("wait 1000");
    viewer.execute("key left"); // any other key: back where the replay was started
    EXPECT_FALSE(viewer.window().replaying());
    EXPECT_EQ(viewer.window().screenInFront(), ScreenId::recordPanel);
    EXPECT_EQ(viewer.state(), before);
    EXPECT_EQ(fileBytes("data/data.dat"), record);
    EXPECT_FALSE(viewer.window().lastRound()) << "a watched round is no round of the player's";
}

TEST_F(ReplayTest, EndedReplayGoesBackToTheMenuAfterItsLastFrameAndDemoEndsOnAClick)
{
    const Replay round = botRound(2);
    const std::string record = fileBytes("data/data.dat");
    std::ostringstream out;
    scenario::Runner viewer(catalogue, text, nullptr, 8, out);
    viewer.window().playReplay(round, ReplayPurpose::demo);
    while (!viewer.window().replayEndedAt())
        viewer.execute("wait 100");
    EXPECT_EQ(viewer.window().screenInFront(), ScreenId::round);
    viewer.execute("wait 2100");
    EXPECT_FALSE(viewer.window().replaying());
    EXPECT_EQ(viewer.window().screenInFront(), ScreenId::menu);
    EXPECT_FALSE(viewer.window().controls().isShown(ui::ControlId::gameOverDialog));

    viewer.window().playReplay(round, ReplayPurpose::demo);
    viewer.execute("wait 3000");
    viewer.execute("key p"); // in a demo the pause key too ends it
    EXPECT_FALSE(viewer.window().replaying());
    viewer.window().playReplay(round, ReplayPurpose::demo);
    viewer.execute("click 5 5");
    EXPECT_FALSE(viewer.window().replaying());
    EXPECT_EQ(viewer.window().screenInFront(), ScreenId::menu);
    EXPECT_EQ(fileBytes("data/data.dat"), record);
}

} // namespace
} // namespace kobrlin
