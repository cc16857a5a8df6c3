// The rounds the game keeps, driven in-process on the virtual clock: the last and best round
// and the top ten filled by played rounds, the high-score panel's rows and the replay Enter
// plays from one, and the menu's demo (its start after 30 s idle, the way back, nothing written).
#include "tools/scenario/Scenario.h"

#include "app/ReplayCheck.h"
#include "app/TopTen.h"
#include "base/VirtualKeys.h"
#include "ui/PauseSign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kobrlin {
namespace {

namespace fs = std::filesystem;
using ui::ControlId;

// Binary mode keeps the \r\n line ends, so a result can be compared byte for byte with what the
// game wrote. A file that cannot be opened gives an empty string rather than an error.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test runs in a working folder named after it, because the game's files are reached by
// relative paths under data/. SetUp moves there and writes a record file before it builds the
// runner; a test then drives the window with script lines through run() or calls it directly, and
// checks both the window and the files left in data/.
class RoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        // A parameterised test's name contains a slash, as in
        // "AnyInputReturnsToTheMenuExactlyAsItWas/Key", so its folder is nested;
        // create_directories makes the parent too.
        const fs::path work =
            home / (std::string("rounds-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Rounds kept by an earlier run would add rows to the top ten and could be chosen for the
        // demo.
        fs::remove_all(work);
        fs::create_directories(work / "data");
        fs::current_path(work);
        // The record file holds the score on one line and the name on the next. Tests that need a
        // round to miss the record overwrite it with a high score.
        std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
        runner = std::make_unique<scenario::Runner>(catalogue, text, nullptr, 5, log);
    }
    void TearDown() override
    {
        // The window goes while its own folder is still the working one; only then does the path
        // change back.
        runner.reset();
        fs::current_path(home);
    }
    GameWindow& window() { return runner->window(); }
    void run(const std::string& lines)
    {
        std::istringstream script(lines);
        runner->run(script);
    }
    // A round from the menu: Santa kicks to the left house for `kickMs`, then faces the front
    // and misses three gifts; the dialog is left with Enter (after typing `name` for a record).
    int32_t playRound(int kickMs, const std::string& name = {})
    {
        // The two turns left and the two turns right cancel out, so with kickMs 0 Santa is back at
        // the front at once and the round scores less than one that kicked for 20000 ms. The last
        // wait gives the dialog time to appear once the lives are gone.
        run("click 150 180\nkey left\nkey left\nwait " + std::to_string(kickMs) +
            "\nkey right\nkey right\nuntil lives == 0 130000\nwait 300\n");
        EXPECT_TRUE(window().controls().isShown(ControlId::gameOverDialog));
        // Taken while the dialog is still up, before Enter leaves the round.
        const int32_t score = window().state().score;
        // An empty name leaves the box untouched, so the round goes under whatever name the game
        // itself supplies. Otherwise one Back comes before the typing, and the name saved is
        // exactly the one given.
        if (!name.empty()) {
            window().keyDown(vk::back);
            window().textInput(name);
        }
        window().keyDown(vk::enter);
        EXPECT_EQ(window().screenInFront(), ScreenId::menu);
        return score;
    }
    // The menu has to be in front, since the click is aimed at its button by position.
    void openHighScorePanel() { run("move 180 258\nwait 150\nmove 182 260\nwait 150\nclick 182 260\nwait 300\n"); }
    // Gives the visible rows from the top place down, each as place, name, score and date
    // separated by tabs. Hidden rows are left out, so the size is the number of rounds on show.
    std::vector<std::string> shownRows()
    {
        std::vector<std::string> rows;
        for (ControlId row : ui::kTopTenRows)
            if (window().controls().isShown(row))
                rows.push_back(window().controls()[row].text);
        return rows;
    }
    // Plays until the replay stops, at most `limitMs`; the score the replay's round ended with.
    std::optional<int32_t> playReplayOut(int limitMs = 200000)
    {
        // Stays empty if the replay is stopped early or does not end within the limit, so
        // comparing the result with a score fails in those cases too.
        std::optional<int32_t> ended;
        for (int ms = 0; ms < limitMs && window().replaying() && !ended; ms += 100) {
            run("wait 100\n");
            // A replay that has ended stays on screen for a while. Its score must be read in that
            // time, because the menu's own state comes back when it stops.
            if (window().replayEndedAt())
                ended = window().state().score;
        }
        // To the moment it stops, so that the menu's own timers have not moved on since.
        for (int ms = 0; ms < 10000 && window().replaying(); ++ms)
            run("wait 1\n");
        return ended;
    }
    // What the player sees of the menu: every control's visibility and text, and the round
    // variables under it.
    std::string menuAsItIs()
    {
        // Everything goes into one string, so two moments compare with a single EXPECT_EQ and a
        // failure prints the control or field that differs.
        std::ostringstream out;
        const ui::ControlTree& c = window().controls();
        for (size_t i = 0; i < c.size(); ++i)
            out << c.at(static_cast<int>(i)).name << '=' << c.isShown(static_cast<int>(i)) << ':'
                << c.at(static_cast<int>(i)).text << '\n';
        forEachField(window().state(),
                     [&](std::string_view name, const auto& value) { out << name << '=' << value << ' '; });
        out << "front=" << static_cast<int>(window().screenInFront()) << " highlight=" << window().highlighted();
        return out.str();
    }
    static std::string today() { return localDate(); }
    // The panel's rows show this shorter form, while the table file keeps the full date of
    // today().
    static std::string shortToday() { return topTenDate(localDate()); }
    // Comparing two of these maps shows a file added, removed or written again, even when the new
    // bytes equal the old ones.
    static std::map<std::string, fs::file_time_type> folderStamps()
    {
        std::map<std::string, fs::file_time_type> out;
        for (const fs::directory_entry& e : fs::directory_iterator("data"))
            out[e.path().filename().string()] = e.last_write_time();
        return out;
    }

    fs::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    // A pointer, so that building the runner can wait until SetUp has changed folder and written
    // the record.
    std::unique_ptr<scenario::Runner> runner;
};

TEST_F(RoundsTest, PlayedRoundsFillTheLastTheBestAndTheTopTenWithTheirNames)
{
    const int32_t record = playRound(20000, "Rudolf");
    ASSERT_TRUE(window().lastRound());
    EXPECT_EQ(readFile("data/last-round.replay"), writeReplay(*window().lastRound()));
    const int32_t lower = playRound(0); // below the record: the last name typed
    // The checks below rest on this order: a higher second round would replace the best one and
    // take the first row.
    ASSERT_LT(lower, record);
    EXPECT_EQ(readFile("data/last-round.replay"), writeReplay(*window().lastRound()));
    EXPECT_EQ(readReplay(readFile("data/best-round.replay")).score, record);
    EXPECT_EQ(readFile("data/data.dat"), std::to_string(record) + "\r\nRudolf\r\n"); // its rules as ever
    EXPECT_EQ(window().lastName(), "Rudolf");

    openHighScorePanel();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"1.\tRudolf\t" + std::to_string(record) + '\t' + shortToday(),
                                                     "2.\tRudolf\t" + std::to_string(lower) + '\t' + shortToday()}));
    EXPECT_EQ(window().controls()[ControlId::recordScore].text, std::to_string(record));
    EXPECT_EQ(window().controls()[ControlId::recordName].text, "Rudolf");
    const TopTen table = TopTen::read(readFile("data/top-ten.dat"));
    // Stops here if a round is missing, before the rows are indexed.
    ASSERT_EQ(table.rounds().size(), 2u);
    EXPECT_EQ(table.rounds()[0].date, today());
    // The table carries a whole replay for each round, so a row can still be played after the
    // last-round file has been overwritten.
    EXPECT_EQ(readReplay(table.rounds()[1].replay).score, lower);
}

TEST_F(RoundsTest, FirstRoundOutsideTheRecordTakesTheDefaultName)
{
    // Written after the runner was built, which is soon enough because the record is read for the
    // dialog at the round's end.
    std::ofstream("data/data.dat", std::ios::binary) << "99999\r\nSanta\r\n";
    playRound(0);
    openHighScorePanel();
    ASSERT_EQ(shownRows().size(), 1u);
    EXPECT_TRUE(shownRows()[0].starts_with("1.\tjmeno\t")) << shownRows()[0];
}

TEST_F(RoundsTest, TheGreyedNameBoxShowsTheNameTheRoundIsKeptUnder)
{
    // A name typed in an earlier run (the settings give it back), and a round that is no record.
    std::ofstream("data/data.dat", std::ios::binary) << "99999\r\nSanta\r\n";
    // Stands in for the settings, as no name is typed in this test.
    window().setLastName("Rudolf");
    run("click 150 180\nuntil lives == 0 130000\nwait 300\n");
    ASSERT_TRUE(window().controls().isShown(ControlId::gameOverDialog));
    EXPECT_FALSE(window().controls()[ControlId::nameBox].enabled);
    EXPECT_EQ(window().controls()[ControlId::nameBox].text, "Rudolf");
    window().keyDown(vk::enter);
    openHighScorePanel();
    ASSERT_EQ(shownRows().size(), 1u);
    EXPECT_TRUE(shownRows()[0].starts_with("1.\tRudolf\t")) << shownRows()[0];
}

TEST_F(RoundsTest, AWatchedRoundHasItsSignsCornerBlendedOverThePlayfield)
{
    playRound(20000, "Rudolf");
    openHighScorePanel();
    // With one round kept, the first Up lands on the panel's OK and the second on the only row,
    // which Return then plays.
    run("key up\nkey up\nkey return\n");
    ASSERT_EQ(window().replayPurpose(), ReplayPurpose::topTen);
    // The sign's corner is blended over the playfield in every frame of the replay.
    const ui::ScreenRect corner = ui::demoSignRect(window().controls().screenRect(ControlId::playfield));
    run("wait 2000\n");
    EXPECT_EQ(window().takeFrame().plan.overPart, corner);
    run("key escape\n");
    ASSERT_FALSE(window().replaying());
}

TEST_F(RoundsTest, TheKeysHighlightARowAndEnterPlaysItsRoundBackToThePanel)
{
    const int32_t best = playRound(20000, "Rudolf");
    playRound(0);
    openHighScorePanel();
    // From no highlight Up goes to the last stop, the panel's OK, then up the rows.
    run("key up\nkey up\nkey up\n");
    EXPECT_EQ(window().highlighted(), ui::indexOf(ControlId::topTenRow1));
    EXPECT_FALSE(window().controls().isShown(ControlId::recordOkLit));
    // Taken with row 1 highlighted, so the comparison after the replay also proves that the
    // highlight comes back.
    const std::string before = menuAsItIs();
    run("key return\n");
    ASSERT_TRUE(window().replaying());
    EXPECT_EQ(window().replayPurpose(), ReplayPurpose::topTen);
    EXPECT_TRUE(window().onGameScreen());
    // Watching a kept round must not count as playing one: neither the table nor the last round
    // may change.
    const std::string filesBefore = readFile("data/top-ten.dat") + readFile("data/last-round.replay");
    EXPECT_EQ(playReplayOut(), best);
    EXPECT_FALSE(window().replaying());
    EXPECT_EQ(window().screenInFront(), ScreenId::recordPanel);
    EXPECT_EQ(menuAsItIs(), before);
    EXPECT_EQ(readFile("data/top-ten.dat") + readFile("data/last-round.replay"), filesBefore);
}

TEST_F(RoundsTest, ARowClickedPlaysItsRoundToo)
{
    playRound(0);
    openHighScorePanel();
    const ui::ScreenRect row = window().controls().screenRect(ControlId::topTenRow1);
    // The offset puts the click inside the row, wherever the panel places it.
    run("click " + std::to_string(row.x + 30) + ' ' + std::to_string(row.y + 5) + '\n');
    EXPECT_EQ(window().replayPurpose(), ReplayPurpose::topTen);
}

TEST_F(RoundsTest, AReplayStoppedInItsRecordedPauseLeavesTheNextRoundRunning)
{
    std::ofstream("data/data.dat", std::ios::binary) << "0\r\njmeno\r\n";
    // The pause is recorded from about 2 s to 7 s into the round. The replay below is left after 3
    // s, in the middle of it.
    run("click 180 180\nwait 2000\nkey p\nwait 5000\nkey p\nuntil lives < 1 30000\nkey return\n");
    ASSERT_TRUE(window().lastRound());
    openHighScorePanel();
    const ui::ScreenRect row = window().controls().screenRect(ControlId::topTenRow1);
    run("click " + std::to_string(row.x + 30) + ' ' + std::to_string(row.y + 5) + "\nwait 3000\nkey left\n");
    ASSERT_FALSE(window().replaying());
    run("click 180 180\nwait 1000\n");
    // This check and the one on timeLeft need running timers; a hold left over from the replay
    // would stop both the gift and the clock.
    EXPECT_GT(window().state().giftY, -40) << "the first gift falls a second into the round";
    run("wait 2000\n");
    EXPECT_LT(window().state().timeLeft, 120);
}

TEST_F(RoundsTest, AnEmptyTextInputLeavesAReplayTheGameReads)
{
    run("click 180 180\nwait 500\n");
    // An empty input must not be recorded at all, and the saved file must still be readable.
    window().textInput("");
    run("until lives == 0 130000\nwait 300\n");
    ASSERT_TRUE(window().lastRound());
    for (const ReplayInput& input : window().lastRound()->inputs)
        EXPECT_NE(input.kind, ReplayInputKind::text);
    EXPECT_NO_THROW(readReplay(readFile("data/last-round.replay")));
}

TEST_F(RoundsTest, TheDemoStartsAfterExactlyThirtySecondsIdleOnTheMenu)
{
    // The pointer move is the last input, so the 10 s waited before it must not count.
    run("demo\nwait 10000\nmove 300 300\n");
    const Micros input = runner->now();
    // The constant is in microseconds and the script waits in milliseconds: 30 s gives 30000, less
    // one is 29999, the last moment without a demo.
    run("wait " + std::to_string(kDemoIdleUs / 1000 - 1) + '\n');
    EXPECT_FALSE(window().replaying()) << "at " << runner->now() - input;
    run("wait 1\n");
    EXPECT_EQ(window().replayPurpose(), ReplayPurpose::demo);
    EXPECT_TRUE(window().onGameScreen());
}

TEST_F(RoundsTest, AfterLongIdleTheDemoWaitsItsHalfMinuteFromWhenItIsEnabled)
{
    // The 100 s before the demo is enabled are far beyond the limit, yet must not start it at
    // once.
    run("wait 100000\ndemo\nwait 29999\n");
    EXPECT_FALSE(window().replaying());
    run("wait 1\n");
    EXPECT_EQ(window().replayPurpose(), ReplayPurpose::demo);
}

TEST_F(RoundsTest, NoDemoInTheBackgroundAndItsHalfMinuteCountsFromTheReturn)
{
    run("demo\ndeactivate\nwait 60000\n");
    EXPECT_FALSE(window().replaying());
    run("activate\nwait 29999\n");
    EXPECT_FALSE(window().replaying());
    run("wait 1\n");
    EXPECT_EQ(window().replayPurpose(), ReplayPurpose::demo);
}

TEST_F(RoundsTest, NoDemoWhileARoundOrItsDialogIsUp)
{
    // The 40 s with the dialog up exceed the idle limit, so only the dialog can be holding the
    // demo back.
    run("demo\nclick 150 180\nuntil lives == 0 60000\nwait 40000\n");
    EXPECT_FALSE(window().replaying());
    EXPECT_TRUE(window().controls().isShown(ControlId::gameOverDialog));
}

struct DemoInput {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* what;
    std::function<void(GameWindow&)> give;
};

class DemoInputs : public RoundsTest, public ::testing::WithParamInterface<DemoInput> {};

TEST_P(DemoInputs, AnyInputReturnsToTheMenuExactlyAsItWas)
{
    // The help panel open on its keys card, the keys' highlight on its page button.
    run("demo\nmove 180 218\nwait 150\nmove 182 220\nwait 150\nclick 182 220\nwait 300\nclick 400 386\nkey up\n");
    // One millisecond short of the demo, so the snapshot is as close as possible to the state the
    // replay covers.
    run("wait 29999\n");
    const std::string before = menuAsItIs(); // the menu's clock runs on while idle
    run("wait 1\nwait 5000\n");
    ASSERT_EQ(window().replayPurpose(), ReplayPurpose::demo);
    GetParam().give(window());
    EXPECT_FALSE(window().replaying());
    EXPECT_EQ(window().screenInFront(), ScreenId::helpPanel);
    EXPECT_EQ(menuAsItIs(), before);
    // An idle count carried over from before the demo would start it again within this wait.
    run("wait 29000\n");
    EXPECT_FALSE(window().replaying()); // the input starts the wait again
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoInputs,
                         ::testing::Values(DemoInput{"Key", [](GameWindow& w) { w.keyDown(vk::left); }},
                                           DemoInput{"PauseKey", [](GameWindow& w) { w.keyDown(vk::p); }},
                                           DemoInput{"Click",
                                                     [](GameWindow& w) {
                                                         // Press and release both reach the window, and
                                                         // neither may act on the menu that comes back.
                                                         w.mouseDown(10, 10);
                                                         w.mouseUp(10, 10);
                                                     }},
                                           DemoInput{"PadButton", [](GameWindow& w) { w.padKey(vk::enter); }},
                                           DemoInput{"ShiftAlone", [](GameWindow& w) { w.keyDown(vk::shift); }},
                                           DemoInput{"AltAlone", [](GameWindow& w) { w.keyDown(vk::alt); }}),
                         [](const ::testing::TestParamInfo<DemoInput>& info) { return info.param.what; });

TEST_F(RoundsTest, TheDemoPlaysTheBotsRoundToItsEndAndWritesNothing)
{
    const auto stamps = folderStamps();
    const std::string record = readFile("data/data.dat");
    run("demo\nwait 30000\n");
    ASSERT_EQ(window().replayPurpose(), ReplayPurpose::demo);
    // The folder holds no best round here, so the catalogue's replay is the one played.
    EXPECT_EQ(playReplayOut(), readReplay(catalogue.demoReplay()).score);
    EXPECT_EQ(window().screenInFront(), ScreenId::menu);
    EXPECT_FALSE(window().controls().isShown(ControlId::gameOverDialog));
    EXPECT_EQ(folderStamps(), stamps);
    EXPECT_EQ(readFile("data/data.dat"), record);
    run("wait 30000\n");
    EXPECT_EQ(window().replayPurpose(), ReplayPurpose::demo); // and again after the next half minute
}

TEST_F(RoundsTest, TheDemoPlaysTheBestRoundWhenOneIsKept)
{
    const int32_t best = playRound(20000, "Rudolf");
    // With equal scores the test could not tell which of the two rounds was played.
    ASSERT_NE(best, readReplay(catalogue.demoReplay()).score);
    // Taken after the round, since playing it writes files of its own.
    const auto stamps = folderStamps();
    run("demo\nwait 30000\n");
    ASSERT_EQ(window().replayPurpose(), ReplayPurpose::demo);
    EXPECT_EQ(playReplayOut(), best);
    EXPECT_EQ(folderStamps(), stamps);
}

TEST(DemoReplay, TheShippedBotRoundStillPlaysToItsRecordedScore)
{
    const Catalogue catalogue;
    const Replay demo = readReplay(catalogue.demoReplay());
    // The checker plays the round without a window and throws if the result differs from what the
    // replay states, so a change to the game's rules or timing shows up here.
    const ReplayResult result = ReplayChecker().verify(demo);
    EXPECT_EQ(result.score, demo.score);
    EXPECT_GT(demo.score, 0);
}

} // namespace
} // namespace kobrlin
