#include "base/VirtualKeys.h"
#include "game/RoundEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobrlin {
namespace {

// A round on the round engine, its sounds kept, the player in the left kicking stance.
class RoundRig : public RoundListener {
public:
    RoundRig() : engine(7, *this)
    {
        engine.setUp();
        engine.start();
        engine.turn(vk::right);
        engine.turn(vk::right);
    }
    void runTo(Micros until) { engine.advance(until); }
    void playSound(SoundId sound) override { sounds.emplace_back(soundName(sound)); }
    const GameState& state() const { return engine.state(); }

    RoundEngine engine;
    std::vector<std::string> sounds;
};

std::vector<bool> enabledTimers(const TimerEngine& timers)
{
    std::vector<bool> out;
    for (TimerId id : kRoundTimers)
        out.push_back(timers.enabled(id));
    return out;
}

// Pauses at several moments of a kick (falling, in the catch zone, in flight, during a popup's
// fade) and checks that the paused round keeps its state and then plays on as the round that
// was never paused does, tick for tick.
TEST(RoundPause, ResumedRoundPlaysOnAsIfNoTimeHadPassed)
{
    constexpr Micros kPauseUs = 7654321;
    for (Micros pauseAt : {Micros{1000000}, Micros{3765625}, Micros{3900000}, Micros{4500000}, Micros{5500000}}) {
        SCOPED_TRACE("pause at " + std::to_string(pauseAt));
        RoundRig paused, reference;
        paused.runTo(pauseAt);
        const GameState atPause = paused.state();
        const std::vector<bool> timersAtPause = enabledTimers(paused.engine.timers());
        const size_t soundsAtPause = paused.sounds.size();

        paused.engine.pause();
        paused.runTo(pauseAt + kPauseUs);
        EXPECT_EQ(paused.state(), atPause);
        EXPECT_EQ(enabledTimers(paused.engine.timers()), timersAtPause);
        EXPECT_EQ(paused.sounds.size(), soundsAtPause);

        paused.engine.resume();
        EXPECT_EQ(paused.state(), atPause);
        for (Micros t = pauseAt; t <= pauseAt + 20000000; t += 250000) {
            paused.runTo(t + kPauseUs);
            reference.runTo(t);
            ASSERT_EQ(paused.state(), reference.state()) << "at " << t;
        }
        EXPECT_EQ(paused.sounds, reference.sounds);
        EXPECT_GT(reference.state().score, 0); // kicks were scored on both sides of the pause
    }
}

TEST(RoundPause, PausingTwiceOrResumingARunningRoundChangesNothing)
{
    RoundRig rig;
    rig.runTo(2000000);
    rig.engine.resume();
    EXPECT_EQ(rig.engine.timers().nextDue(), 2000000 + 15625 - 2000000 % 15625);
    rig.engine.pause();
    rig.engine.pause();
    rig.runTo(3000000);
    rig.engine.resume();
    EXPECT_FALSE(rig.engine.paused());
    for (TimerId id : kRoundTimers)
        EXPECT_FALSE(rig.engine.timers().frozen(id));
}

} // namespace
} // namespace kobrlin
