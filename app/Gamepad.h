#pragma once
// Game controllers as keys: the D-pad gives the arrow keys (the shoulders left and right too),
// A is Enter, B is Escape, X is Backspace and Start is Pause; the window tells a pad's keys
// from the keyboard's only where it must (naming a record). A held D-pad or shoulder button
// repeats the way a keyboard does (a pause, then a steady pace); the others never repeat.
// Knows nothing of SDL: the loop passes the host's buttons and clock in. Window thread only.
//
// Invariants: each press gives exactly one key-down at once; only the repeating button pressed
// last repeats (as on a keyboard), and only while it is held; a release, a lost pad or lost focus
// ends its repeats. Repeats are never replayed after a stall: only one falls due, and the pace
// restarts from it.
#include "base/Clock.h"

#include <cstdint>
#include <optional>

namespace kobrlin {

// The buttons of a standard controller, in the order SDL numbers them.
enum class PadButton {
    a,
    b,
    x,
    y,
    back,
    guide,
    start,
    leftStick,
    rightStick,
    leftShoulder,
    rightShoulder,
    dpadUp,
    dpadDown,
    dpadLeft,
    dpadRight,
    other,
};

// The keyboard's pace: first repeat after half a second, then about thirty a second.
constexpr Micros kPadRepeatDelayUs = 500000;
constexpr Micros kPadRepeatPeriodUs = 33000;

// The virtual key a button stands for, or nothing for buttons the game does not use.
std::optional<int> padButtonKey(PadButton button);
bool padButtonRepeats(PadButton button);

class GamepadKeys {
public:
    // A button went down on pad `pad` (any id that tells pads apart): the key to deliver now.
    std::optional<int> press(int32_t pad, PadButton button, Micros now);
    void release(int32_t pad, PadButton button);
    // The pad is gone: its buttons count as released.
    void removePad(int32_t pad);
    // The window lost the focus and will not hear the releases.
    void releaseAll();

    // The repeat due by `now`, if any; call again later for the next one.
    std::optional<int> repeatDue(Micros now);
    // When the next repeat falls due, so that a sleeping loop wakes for it.
    std::optional<Micros> nextRepeat() const;

private:
    struct Held {
        int32_t pad;
        PadButton button;
        int key;
    };
    // Only the button pressed last can repeat, so the others need no record.
    std::optional<Held> repeating_;
    Micros nextRepeat_ = 0;
};

} // namespace kobrlin
