// The screen in front, as the window object keeps it, through a player's way round the game;
// and the stack's own rules.
#include "app/ScreenSet.h"
#include "base/GameError.h"
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

// Plays the game by scripted commands and checks after each which screen the window reports in
// front, then tests the screen stack and the screen set without a window. The scripted tests share
// one pattern: the runner executes a command, and the window it owns is asked for its state. The
// fixture gives each test its own working directory with a small data file and returns to the
// starting directory afterwards. The stack and set tests use a stub context instead, so that they
// exercise only the bookkeeping of screens.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        // The running test's name is part of the path, so two tests never share files.
        const std::filesystem::path work =
            home / (std::string("screens-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run would otherwise carry over into this one.
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::filesystem::current_path(work);
        // Binary mode keeps the \r\n pairs as written on every platform. The unnamed stream closes
        // at the end of the statement, so the file is complete before a test starts.
        std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
    }
    // The next SetUp takes the current directory as its home; without this step the work
    // directories would nest inside each other.
    void TearDown() override { std::filesystem::current_path(home); }

    ScreenId front() const { return runner.window().screenInFront(); }

    std::filesystem::path home;
    Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    // Declared last because members are initialised in order and its constructor is handed the
    // catalogue, the rasterizer and the log.
    scenario::Runner runner{catalogue, text, nullptr, 1, log};
};

TEST_F(ScreensTest, FollowsThePlayerFromMenuThroughRoundPauseAndDialogBack)
{
    struct Step {
        const char* command;
        ScreenId front;
        // Checked apart from the front screen, since pause and gameOver stand in front while the
        // game screen is still the one showing.
        bool onGameScreen;
    };
    // One runner plays all the steps in order, so each starts from what the last one left. The
    // same click on 190 305 gives linksPanel the first time and menu the second; a step put in or
    // taken out can change every result after it.
    const Step steps[] = {
        {"wait 10", ScreenId::menu, false},
        {"click 190 225", ScreenId::helpPanel, false},   // HELP
        {"click 190 265", ScreenId::recordPanel, false}, // SCORE: one panel at a time
        {"key escape", ScreenId::menu, false},           // closes the panel
        {"click 190 305", ScreenId::linksPanel, false},  // LINKS
        {"click 190 305", ScreenId::menu, false},        // and its button again closes it
        {"click 150 180", ScreenId::round, true},        // START
        {"key p", ScreenId::pause, true},
        {"key m", ScreenId::pause, true}, // the music switch leaves the pause on
        {"key pause", ScreenId::round, true},
        {"key escape", ScreenId::pause, true},
        {"key escape", ScreenId::menu, false}, // a second Escape: back to the menu
        {"click 150 180", ScreenId::round, true},
        {"until lives == 0 15000", ScreenId::gameOver, true},
        {"click 570 460", ScreenId::menu, false}, // the in-game menu button: dialog under the menu
        {"click 150 180", ScreenId::round, true},
        {"until lives == 0 15000", ScreenId::gameOver, true},
        {"key escape", ScreenId::menu, false},
    };
    for (const Step& step : steps) {
        // A failed EXPECT does not stop the loop, so one wrong screen can make later steps fail
        // too; the first failure reported is the one to follow.
        SCOPED_TRACE(step.command);
        runner.execute(step.command);
        EXPECT_EQ(front(), step.front);
        EXPECT_EQ(runner.window().onGameScreen(), step.onGameScreen);
    }
}

TEST_F(ScreensTest, KeysGoToTheScreenInFrontOnly)
{
    runner.execute("click 150 180");
    runner.execute("key p");
    // Read once the pause is on, so only the key that follows could change it.
    const int32_t pose = runner.window().state().pose;
    runner.execute("key left"); // Santa stands still with the paused round
    EXPECT_EQ(runner.window().state().pose, pose);
    // The second P resumes the round. The same left key must now change the pose, which proves
    // that the check above did not pass merely because the key does nothing.
    runner.execute("key p");
    runner.execute("key left");
    EXPECT_NE(runner.window().state().pose, pose);
}

// A context no test screen asks anything of.
class NoContext final : public ScreenContext {
public:
    // Members that return a reference have no empty value to give, so they throw, and a screen
    // that asks for one fails its test with a message naming what it wanted.
    RoundEngine& round() override { throw GameError("no round"); }
    Services& services() override { throw GameError("no services"); }
    KeyNavigation& keys() override { throw GameError("no keys"); }
    NameBox& nameBox() override { throw GameError("no name box"); }
    HighScores& highScores() override { throw GameError("no high scores"); }
    MusicSwitch& music() override { throw GameError("no music"); }
    RoundArchive& archive() override { throw GameError("no archive"); }
    ui::ControlTree& controlTree() override { throw GameError("no controls"); }
    void showError(const std::string&) override {}
    void playSound(SoundId) override {}
    // The function passed in is dropped, not run.
    void guarded(const std::function<void()>&) override {}
    void runAction(ui::Action) override {}
    void togglePause() override {}
    void toggleMusicSwitch() override {}
    void leaveRound() override {}
    void menuKey(int) override {}
    void togglePanel(MenuPanel) override {}
    void closePanel(MenuPanel) override {}
    void showHighScores() override {}
    void showHelpPage(bool) override {}
    SettingsPanel& settingsCard() override { throw GameError("no settings card"); }
    void playerSettingsChanged() override {}
    void playTopTenRound(size_t) override {}
    void startDailyRound() override {}
    void nextBoardPage() override {}
    void whenFilesIn(std::function<void()>) override {}
    void closeDialogToMenu() override {}
    void recordNamed(const std::string&) override {}
};

class TestScreen final : public Screen {
public:
    // The id is whatever the test chooses, so a stack can be filled without building real screens.
    TestScreen(ScreenContext& context, ScreenId id) : Screen(context), id_(id) {}
    ScreenId id() const override { return id_; }
    void key(int) override {}

private:
    ScreenId id_;
};

TEST_F(ScreensTest, StackKeepsItsBottomAndEachScreenOnce)
{
    // Declared before the screens, and they before the stack, so that each outlives what was built
    // on it.
    NoContext window;
    TestScreen menu(window, ScreenId::menu), panel(window, ScreenId::helpPanel), round(window, ScreenId::round),
        pause(window, ScreenId::pause);
    ScreenStack stack(menu);
    stack.push(panel);
    // Pushing the same screen twice must leave one entry: with two, closing a single one would
    // still show helpPanel on top instead of menu.
    stack.push(panel);
    EXPECT_EQ(stack.topId(), ScreenId::helpPanel);
    stack.close(ScreenId::helpPanel);
    EXPECT_EQ(stack.topId(), ScreenId::menu);
    stack.close(ScreenId::menu); // never the bottom
    EXPECT_EQ(stack.topId(), ScreenId::menu);
    // The reset replaces the bottom as well: round takes the place of menu, and pause then goes
    // above it.
    stack.reset(round);
    stack.push(pause);
    EXPECT_EQ(stack.bottomId(), ScreenId::round);
    EXPECT_TRUE(stack.has(ScreenId::pause));
    // Names the bottom while another screen lies over it; pause must stay in front.
    stack.close(ScreenId::round);
    EXPECT_EQ(stack.topId(), ScreenId::pause);
}

TEST_F(ScreensTest, ScreenSetHasEveryScreenAndOneOwnerForEachButton)
{
    NoContext window;
    ScreenSet screens(window);
    // Relies on the ScreenId values running from 0 to kScreenCount - 1 without gaps.
    for (size_t i = 0; i < kScreenCount; ++i)
        EXPECT_EQ(screens[static_cast<ScreenId>(i)].id(), static_cast<ScreenId>(i));
    EXPECT_EQ(screens.owner(ui::Action::none), nullptr);
    // One button for each of six screens, looked up from action to owner; the loop at the end goes
    // the other way, from every screen's own list.
    const struct {
        ui::Action action;
        ScreenId owner;
    } cases[] = {
        {ui::Action::start, ScreenId::menu},
        {ui::Action::helpOk, ScreenId::helpPanel},
        {ui::Action::highScoreOk, ScreenId::recordPanel},
        {ui::Action::linksOk, ScreenId::linksPanel},
        {ui::Action::fast, ScreenId::round},
        {ui::Action::noSave, ScreenId::gameOver},
    };
    for (const auto& c : cases) {
        Screen* owner = screens.owner(c.action);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(owner, nullptr) << static_cast<int>(c.action);
        EXPECT_EQ(owner->id(), c.owner) << static_cast<int>(c.action);
    }
    // A button belongs to one screen: the table's order never has to choose.
    for (size_t i = 0; i < kScreenCount; ++i)
        for (ui::Action action : screens[static_cast<ScreenId>(i)].actions())
            EXPECT_EQ(screens.owner(action), &screens[static_cast<ScreenId>(i)]) << static_cast<int>(action);
}

} // namespace
} // namespace kobrlin
