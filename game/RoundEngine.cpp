/*
 * Binds the round's rules, which are free functions over a GameState, to the timers, the gift
 * generator and the listener. Time enters through advance or advanceOne: the timer engine picks
 * the tick, fire hands it to its rule, and the rule acts back through the RoundHost overrides.
 * startPoint and restore carry the state, the generator's position and the round timers' phases
 * together.
 */
#include "game/RoundEngine.h"

#include "base/VirtualKeys.h"

namespace kobrlin {

RoundKey roundKey(int virtualKey, bool paused)
{
    const bool pauseKey = virtualKey == vk::p || virtualKey == vk::pause;
    if (paused) // Escape a second time leaves, as the menu button; Santa stands still meanwhile
        return pauseKey ? RoundKey::togglePause : virtualKey == vk::escape ? RoundKey::toMenu : RoundKey::turn;
    // Window keys come out as turn too, so a caller that must tell them apart asks isWindowKey
    // itself.
    return pauseKey || virtualKey == vk::escape ? RoundKey::togglePause : RoundKey::turn;
}

bool isWindowKey(int virtualKey)
{
    return virtualKey == vk::f10 || virtualKey == vk::f11 || virtualKey == vk::m;
}

RoundEngine::RoundEngine(uint32_t seed, RoundListener& listener) : listener_(listener), random_(seed)
{
    // The timer engine's clock stands at 0 here, so the first catch zone tick is due at 15625 and
    // the first clock tick at 1100000.
    timers_.enable(TimerId::catchZone);
    timers_.enable(TimerId::roundClock);
}

void RoundEngine::setUp()
{
    initBeforeSeed(state_);
    initAfterSeed(state_);
}

void RoundEngine::start()
{
    startRound(state_, *this);
}

void RoundEngine::backToMenu()
{
    returnToMenu(state_, *this);
}

void RoundEngine::setRenderTick(bool enabled)
{
    // Stored before the listener is told, so a callback that asks renderTick() gets the new value.
    renderTick_ = enabled;
    listener_.renderTickChanged(enabled);
}

// Inlined into the tick loop: a call per tick costs as much as the rules of most ticks.
[[gnu::always_inline]] inline void RoundEngine::fire(TimerId id)
{
    switch (id) {
    case TimerId::catchZone: checkCatchZone(state_, *this); break;
    case TimerId::roundClock: tickRoundClock(state_, *this); break;
    case TimerId::giftMotion: moveGift(state_, *this); break;
    case TimerId::giftDraw: drawNextGift(state_, *this); break;
    case TimerId::kickLock: releaseKickLock(state_, *this); break;
    case TimerId::popupFade: fadePopup(state_, *this); break;
    case TimerId::missFade: fadeMissSign(state_, *this); break;
    case TimerId::hint:
    case TimerId::count: listener_.otherTimerDue(id); break;
    }
}

void RoundEngine::passQuietTicks(Micros until)
{
    // The rules say how many coming ticks of each timer are quiet; the timer engine moves the due
    // times and hands the counts back to be applied at once.
    timers_.passQuietTicks(until, quietTicks(state_, timers_.enabled(TimerId::kickLock)),
                           [this](TimerId id, int64_t count) { kobrlin::passQuietTicks(state_, id, count); });
}

void RoundEngine::advance(Micros now, TimerEngine::Stalls stalls)
{
    // A tick that throws has been taken off its timer already: the ticks after it come as due.
    for (;;) {
        try {
            timers_.advance(
                now, [this](TimerId id) { fire(id); },
                [this](Micros until) {
                    if (mayBeQuiet(state_))
                        passQuietTicks(until);
                },
                stalls);
            return;
        } catch (...) {
            // The default tickFailed rethrows and so ends this call early; a listener that returns
            // sends the loop back in with the same `now` for the remaining ticks.
            listener_.tickFailed(std::current_exception());
        }
    }
}

bool RoundEngine::advanceOne(Micros now)
{
    try {
        return timers_.advanceOne(now, [this](TimerId id) { fire(id); });
    } catch (...) {
        listener_.tickFailed(std::current_exception());
        // The failed tick was used up, so it counts as delivered and a caller looping until false
        // goes on.
        return true;
    }
}

RoundStartPoint RoundEngine::startPoint(Micros origin) const
{
    RoundStartPoint p;
    p.state = state_;
    p.seed = random_.seed();
    p.draws = random_.taken();
    for (TimerId id : kRoundTimers)
        p.timers[static_cast<size_t>(id)] = timers_.phase(id, origin);
    return p;
}

void RoundEngine::restore(const RoundStartPoint& point, Micros origin)
{
    state_ = point.state;
    random_.reseed(point.seed, point.draws);
    for (TimerId id : kRoundTimers)
        timers_.setPhase(id, point.timers[static_cast<size_t>(id)], origin);
}

void RoundEngine::startFrom(const Replay& replay)
{
    // Goes first because restore tells the listener nothing; what start did to the state, the
    // generator and the round timers is then overwritten.
    start();
    restore({replay.start, replay.seed, replay.draws, replay.timers}, timers_.now());
}

} // namespace kobrlin
