// The game's loop with a fake host and a virtual clock: frames paced to the display, only what
// changed shown, the focus loss, the error box.
#include "app/GameLoop.h"

#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace kobrlin {
namespace {

// The display's refresh period handed to the loop, about 60 Hz: 1000000 / 16667 gives 59.99 frames
// a second, hence the bounds of 59 and 61 further down.
constexpr Micros kFramePeriodUs = 16667;
constexpr Micros kSecondUs = 1000000;

// Time passes only while the loop waits for an event, as long as it asks to wait.
class FakeHost : public Host {
public:
    Micros now() override { return clock; }
    bool nextEvent(HostEvent& event, Micros waitUs) override
    {
        // A queued event is delivered without moving the clock, so everything pushed before a step
        // happens at one virtual instant. Only an empty queue lets time pass, by exactly the wait
        // asked for.
        if (queue.empty()) {
            clock += waitUs;
            return false;
        }
        event = queue.front();
        queue.pop_front();
        return true;
    }
    void present(const uint32_t* /*frame*/, const std::vector<ui::ScreenRect>& dirty) override
    {
        // The pixels are ignored; the tests judge a frame by its list of changed rectangles alone.
        presents.push_back(dirty);
    }
    bool errorBoxOpen() override { return boxOpen; }
    void dropInput() override { queue.clear(); }
    void showError(const std::string& text) override { errors.push_back(text); }
    void openUrl(const std::string&) override {}
    void setTextInput(bool) override {}
    void setCursor(const std::optional<CursorImage>&) override {}
    void nameTyped(const std::string& name) override { names.push_back(name); }

    void push(HostEvent::Kind kind, int x = 0, int y = 0)
    {
        HostEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        queue.push_back(e);
    }
    void click(int x, int y)
    {
        // The pointer moves onto the spot before the button goes down, as a real one would. All
        // three events carry the same position, so the press and the release land on one control.
        push(HostEvent::Kind::mouseMove, x, y);
        push(HostEvent::Kind::mouseDown, x, y);
        push(HostEvent::Kind::mouseUp, x, y);
    }
    void pad(HostEvent::Kind kind, PadButton button)
    {
        HostEvent e;
        e.kind = kind;
        // Press and release must name the same pad, because a release from another pad does not
        // end a repeat.
        e.pad = 1;
        e.button = button;
        queue.push_back(e);
    }

    Micros clock = 0;
    std::deque<HostEvent> queue;
    std::vector<std::vector<ui::ScreenRect>> presents;
    std::vector<std::string> errors;
    std::vector<std::string> names;
    bool boxOpen = false;
};

class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game opens data/data.dat relative to the working directory, so each test runs in a
        // scratch directory named after itself. The old directory is kept for TearDown.
        home_ = std::filesystem::current_path();
        work_ = std::filesystem::temp_directory_path() /
                (std::string("kobrlin-loop-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run that was cut short would otherwise leak into this one.
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_ / "data");
        std::filesystem::current_path(work_);
        std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
        loop_.create(true);
        // Showing the window already presents it once, so every test starts with one entry in
        // presents. Tests that count frames therefore take a difference or allow for it.
        loop_.windowShown({}, true, kFramePeriodUs);
    }
    void TearDown() override
    {
        // Leave the scratch directory before deleting it, since some systems refuse to remove a
        // process's current directory.
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(work_);
    }

    // Turns the loop as the desktop does until `us` of virtual time have passed.
    void run(Micros us)
    {
        // The end is fixed up front and the last wait may carry the clock a little past it, so
        // callers leave some slack in their bounds. An ASSERT that fails here leaves only this
        // helper, not the test that called it.
        const Micros end = host_.clock + us;
        while (host_.clock < end)
            ASSERT_TRUE(loop_.step(true));
    }
    void startRound()
    {
        host_.click(150, 180); // START
        run(kSecondUs / 10);
        ASSERT_TRUE(loop_.window().roundRunning());
    }
    size_t presentsDuring(Micros us)
    {
        const size_t before = host_.presents.size();
        run(us);
        return host_.presents.size() - before;
    }

    std::filesystem::path home_, work_;
    Catalogue catalogue_;
    ui::NullTextRasterizer text_;
    FakeHost host_;
    // Declared last because members are built in order and destroyed in reverse: the host,
    // catalogue and rasteriser handed to the loop exist before it and outlive it.
    GameLoop loop_{host_, catalogue_, text_, nullptr, 1};
};

using Rects = std::vector<ui::ScreenRect>;
// Compared with a present's whole list, so a match means exactly this one rectangle and no other
// beside it.
const Rects kWhole{ui::kWindowRect};
const Rects kField{ui::kPlayfieldRect};

TEST_F(GameLoopTest, ShowsTheWholeWindowFirst)
{
    ASSERT_EQ(host_.presents.size(), 1u);
    EXPECT_EQ(host_.presents[0], kWhole);
}

TEST_F(GameLoopTest, RunningRoundShowsOneFramePerRefresh)
{
    startRound();
    const size_t frames = presentsDuring(kSecondUs);
    EXPECT_GE(frames, 59u);
    EXPECT_LE(frames, 61u);
}

TEST_F(GameLoopTest, RoundFrameShowsOnlyThePlayfieldUnlessTheControlsChanged)
{
    startRound();
    const size_t before = host_.presents.size();
    run(kSecondUs);
    size_t fieldOnly = 0;
    // Starts at the count taken before the run, which leaves out the presents of the window's
    // first showing and of the round's start.
    for (size_t i = before; i < host_.presents.size(); ++i) {
        const Rects& dirty = host_.presents[i];
        EXPECT_TRUE(dirty == kField || dirty == kWhole) << "present " << i;
        fieldOnly += dirty == kField;
    }
    // The clock's label changes once a second; every other frame is the playfield's alone.
    EXPECT_GE(fieldOnly, 55u);
}

TEST_F(GameLoopTest, MenuAndPausedRoundShowNoFrames)
{
    // Under the menu panel the window is shown again only when a control changes (the clock's
    // label, once a second), never for a playfield frame.
    run(kSecondUs / 10);
    // Taken before the timed run so that the loop below can also look at the one present that is
    // allowed.
    const size_t before = host_.presents.size();
    EXPECT_LE(presentsDuring(kSecondUs), 1u) << "the menu panel";
    for (size_t i = before; i < host_.presents.size(); ++i)
        EXPECT_EQ(host_.presents[i], kWhole);
    startRound();
    HostEvent pause;
    pause.kind = HostEvent::Kind::key;
    pause.key = vk::p;
    host_.queue.push_back(pause);
    // The pause itself changes the controls and shows the window once; this run lets that present
    // pass before the count that must be zero.
    run(kSecondUs / 10);
    ASSERT_TRUE(loop_.window().paused());
    EXPECT_EQ(presentsDuring(kSecondUs), 0u) << "the paused round";
}

TEST_F(GameLoopTest, ControlChangeShowsTheWholeWindow)
{
    startRound();
    run(kSecondUs / 10);
    const size_t before = host_.presents.size();
    HostEvent pause;
    pause.kind = HostEvent::Kind::key;
    pause.key = vk::p;
    host_.queue.push_back(pause);
    // A single step must both handle the key and show its result, which is why exactly one more
    // present is expected.
    ASSERT_TRUE(loop_.step(true));
    ASSERT_EQ(host_.presents.size(), before + 1);
    EXPECT_EQ(host_.presents.back(), kWhole);
}

TEST_F(GameLoopTest, HostRedrawShowsTheWholeWindow)
{
    host_.push(HostEvent::Kind::redraw);
    ASSERT_TRUE(loop_.step(true));
    EXPECT_EQ(host_.presents.back(), kWhole);
    EXPECT_EQ(host_.presents.size(), 2u);
}

TEST_F(GameLoopTest, HeldKeyRepeatsTurnOnlyWhatMayRepeat)
{
    startRound();
    const bool musicBefore = loop_.window().musicSwitchOn();
    // The first event is the real press, the other three are the keyboard's repeats. If all four
    // switched the music it would end where it began, and the check below would fail.
    for (bool repeat : {false, true, true, true}) {
        HostEvent m;
        m.kind = HostEvent::Kind::key;
        m.key = vk::m;
        m.repeat = repeat;
        host_.queue.push_back(m);
    }
    run(kSecondUs / 10);
    EXPECT_NE(loop_.window().musicSwitchOn(), musicBefore) << "one switch, not four";
}

TEST_F(GameLoopTest, FocusLossReleasesThePadsHeldButtons)
{
    // Up held on the game-over dialog's name box turns its letter on and on.
    startRound();
    // Long enough for the untouched round to be lost and its dialog to open.
    run(20 * kSecondUs);
    ASSERT_TRUE(loop_.window().controls().isShown(ui::ControlId::gameOverDialog));
    struct Case {
        const char* name;
        bool loseFocus;
        bool repeats;
    };
    for (const Case& c : {Case{"held", false, true}, Case{"focus lost", true, false}}) {
        SCOPED_TRACE(c.name);
        host_.pad(HostEvent::Kind::padDown, PadButton::dpadUp);
        if (c.loseFocus) {
            host_.push(HostEvent::Kind::focusLost);
            // One step handles both queued events, the press and the loss of focus, so the button
            // is down when the focus goes.
            ASSERT_TRUE(loop_.step(true));
            EXPECT_FALSE(loop_.window().renderTickRunning()) << "the window object is inactive";
            host_.push(HostEvent::Kind::focusGained);
        }
        ASSERT_TRUE(loop_.step(true));
        int changes = 0;
        // Read after the step that handled the press, so the press's own change of letter is not
        // counted, only the repeats. With 500 ms of delay and 33 ms between repeats, a second
        // leaves room for about 16, well above the 5 asked for.
        std::string text = loop_.window().controls()[ui::ControlId::nameBox].text;
        const Micros end = host_.clock + kSecondUs;
        while (host_.clock < end) {
            ASSERT_TRUE(loop_.step(true));
            const std::string now = loop_.window().controls()[ui::ControlId::nameBox].text;
            changes += now != text;
            text = now;
        }
        if (c.repeats)
            EXPECT_GT(changes, 5);
        else
            EXPECT_EQ(changes, 0);
        // Ends the repeat of the first case, which would otherwise run on into the second.
        host_.pad(HostEvent::Kind::padUp, PadButton::dpadUp);
        ASSERT_TRUE(loop_.step(true));
    }
}

TEST_F(GameLoopTest, HandlerErrorReachesTheHostOnceAndRedrawsTheWindow)
{
    // With the file gone, the handler behind the click fails on opening it, and the message must
    // arrive through the host's showError.
    std::filesystem::remove("data/data.dat");
    host_.click(150, 260); // SCORE
    ASSERT_TRUE(loop_.step(true));
    ASSERT_EQ(host_.errors.size(), 1u);
    EXPECT_EQ(host_.errors[0], "Cannot open file data/data.dat.");
    EXPECT_EQ(host_.presents.back(), kWhole);
}

TEST_F(GameLoopTest, OpenErrorBoxHoldsTheGameAndItsInput)
{
    startRound();
    host_.boxOpen = true;
    // A copy, not a reference, so that the checks after the steps compare against the state as it
    // was.
    const GameState before = loop_.window().state();
    const size_t presents = host_.presents.size();
    host_.push(HostEvent::Kind::key);
    host_.queue.back().key = vk::right;
    for (int i = 0; i < 100; ++i) {
        // No run() here: the test moves the clock itself, 100 steps of 16667 us or about 1.67 s,
        // in which a round that was not held would have moved on and shown frames.
        host_.clock += kFramePeriodUs;
        ASSERT_TRUE(loop_.step(false));
    }
    EXPECT_TRUE(host_.queue.empty()) << "the box took the key";
    EXPECT_EQ(loop_.window().state().pose, before.pose);
    EXPECT_EQ(loop_.window().state().giftY, before.giftY);
    EXPECT_EQ(host_.presents.size(), presents);
    host_.boxOpen = false;
    // The first step after the box closes must repaint everything.
    ASSERT_TRUE(loop_.step(false));
    EXPECT_EQ(host_.presents.back(), kWhole);
}

TEST_F(GameLoopTest, QuitEndsTheLoop)
{
    host_.push(HostEvent::Kind::quit);
    EXPECT_FALSE(loop_.step(true));
}

TEST_F(GameLoopTest, ARecordsNameGoesToTheHostToBeRememberedAndComesBackAtTheStart)
{
    startRound();
    run(15 * kSecondUs); // Santa faces the front: three misses end it
    GameWindow& window = loop_.window();
    ASSERT_TRUE(window.controls().isShown(ui::ControlId::gameOverDialog));
    // Name and Enter go straight to the window, and the name must still reach the host.
    window.textInput("Rudolf");
    window.keyDown(vk::enter);
    EXPECT_EQ(host_.names, std::vector<std::string>{"Rudolf"});
    EXPECT_EQ(window.lastName(), "Rudolf");

    FakeHost again;
    GameLoop next{again, catalogue_, text_, nullptr, 1};
    // A fresh loop with its own host stands for the next start of the game, with the remembered
    // name passed to create.
    next.create(true, "Rudolf");
    EXPECT_EQ(next.window().lastName(), "Rudolf");
}

TEST_F(GameLoopTest, AfterTheLoopStoodStillTheDemoCountsFromTheInputThatWokeIt)
{
    // A tab behind another gets no frames: its clock stands at 5 s while a minute passes, and
    // the click that brings it back comes before the step that moves the clock on.
    run(5 * kSecondUs);
    // The loop last ran at 5 s and the clock now reads 65 s. Were the click counted from 5 s, the
    // half minute of idling would be over at once; counted from 65 s, the demo is still off at 94
    // s and on by 96 s.
    host_.clock += 60 * kSecondUs;
    host_.click(20, 20);
    run(kDemoIdleUs - kSecondUs);
    EXPECT_FALSE(loop_.window().replaying());
    run(2 * kSecondUs);
    EXPECT_EQ(loop_.window().replayPurpose(), ReplayPurpose::demo);
}

TEST_F(GameLoopTest, TheGamePlaysTheDemoAfterHalfAMinuteIdleOnTheMenu)
{
    // The checks stand 0.1 s on either side of the limit: no demo at 29.9 s, the demo at 30.1 s.
    run(kDemoIdleUs - kSecondUs / 10);
    EXPECT_FALSE(loop_.window().replaying());
    run(kSecondUs / 5);
    EXPECT_EQ(loop_.window().replayPurpose(), ReplayPurpose::demo);
    // A key during the demo ends it and brings back the menu.
    host_.push(HostEvent::Kind::key);
    host_.queue.back().key = vk::space;
    run(kSecondUs / 10);
    EXPECT_FALSE(loop_.window().replaying());
    EXPECT_EQ(loop_.window().screenInFront(), ScreenId::menu);
}

} // namespace
} // namespace kobrlin
