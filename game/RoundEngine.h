#pragma once
// The round as an engine: the round variables, the gift generator, the timers, their dispatch to
// the rules and the pause, behind a few commands (start, turn, speed, pause, back to the menu)
// and time (advance). It reports what happened in game terms to its listener and names no
// control, screen or file. The window, the scenario runner (through the window), the replays and
// the score server's checker all drive this one class. One thread at a time; a thread may own
// many engines.
//
// Invariants: while paused, every round timer is frozen; the window's own timers (the hint) are
// this engine's timers too, so that every tick of a step comes in one time order, and their ticks
// go to the listener untouched.
#include "game/GameState.h"
#include "game/GiftRandom.h"
#include "game/Pause.h"
#include "game/Replay.h"
#include "game/Round.h"
#include "game/Timers.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>

namespace kobrlin {

// What the engine tells whoever drives it. Every callback runs on the engine's thread, inside
// the command or the advance that caused it.
class RoundListener {
public:
    virtual ~RoundListener() = default;
    virtual void playSound(SoundId /*sound*/) {}
    virtual void renderTickChanged(bool /*running*/) {}
    virtual void happened(RoundEvent /*event*/) {}
    virtual void lifeLost(int32_t /*livesLeft*/) {}
    virtual void kicked(KickDirection /*house*/, int32_t /*points*/) {}
    // A tick of a timer that is not the round's (TimerId::hint).
    virtual void otherTimerDue(TimerId /*id*/) {}
    // A tick's rule threw: the rest of that tick is skipped, the next ones come as due. The
    // window's error boundary takes it from here.
    virtual void tickFailed(std::exception_ptr error) { std::rethrow_exception(error); }
};

// Where a round stands, for a replay to start from or for the window to go back to.
struct RoundStartPoint {
    GameState state;
    uint32_t seed = 0;
    uint64_t draws = 0;
    std::array<TimerPhase, kTimerCount> timers{}; // the round timers', relative to an origin
};

// A key on the game screen, as the round takes it (M and the window's keys are not the round's).
enum class RoundKey { turn, togglePause, toMenu };
RoundKey roundKey(int virtualKey, bool paused);
// Keys that are the window's (full screen, scale, music), not the round's: a replay neither keeps
// nor plays them.
bool isWindowKey(int virtualKey);

class RoundEngine final : private RoundHost {
public:
    // The engine as the window has it at creation: the render tick, the catch zone and the clock
    // run from the start.
    RoundEngine(uint32_t seed, RoundListener& listener);

    const GameState& state() const { return state_; }
    const TimerEngine& timers() const { return timers_; }
    // The window's own timers (the hint) are enabled here.
    TimerEngine& timers() { return timers_; }
    bool paused() const { return pause_.paused(); }
    bool renderTick() const { return renderTick_; }
    uint32_t seed() const { return random_.seed(); }
    uint64_t draws() const { return random_.taken(); }

    // The start values of a new window, and the local best the game-over dialog compares with.
    void setUp();
    void setBestScore(int32_t best) { state_.bestScore = best; }
    // The next gifts come from `seed`, as after `draws` outputs.
    void reseed(uint32_t seed, uint64_t draws) { random_.reseed(seed, draws); }

    // Commands.
    void start();
    void turn(int virtualKey) { turnSanta(state_, virtualKey); }
    void chooseSpeed(Speed speed) { kobrlin::chooseSpeed(state_, speed); }
    void pause() { pause_.pause(timers_); }
    void resume() { pause_.resume(timers_); }
    void backToMenu();

    // Time: every tick due by `now`, in time order; or only the earliest (false when none is due).
    // Quiet ticks (game/Round.h) pass in stretches. A caller whose clock is never late keeps the
    // stalled ticks (TimerEngine::advance), so that one call goes as far as many short ones.
    void advance(Micros now, TimerEngine::Stalls stalls = TimerEngine::Stalls::dropped);
    bool advanceOne(Micros now);
    std::optional<Micros> nextDue() const { return timers_.nextDue(); }
    Micros now() const { return timers_.now(); }

    // The round's standing with its timers relative to `origin`, and the same set back at another.
    RoundStartPoint startPoint(Micros origin) const;
    void restore(const RoundStartPoint& point, Micros origin);
    // Starts a round and sets it to where the replay's started, now.
    void startFrom(const Replay& replay);

private:
    // RoundHost
    void playSound(SoundId sound) override { listener_.playSound(sound); }
    void enableTimer(TimerId id) override { timers_.enable(id); }
    void disableTimer(TimerId id) override { timers_.disable(id); }
    void setRenderTick(bool enabled) override;
    void report(RoundEvent event) override { listener_.happened(event); }
    void livesChanged(int32_t lives) override { listener_.lifeLost(lives); }
    int32_t drawGiftType() override { return random_.drawType(); }
    void kicked(KickDirection house, int32_t points) override { listener_.kicked(house, points); }

    void fire(TimerId id);
    void passQuietTicks(Micros until);

    RoundListener& listener_;
    GiftRandom random_;
    GameState state_;
    TimerEngine timers_;
    RoundPause pause_;
    bool renderTick_ = true;
};

} // namespace kobrlin
