// The score server's checker plays a replay on the round engine alone, reading the recorded
// pointer through the game screen's map; the window plays it through its controls. Both must
// come to the same end for every replay, also ones with clicks and keys anywhere at any time.
#include "app/ReplayCheck.h"
#include "base/GameError.h"
#include "base/VirtualKeys.h"
#include "game/GameScreenMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kobrlin {
namespace {

// The checker's answer as one line: the result, or why the round does not verify.
template <typename Check> std::string outcome(Check&& check)
{
    try {
        const ReplayResult r = check();
        return "score " + std::to_string(r.score) + " lives " + std::to_string(r.lives);
    } catch (const GameError& e) {
        return e.what();
    }
}

class HeadlessReplay : public ::testing::Test {
protected:
    std::string inWindow(const Replay& r)
    {
        return outcome([&] { return playInWindow(catalogue, r); });
    }
    std::string headless(const Replay& r)
    {
        return outcome([&] { return ReplayChecker().verify(r); });
    }

    // The demo with `extra` inputs put in at their times.
    Replay demoWith(std::vector<ReplayInput> extra) const
    {
        Replay r = demo;
        r.inputs.insert(r.inputs.end(), extra.begin(), extra.end());
        std::stable_sort(r.inputs.begin(), r.inputs.end(),
                         [](const ReplayInput& a, const ReplayInput& b) { return a.at < b.at; });
        return r;
    }

    const Catalogue catalogue;
    const Replay demo = readReplay(catalogue.demoReplay());
};

ReplayInput pointer(Micros at, ReplayInputKind kind, int x, int y)
{
    ReplayInput in;
    in.at = at;
    in.kind = kind;
    in.a = x;
    in.b = y;
    return in;
}

ReplayInput key(Micros at, int virtualKey)
{
    ReplayInput in;
    in.at = at;
    in.a = virtualKey;
    return in;
}

TEST_F(HeadlessReplay, TheShippedDemoEndsAsInTheWindow)
{
    const std::string window = inWindow(demo);
    EXPECT_EQ(window, "score " + std::to_string(demo.score) + " lives " + std::to_string(demo.lives));
    EXPECT_EQ(headless(demo), window);
}

// The head-up row's ways of being clicked and not clicked, each against the window.
TEST_F(HeadlessReplay, HeadUpClicksActAsInTheWindow)
{
    using K = ReplayInputKind;
    constexpr Micros t = 2000000;
    const struct {
        const char* what;
        std::vector<ReplayInput> inputs;
    } cases[] = {
        {"fast, moved onto first",
         {pointer(t, K::mouseMove, 480, 470), pointer(t + 1, K::mouseDown, 480, 470),
          pointer(t + 2, K::mouseUp, 480, 470)}},
        {"fast, pressed with no move onto it",
         {pointer(t, K::mouseDown, 480, 470), pointer(t + 1, K::mouseUp, 480, 470)}},
        {"fast, then slow",
         {pointer(t, K::mouseMove, 480, 470), pointer(t + 1, K::mouseDown, 480, 470),
          pointer(t + 2, K::mouseUp, 480, 470), pointer(t * 10, K::mouseMove, 480, 455),
          pointer(t * 10 + 1, K::mouseDown, 480, 455), pointer(t * 10 + 2, K::mouseUp, 480, 455)}},
        {"pressed on fast, released on slow",
         {pointer(t, K::mouseMove, 480, 470), pointer(t + 1, K::mouseDown, 480, 470),
          pointer(t + 2, K::mouseMove, 480, 455), pointer(t + 3, K::mouseUp, 480, 455)}},
        {"lit, out over a label, back",
         {pointer(t, K::mouseMove, 480, 470), pointer(t + 1, K::mouseMove, 285, 455),
          pointer(t + 2, K::mouseDown, 480, 470), pointer(t + 3, K::mouseUp, 480, 470)}},
        {"lit, out over the backdrop, back",
         {pointer(t, K::mouseMove, 480, 470), pointer(t + 1, K::mouseMove, 620, 400),
          pointer(t + 2, K::mouseDown, 480, 470), pointer(t + 3, K::mouseUp, 480, 470)}},
        {"the menu button",
         {pointer(t, K::mouseMove, 560, 460), pointer(t + 1, K::mouseDown, 560, 460),
          pointer(t + 2, K::mouseUp, 560, 460)}},
        {"the music switch",
         {pointer(t, K::mouseMove, 200, 460), pointer(t + 1, K::mouseDown, 200, 460),
          pointer(t + 2, K::mouseUp, 200, 460)}},
        {"outside the window",
         {pointer(t, K::mouseMove, -1, 470), pointer(t + 1, K::mouseDown, 700, 470),
          pointer(t + 2, K::mouseUp, 700, 470)}},
        {"paused a while", {key(t, vk::p), key(t * 3, vk::pause)}},
        {"Escape twice", {key(t, vk::escape), key(t + 5, vk::escape)}},
        {"clicked fast while paused",
         {key(t, vk::p), pointer(t + 1, K::mouseMove, 480, 470), pointer(t + 2, K::mouseDown, 480, 470),
          pointer(t + 3, K::mouseUp, 480, 470), key(t * 2, vk::p)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Replay r = demoWith(c.inputs);
        EXPECT_EQ(headless(r), inWindow(r));
    }
}

// Random clicks, moves and keys over the whole screen, mostly the head-up row, at random times:
// the two players must agree on every one of them.
TEST_F(HeadlessReplay, RandomInputAnywhereEndsAsInTheWindow)
{
    std::mt19937 random(2027);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    const int keys[] = {vk::left, vk::right, vk::left, vk::right, vk::p, vk::pause, vk::escape, vk::m, vk::f10, 'A'};
    int differentEnds = 0;
    for (int trial = 0; trial < 150; ++trial) {
        std::vector<ReplayInput> extra;
        const int count = 1 + below(30);
        for (int i = 0; i < count; ++i) {
            const Micros at = random() % static_cast<uint32_t>(demo.endAt);
            const int kind = below(10);
            const bool row = below(4) != 0;
            const int x = below(660) - 10;
            const int y = row ? 400 + below(85) : below(500) - 10;
            if (kind < 3)
                extra.push_back(pointer(at, ReplayInputKind::mouseMove, x, y));
            else if (kind < 5)
                extra.push_back(pointer(at, ReplayInputKind::mouseDown, x, y));
            else if (kind < 7)
                extra.push_back(pointer(at, ReplayInputKind::mouseUp, x, y));
            else if (kind < 8)
                extra.push_back(pointer(at, ReplayInputKind::pointer, x, y));
            else {
                ReplayInput k = key(at, keys[below(std::size(keys))]);
                k.kind = below(2) ? ReplayInputKind::key : ReplayInputKind::padKey;
                extra.push_back(k);
            }
        }
        const Replay r = demoWith(extra);
        const std::string window = inWindow(r);
        EXPECT_EQ(headless(r), window) << "trial " << trial;
        differentEnds += window != inWindow(demo);
    }
    // The inputs did change rounds, so the agreement means something.
    EXPECT_GT(differentEnds, 30);
}

} // namespace
} // namespace kobrlin
