#pragma once
// When the menu's demo is due: after 30 seconds on the menu with no input, on the window's
// timer clock (so the scenario runner's virtual clock decides, as for every timer). Any input,
// and any time off the menu (a round, a replay, the demo itself), starts the wait again.
// Window thread only.
//
// Invariant: due() is true only once `kDemoIdleUs` have passed since the later of the last
// input and the last moment off the menu.
#include "base/Clock.h"

#include <optional>

namespace kobrlin {

constexpr Micros kDemoIdleUs = 30'000'000;

class DemoTimer {
public:
    // Input arrived at `now`.
    void input(Micros now) { since_ = now; }
    // Time has come to `now`; `onMenu`: the menu (or one of its panels) is what the window shows.
    // True when the demo should start now.
    bool due(Micros now, bool onMenu)
    {
        if (!onMenu) {
            since_ = now;
            return false;
        }
        return now - since_ >= kDemoIdleUs;
    }
    // When it will be due if nothing happens meanwhile (the menu stays up).
    Micros dueAt() const { return since_ + kDemoIdleUs; }

private:
    Micros since_ = 0;
};

} // namespace kobrlin
