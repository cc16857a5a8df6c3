#include "game/Round.h"

#include "base/VirtualKeys.h"

#include <algorithm>
#include <string>

namespace kobrlin {

void initBeforeSeed(GameState& s)
{
    s.lives = kStartLives;
}

// The values a round starts from, both at window creation and at every round start.
static void setStartValues(GameState& s)
{
    s.pose = 1;
    s.speedX = kSlowStepPx;
    s.speedY = kSlowStepPx;
    s.kickLeftFrame = 1;
    s.kickRightFrame = 1;
    s.kickUpFrame = 1;
    s.timeLeft = kRoundTicks;
    s.giftX = kGiftStartX;
    s.score = 0;
    s.giftY = kGiftStartY;
    s.popupValue = "10";
}

void initAfterSeed(GameState& s)
{
    setStartValues(s);
}

void startRound(GameState& s, RoundHost& host)
{
    s.lives = kStartLives;
    setStartValues(s);
    s.kickLeft = false;
    s.kickRight = false;
    s.kickUp = false;
    // A round that ended with a gift in the catch zone left the stance locked, and nothing
    // would unlock it before the first gift of the next round: a life lost for nothing.
    s.inputLocked = false;
    s.kicking = false;
    host.setRenderTick(true);
    host.enableTimer(TimerId::roundClock);
    host.enableTimer(TimerId::giftMotion);
    host.enableTimer(TimerId::giftDraw);
    host.enableTimer(TimerId::catchZone);
    s.score = 0;
    host.report(RoundEvent::started);
}

void chooseSpeed(GameState& s, Speed speed)
{
    const int32_t step = speed == Speed::fast ? kFastStepPx : kSlowStepPx;
    s.speedX = step;
    s.speedY = step;
}

void returnToMenu(GameState&, RoundHost& host)
{
    host.setRenderTick(false);
    host.disableTimer(TimerId::giftMotion);
    host.disableTimer(TimerId::roundClock);
    host.report(RoundEvent::backToMenu);
}

void award(GameState& s, RoundHost& host, KickDirection direction)
{
    const Award& a = awardFor(s.giftType, direction);
    host.playSound(a.sound);
    s.popupValue = std::to_string(a.points);
    s.score += a.points;
    s.popupAlpha = kPopupStartAlpha;
    host.enableTimer(TimerId::popupFade);
    const PopupPlace& place = kPopupPlaces[static_cast<int>(direction)];
    s.popupX = place.x;
    s.popupY = place.y;
}

static void restartGift(GameState& s)
{
    s.giftX = kGiftStartX;
    s.giftY = kGiftStartY;
}

void moveGift(GameState& s, RoundHost& host)
{
    if (s.giftY <= kFallEndY && !s.kickUp)
        s.giftY += s.speedY;

    if (s.kickLeft) {
        host.enableTimer(TimerId::kickLock);
        if (s.giftX <= kLeftExitX) {
            award(s, host, KickDirection::left);
            host.enableTimer(TimerId::giftDraw);
            s.kickLeft = false;
            s.kickLeftFrame = 1;
            restartGift(s);
        } else {
            s.giftX -= s.speedX;
        }
    }
    if (s.kickRight) {
        host.enableTimer(TimerId::kickLock);
        if (s.giftX >= kRightExitX) {
            award(s, host, KickDirection::right);
            host.enableTimer(TimerId::giftDraw);
            s.kickRight = false;
            s.kickRightFrame = 1;
            restartGift(s);
        } else {
            s.giftX += s.speedX;
        }
    }
    if (s.kickUp) {
        host.enableTimer(TimerId::kickLock);
        if (s.giftY > kTopExitY) {
            s.giftY -= s.speedY;
        } else {
            award(s, host, KickDirection::up);
            s.kickUp = false;
            s.kickUpFrame = 1;
            restartGift(s);
            host.enableTimer(TimerId::giftDraw);
        }
    }
}

void drawNextGift(GameState& s, RoundHost& host)
{
    s.giftType = host.drawGiftType();
    host.disableTimer(TimerId::giftDraw);
}

static void roundEndCheck(GameState& s, RoundHost& host)
{
    if (s.lives >= 1 && s.timeLeft >= 0)
        return;
    host.setRenderTick(false);
    host.disableTimer(TimerId::giftMotion);
    host.disableTimer(TimerId::roundClock);
    s.score += s.lives * kBonusPerLife;
    try {
        host.report(RoundEvent::ended);
    } catch (...) {
        // Whatever went wrong is reported once, by the handler's boundary; the round end
        // must not run again and add the bonus twice.
        host.disableTimer(TimerId::catchZone);
        throw;
    }
    host.disableTimer(TimerId::catchZone);
}

void checkCatchZone(GameState& s, RoundHost& host)
{
    // Most ticks: the gift still above the zone and the round on, so nothing to do.
    static_assert(kCatchTopY < kFallEndY);
    if (s.giftY <= kCatchTopY && s.lives >= 1 && s.timeLeft >= 0)
        return;
    // Left kick: the gift has come down to Santa's feet and is still near the start column.
    if (s.giftY >= kFallEndY && s.giftX > kCatchLeftAfterX && s.giftX <= kCatchSplitX) {
        s.inputLocked = true;
        if (s.pose == kickStance(KickDirection::left)) {
            s.kickLeft = true;
            s.kicking = true;
            host.enableTimer(TimerId::giftMotion);
        }
        host.enableTimer(TimerId::kickLock);
    }
    if (s.giftY >= kFallEndY && s.giftX >= kCatchSplitX && s.giftX <= kCatchRightToX) {
        s.inputLocked = true;
        if (s.pose == kickStance(KickDirection::right)) {
            s.kickRight = true;
            s.kicking = true;
            host.enableTimer(TimerId::giftMotion);
        }
        host.enableTimer(TimerId::kickLock);
    }
    const bool inZone = s.giftY > kCatchTopY && s.giftY <= kFallEndY && s.giftX >= kCatchSplitX;
    if (inZone) {
        s.inputLocked = true;
        if (s.pose == kickStance(KickDirection::up)) {
            s.kickUp = true;
            s.kicking = true;
            host.enableTimer(TimerId::giftMotion);
        }
        host.enableTimer(TimerId::kickLock);
    }
    if (inZone && isMissStance(s.pose)) {
        restartGift(s);
        host.enableTimer(TimerId::giftDraw);
        s.kicking = false;
        host.playSound(SoundId::cough);
        s.inputLocked = false;
        s.lives -= 1;
        host.livesChanged(s.lives);
        s.missAlpha = kMissStartAlpha;
        host.enableTimer(TimerId::missFade);
    }
    roundEndCheck(s, host);
}

void releaseKickLock(GameState& s, RoundHost& host)
{
    if ((s.inputLocked && s.kickLeft) || s.kickRight || s.kickUp) {
        s.kicking = false;
        s.inputLocked = false;
        host.disableTimer(TimerId::kickLock);
    }
}

void tickRoundClock(GameState& s, RoundHost& host)
{
    s.timeLeft -= 1;
    if (s.timeLeft >= 0 && s.timeLeft <= kHeartbeatTicks)
        host.playSound(SoundId::heartbeat);
}

void fadeMissSign(GameState& s, RoundHost& host)
{
    s.missAlpha -= 1;
    if (s.missAlpha < 0)
        host.disableTimer(TimerId::missFade);
}

void fadePopup(GameState& s, RoundHost& host)
{
    s.popupAlpha -= 1;
    if (s.popupAlpha < 0)
        host.disableTimer(TimerId::popupFade);
}

int64_t quietTicks(const GameState& s, TimerId id)
{
    if (!mayBeQuiet(s))
        return 0;
    switch (id) {
    case TimerId::catchZone: // nothing while the gift is above the zone and the round on
        return s.lives >= 1 && s.timeLeft >= 0 ? TimerEngine::kEndlessTicks : 0;
    case TimerId::roundClock: // up to the heartbeats
        return std::max<int64_t>(0, int64_t{s.timeLeft} - (kHeartbeatTicks + 1));
    case TimerId::giftMotion: // steps down until the gift would enter the zone
        return s.speedY > 0 ? (int64_t{kCatchTopY} - s.giftY) / s.speedY : 0;
    case TimerId::kickLock: // with no kick under way, releases nothing
        return TimerEngine::kEndlessTicks;
    case TimerId::popupFade: return std::max(0, s.popupAlpha);
    case TimerId::missFade: return std::max(0, s.missAlpha);
    case TimerId::giftDraw: // draws
    case TimerId::hint:     // the window's
    case TimerId::count: break;
    }
    return 0;
}

void passQuietTicks(GameState& s, TimerId id, int64_t count)
{
    const auto ticks = static_cast<int32_t>(count);
    switch (id) {
    case TimerId::roundClock: s.timeLeft -= ticks; break;
    case TimerId::giftMotion: s.giftY = static_cast<int32_t>(s.giftY + count * s.speedY); break;
    case TimerId::popupFade: s.popupAlpha -= ticks; break;
    case TimerId::missFade: s.missAlpha -= ticks; break;
    case TimerId::catchZone:
    case TimerId::kickLock:
    case TimerId::giftDraw:
    case TimerId::hint:
    case TimerId::count: break;
    }
}

void turnSanta(GameState& s, int virtualKey)
{
    if (s.inputLocked)
        return;
    if (virtualKey == vk::left) {
        s.pose -= 1;
        if (s.pose < 1)
            s.pose = kStanceCount;
    }
    if (virtualKey == vk::right) {
        s.pose += 1;
        if (s.pose > kStanceCount)
            s.pose = 1;
    }
}

} // namespace kobrlin
