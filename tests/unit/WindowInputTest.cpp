/*
 * Drives the window's input handling with real controls, round engine and replay, while the
 * fixture plays the window around them. Mouse and key calls go into the input, which reports back
 * through the host methods; these note what arrived in lists that the tests compare. The fixture
 * is also the replay's stage, so inputs a replay delivers return to the same input object by
 * replayed(). The tests thus tell apart what is recorded, what is acted on and what a playing
 * replay holds back.
 */
#include "app/WindowInput.h"

#include "app/HoverTwins.h"
#include "app/KeyNavigation.h"
#include "app/MenuPanels.h"
#include "app/NameBox.h"
#include "app/WindowReplay.h"
#include "base/VirtualKeys.h"
#include "tests/unit/ServicesLog.h"
#include "ui/Controls.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kobrlin {
namespace {

using ui::ControlId;

// The window around the input, as far as the input can see it: what it records, runs and
// hands the screen, and the replay it stops.
class WindowInputTest : public testing::Test, public InputHost, public ReplayStage {
protected:
    void SetUp() override { round.setUp(); }

    // InputHost
    void inputArrived() override { ++inputs; }
    // Only the kind is kept; the tests compare the order of inputs, not their positions or text.
    void record(ReplayInputKind kind, int32_t, int32_t, const std::string&) override { recorded.push_back(kind); }
    // Runs the handler at once and catches nothing, so an exception from it would surface in the
    // test.
    void guarded(const std::function<void()>& handler) override { handler(); }
    void playSound(SoundId) override {}
    void runAction(ui::Action action) override { actions.push_back(action); }
    // Keys pass through unchanged, which lets a test expect the very code it pressed in
    // screenKeys.
    int roundKey(int virtualKey) override { return virtualKey; }
    void screenKey(int virtualKey) override { screenKeys.push_back(virtualKey); }
    // This and the next two answers keep dialogs, covering and other takers of clicks out of the
    // way, so that presses reach the controls.
    bool dialogOnTop() const override { return false; }
    bool covered(int, int) const override { return false; }
    bool clickTaken(int, int) override { return false; }
    // ReplayStage
    void togglePanel(MenuPanel panel) override { panels.toggle(panel); }
    void closePanel(MenuPanel panel) override { panels.close(panel); }
    void pauseShown(bool) override {}
    void pauseLeft() override {}
    void deliver(const ReplayInput& recorded) override { input.replayed(recorded); }
    void replayEnded() override {}

    // A point of the window that hits `control`.
    std::pair<int, int> pointOn(ControlId control) const
    {
        // Scans row by row in steps of two pixels, so a control one pixel wide or high could be
        // missed.
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 2)
                if (controls.hitTest(x, y) == ui::indexOf(control))
                    return {x, y};
        // ADD_FAILURE marks the test failed but does not stop it, so a point must still be
        // returned.
        ADD_FAILURE() << "no point hits the control";
        return {0, 0};
    }
    // A replay of the round as it stands, playing.
    void playReplay()
    {
        // Seed, draws, state and timers are all taken from one start point, so they belong to the
        // same moment of the round. No inputs are added: what happens during play comes from the
        // test.
        const RoundStartPoint from = round.startPoint(round.now());
        Replay replay;
        replay.seed = from.seed;
        replay.draws = from.draws;
        replay.start = from.state;
        replay.timers = from.timers;
        replay.endAt = 60'000'000;
        replays.play(replay, ReplayPurpose::viewer);
        ASSERT_TRUE(replays.active());
    }

    int inputs = 0;
    std::vector<ReplayInputKind> recorded;
    std::vector<ui::Action> actions;
    std::vector<int> screenKeys;

    // Members are built in the order declared, and the later ones take references to the earlier:
    // the listener must precede the round, and the input comes last because it uses nearly all the
    // rest.
    RoundListener listener;
    RoundEngine round{7, listener};
    ServicesLog services;
    ui::ControlTree controls;
    HoverTwins hover{controls, round.timers()};
    NameBox nameBox{controls, services};
    MenuPanels panels{controls};
    // The callbacks are stubs that do nothing, the last one answering false.
    KeyNavigation keys{controls, nameBox, {[] {}, [](ControlId) {}, [] { return false; }}};
    WindowReplay replays{*this, round, controls, panels, keys};
    WindowInput input{*this, services, controls, hover, keys, nameBox, replays};
};

TEST_F(WindowInputTest, AClickIsAPressAndAReleaseOnTheSameControl)
{
    const auto [sx, sy] = pointOn(ControlId::startButton);
    const auto [hx, hy] = pointOn(ControlId::helpButton);
    input.mouseDown(sx, sy);
    input.mouseUp(hx, hy);
    EXPECT_TRUE(actions.empty()) << "pressed on one button, released on another";
    input.mouseDown(sx, sy);
    input.mouseUp(sx, sy);
    EXPECT_EQ(actions, std::vector{ui::clickAction(ControlId::startButton)});
    // The failed click is recorded as well: recording follows the raw presses and releases, not
    // the actions they lead to.
    EXPECT_EQ(recorded, (std::vector{ReplayInputKind::mouseDown, ReplayInputKind::mouseUp, ReplayInputKind::mouseDown,
                                     ReplayInputKind::mouseUp}));
    EXPECT_EQ(inputs, 4);
}

TEST_F(WindowInputTest, FullscreenAndScaleKeysAreTheWindowsAndNeitherRecordedNorTheScreens)
{
    input.keyDown(vk::f11);
    input.keyDown(vk::f10);
    input.keyDown(vk::left);
    // The left key is the control case: it shows that both lists do fill when a key is meant for
    // the screen.
    EXPECT_EQ(screenKeys, std::vector{vk::left});
    EXPECT_EQ(recorded, std::vector{ReplayInputKind::key});
}

TEST_F(WindowInputTest, WhileAReplayPlaysThePlayersPressStopsItAndItsReleaseClicksNothing)
{
    playReplay();
    const auto [x, y] = pointOn(ControlId::startButton);
    input.mouseMove(x, y);
    input.textInput("a");
    EXPECT_TRUE(replays.active()) << "moves and text do not reach a replay";
    input.mouseDown(x, y);
    EXPECT_FALSE(replays.active());
    // The replay is already over by now, so this release could pass for ordinary input; it must
    // still not complete a click on the start button.
    input.mouseUp(x, y);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(recorded.empty()) << "the watcher's input is not the replay's round";
}

TEST_F(WindowInputTest, ARecordedInputReachesTheRoundAsThePlayersDidWhileTheReplayPlays)
{
    playReplay();
    const auto [x, y] = pointOn(ControlId::startButton);
    input.replayed({0, ReplayInputKind::mouseDown, x, y, {}});
    input.replayed({0, ReplayInputKind::mouseUp, x, y, {}});
    // For a key the code goes where the mouse inputs have their x.
    input.replayed({0, ReplayInputKind::key, vk::left, 0, {}});
    EXPECT_TRUE(replays.active());
    EXPECT_EQ(actions, std::vector{ui::clickAction(ControlId::startButton)});
    EXPECT_EQ(screenKeys, std::vector{vk::left});
    // The feeding state must not outlast the replayed() calls.
    EXPECT_FALSE(input.feeding());
}

} // namespace
} // namespace kobrlin
