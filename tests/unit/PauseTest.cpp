#include "game/Pause.h"
#include "game/Round.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobrlin {
namespace {

// A round on real timers: the rules' timer requests go to the engine, gift types come in a
// fixed order, and the player stands in the left kicking stance.
class RoundRig : public RoundHost {
public:
    RoundRig()
    {
        initBeforeSeed(state);
        initAfterSeed(state);
        startRound(state, *this);
        state.pose = 3;
    }
    void runTo(Micros until)
    {
        timers.advance(until, [&](TimerId id) { fire(id); });
    }

    void playSound(const char* name) override { sounds.emplace_back(name); }
    void enableTimer(TimerId id) override { timers.enable(id); }
    void disableTimer(TimerId id) override { timers.disable(id); }
    void setRenderTick(bool) override {}
    void report(RoundEvent) override {}
    void livesChanged(int32_t) override {}
    int32_t drawGiftType() override { return nextType++ % kGiftTypeCount; }

    GameState state;
    TimerEngine timers;
    RoundPause pause;
    std::vector<std::string> sounds;
    int32_t nextType = 0;

private:
    void fire(TimerId id)
    {
        switch (id) {
        case TimerId::catchZone: checkCatchZone(state, *this); break;
        case TimerId::roundClock: tickRoundClock(state, *this); break;
        case TimerId::giftMotion: moveGift(state, *this); break;
        case TimerId::giftDraw: drawNextGift(state, *this); break;
        case TimerId::kickLock: releaseKickLock(state, *this); break;
        case TimerId::popupFade: fadePopup(state, *this); break;
        case TimerId::missFade: fadeMissSign(state, *this); break;
        default: break;
        }
    }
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
        const GameState atPause = paused.state;
        const std::vector<bool> timersAtPause = enabledTimers(paused.timers);
        const size_t soundsAtPause = paused.sounds.size();

        paused.pause.pause(paused.timers);
        paused.runTo(pauseAt + kPauseUs);
        EXPECT_EQ(paused.state, atPause);
        EXPECT_EQ(enabledTimers(paused.timers), timersAtPause);
        EXPECT_EQ(paused.sounds.size(), soundsAtPause);

        paused.pause.resume(paused.timers);
        EXPECT_EQ(paused.state, atPause);
        for (Micros t = pauseAt; t <= pauseAt + 20000000; t += 250000) {
            paused.runTo(t + kPauseUs);
            reference.runTo(t);
            ASSERT_EQ(paused.state, reference.state) << "at " << t;
        }
        EXPECT_EQ(paused.sounds, reference.sounds);
        EXPECT_GT(reference.state.score, 0); // kicks were scored on both sides of the pause
    }
}

TEST(RoundPause, PausingTwiceOrResumingARunningRoundChangesNothing)
{
    RoundRig rig;
    rig.runTo(2000000);
    rig.pause.resume(rig.timers);
    EXPECT_EQ(rig.timers.nextDue(), 2000000 + 15625 - 2000000 % 15625);
    rig.pause.pause(rig.timers);
    rig.pause.pause(rig.timers);
    rig.runTo(3000000);
    rig.pause.resume(rig.timers);
    EXPECT_FALSE(rig.pause.paused());
    for (TimerId id : kRoundTimers)
        EXPECT_FALSE(rig.timers.frozen(id));
}

} // namespace
} // namespace kobrlin
