#include "game/RoundEngine.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kobrlin {
namespace {

// A round engine whose every report is written down with the time it came at.
class Witness : public RoundListener {
public:
    explicit Witness(uint32_t seed) : engine(seed, *this) { engine.setUp(); }

    void playSound(SoundId sound) override { note("sound " + std::string(soundName(sound))); }
    void renderTickChanged(bool running) override { note(running ? "render on" : "render off"); }
    void happened(RoundEvent event) override { note("event " + std::to_string(static_cast<int>(event))); }
    void lifeLost(int32_t livesLeft) override { note("lives " + std::to_string(livesLeft)); }
    void otherTimerDue(TimerId id) override { note("timer " + std::to_string(static_cast<int>(id))); }

    RoundEngine engine;
    std::vector<std::string> log;

private:
    void note(const std::string& what) { log.push_back(std::to_string(engine.now()) + " " + what); }
};

std::vector<TimerPhase> phases(const RoundEngine& engine)
{
    std::vector<TimerPhase> out;
    for (int i = 0; i < kTimerCount; ++i)
        out.push_back(engine.timers().phase(static_cast<TimerId>(i), 0));
    return out;
}

// Quiet ticks pass in stretches (advance); the same round tick by tick (advanceOne) is the
// yardstick. A player who turns at random, often towards a kick, who changes the speed, pauses,
// leaves for the menu and starts again, under frames of every length and now and then a stall:
// both rounds report the same things at the same times and stand the same after every step.
TEST(RoundEngine, QuietStretchesPlayAsEveryTickOneByOne)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Witness fast(seed), slow(seed);
        std::mt19937 random(seed);
        const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
        const auto both = [&](auto&& command) {
            command(fast.engine);
            command(slow.engine);
        };
        both([](RoundEngine& e) { e.start(); });
        int target = 5;
        bool kicked[3] = {};
        Micros now = 0;
        for (int step = 0; step < 4000; ++step) {
            now += chance(2) ? 400000 + random() % 800000 : random() % 120000;
            fast.engine.advance(now);
            while (slow.engine.advanceOne(now)) {
            }
            slow.engine.advance(now); // only brings its clock to `now`
            ASSERT_EQ(fast.engine.state(), slow.engine.state()) << "seed " << seed << ", step " << step;
            ASSERT_EQ(phases(fast.engine), phases(slow.engine)) << "seed " << seed << ", step " << step;
            ASSERT_EQ(fast.log, slow.log) << "seed " << seed << ", step " << step;

            const GameState& s = fast.engine.state();
            kicked[0] |= s.kickLeft;
            kicked[1] |= s.kickRight;
            kicked[2] |= s.kickUp;
            if (chance(10))
                target = 3 + 2 * static_cast<int>(random() % 3); // one of the kick stances
            if (chance(60) && s.pose != target) {
                const int key = chance(80) == (s.pose < target) ? vk::right : vk::left;
                both([&](RoundEngine& e) { e.turn(key); });
            }
            if (chance(3)) {
                const Speed speed = chance(50) ? Speed::fast : Speed::slow;
                both([&](RoundEngine& e) { e.chooseSpeed(speed); });
            }
            if (chance(2))
                both([&](RoundEngine& e) { e.timers().enable(TimerId::hint); });
            if (chance(2))
                both([&](RoundEngine& e) { e.timers().disable(TimerId::hint); });
            if (chance(2))
                both([](RoundEngine& e) { e.paused() ? e.resume() : e.pause(); });
            if (chance(1))
                both([](RoundEngine& e) {
                    e.resume();
                    e.backToMenu();
                });
            if ((!fast.engine.renderTick() && chance(20)) || chance(1))
                both([](RoundEngine& e) {
                    e.resume();
                    e.start();
                });
        }
        EXPECT_GT(fast.log.size(), 100u) << "seed " << seed;
        EXPECT_TRUE(kicked[0] && kicked[1] && kicked[2]) << "seed " << seed << ": not every kick was tried";
    }
}

} // namespace
} // namespace kobrlin
