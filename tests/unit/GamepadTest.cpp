#include "app/Gamepad.h"
#include "app/GameWindow.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kobrlin {
namespace {

constexpr Micros kMs = 1000;

// Polls the way the game loop does, every millisecond from `from` to `to`, collecting
// (time, key) of every repeat delivered.
std::vector<std::pair<Micros, int>> pollRepeats(GamepadKeys& pad, Micros from, Micros to, Micros step = kMs)
{
    std::vector<std::pair<Micros, int>> got;
    for (Micros t = from; t <= to; t += step)
        while (auto key = pad.repeatDue(t))
            got.emplace_back(t, *key);
    return got;
}

struct ButtonCase {
    PadButton button;
    std::optional<int> key;
    bool repeats;
};

class GamepadButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(GamepadButtonTest, PressGivesOneKeyDownAndOnlyDirectionButtonsRepeat)
{
    GamepadKeys pad;
    EXPECT_EQ(pad.press(0, GetParam().button, 0), GetParam().key);
    const auto repeats = pollRepeats(pad, 0, 499 * kMs);
    EXPECT_TRUE(repeats.empty());
    EXPECT_EQ(pad.nextRepeat().has_value(), GetParam().repeats);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GamepadButtonTest,
    ::testing::Values(
        ButtonCase{PadButton::dpadLeft, vk::left, true}, ButtonCase{PadButton::leftShoulder, vk::left, true},
        ButtonCase{PadButton::dpadRight, vk::right, true}, ButtonCase{PadButton::rightShoulder, vk::right, true},
        ButtonCase{PadButton::dpadUp, vk::up, true}, ButtonCase{PadButton::dpadDown, vk::down, true},
        ButtonCase{PadButton::a, vk::enter, false}, ButtonCase{PadButton::b, vk::escape, false},
        ButtonCase{PadButton::x, vk::back, false}, ButtonCase{PadButton::start, vk::pause, false},
        ButtonCase{PadButton::y, std::nullopt, false}, ButtonCase{PadButton::guide, std::nullopt, false},
        ButtonCase{PadButton::leftStick, std::nullopt, false}, ButtonCase{PadButton::other, std::nullopt, false}));

TEST(GamepadKeysTest, HeldButtonRepeatsAtTheKeyboardsPaceUntilReleased)
{
    GamepadKeys pad;
    const Micros t0 = 7 * kMs; // not a multiple of the pace, so no sum lines up by chance
    ASSERT_EQ(pad.press(3, PadButton::dpadRight, t0), vk::right);
    const auto repeats = pollRepeats(pad, t0, t0 + 700 * kMs);
    // 500 ms, then every 33 ms: 500, 533, ..., 698.
    ASSERT_EQ(repeats.size(), 7u);
    for (size_t i = 0; i < repeats.size(); ++i) {
        EXPECT_EQ(repeats[i].first, t0 + kPadRepeatDelayUs + static_cast<Micros>(i) * kPadRepeatPeriodUs);
        EXPECT_EQ(repeats[i].second, vk::right);
    }
    pad.release(3, PadButton::dpadRight);
    EXPECT_TRUE(pollRepeats(pad, t0 + 701 * kMs, t0 + 2000 * kMs).empty());
    EXPECT_FALSE(pad.nextRepeat());
}

TEST(GamepadKeysTest, ReleaseBeforeTheDelayGivesNoRepeatAndANewPressStartsAfresh)
{
    GamepadKeys pad;
    pad.press(0, PadButton::leftShoulder, 0);
    pad.release(0, PadButton::leftShoulder);
    EXPECT_TRUE(pollRepeats(pad, 0, 1000 * kMs).empty());
    EXPECT_EQ(pad.press(0, PadButton::leftShoulder, 1000 * kMs), vk::left);
    EXPECT_EQ(pad.nextRepeat(), 1000 * kMs + kPadRepeatDelayUs);
}

TEST(GamepadKeysTest, LastPressedButtonRepeatsAcrossTwoPads)
{
    GamepadKeys pad;
    pad.press(1, PadButton::dpadLeft, 0);
    EXPECT_EQ(pad.press(2, PadButton::dpadRight, 600 * kMs), vk::right);
    // Pad 1's left no longer repeats; pad 2's right starts its own delay.
    EXPECT_TRUE(pollRepeats(pad, 600 * kMs, 1099 * kMs).empty());
    // Releasing a button of the same name on the other pad, or the older button, changes nothing.
    pad.release(1, PadButton::dpadRight);
    pad.release(1, PadButton::dpadLeft);
    EXPECT_EQ(pad.repeatDue(1100 * kMs), vk::right);
    pad.release(2, PadButton::dpadRight);
    EXPECT_FALSE(pad.repeatDue(2000 * kMs));
}

TEST(GamepadKeysTest, OtherButtonsDoNotInterruptARepeat)
{
    GamepadKeys pad;
    pad.press(0, PadButton::dpadLeft, 0);
    pad.press(0, PadButton::a, 100 * kMs);
    pad.release(0, PadButton::a);
    EXPECT_EQ(pad.repeatDue(500 * kMs), vk::left);
}

TEST(GamepadKeysTest, LostPadOrFocusEndsTheRepeat)
{
    GamepadKeys pad;
    pad.press(4, PadButton::dpadLeft, 0);
    pad.removePad(5);
    EXPECT_EQ(pad.repeatDue(500 * kMs), vk::left);
    pad.removePad(4);
    EXPECT_FALSE(pad.repeatDue(600 * kMs));

    pad.press(5, PadButton::rightShoulder, 0);
    pad.releaseAll();
    EXPECT_FALSE(pad.repeatDue(600 * kMs));
    EXPECT_FALSE(pad.nextRepeat());
}

TEST(GamepadKeysTest, StalledLoopGetsOneRepeatThenThePaceRestarts)
{
    GamepadKeys pad;
    pad.press(0, PadButton::dpadRight, 0);
    // The loop was held up for a second: one repeat, not a burst of thirty.
    EXPECT_EQ(pad.repeatDue(1500 * kMs), vk::right);
    EXPECT_FALSE(pad.repeatDue(1500 * kMs));
    EXPECT_EQ(pad.nextRepeat(), 1500 * kMs + kPadRepeatPeriodUs);
    // A frame-paced loop (16 ms) a little late keeps the pace instead of drifting.
    const auto repeats = pollRepeats(pad, 1516 * kMs, 1516 * kMs + 16 * kMs * 20, 16 * kMs);
    EXPECT_EQ(repeats.size(), 10u); // due 1533, 1566, ..., 1830, all reached by 1836
}

} // namespace
} // namespace kobrlin
