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
    // A kick cut short by leaving for the menu would otherwise carry the new gift sideways or up
    // from its start.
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
    host.kicked(direction, a.points);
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
    // An up kick suspends the fall, or the equal steps down and up would cancel out and the gift
    // would hang still. In a side kick the fall ends at 201 or 202.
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

// Turning its own timer off keeps the type unchanged until a scored kick, a miss or a new round
// asks again.
void drawNextGift(GameState& s, RoundHost& host)
{
    s.giftType = host.drawGiftType();
    host.disableTimer(TimerId::giftDraw);
}

static void roundEndCheck(GameState& s, RoundHost& host)
{
    // Time 0 still plays; the round ends at -1 or with no lives left. Two lives left add 200
    // points, and they do so before the report, so that it finds the final score.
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
    // Without a kick flag nothing changes and the timer runs on, so a locked stance holds until
    // its kick starts.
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

namespace {

// The gift's way while its ticks may be quiet: falling unkicked, or kicked one way only.
enum class GiftWay { falling, left, right, up, other };

GiftWay giftWay(const GameState& s)
{
    const int kicks = int{s.kickLeft} + int{s.kickRight} + int{s.kickUp};
    if (kicks != 1)
        return kicks == 0 ? GiftWay::falling : GiftWay::other;
    return s.kickLeft ? GiftWay::left : s.kickRight ? GiftWay::right : GiftWay::up;
}

// Steps of `step` that a distance left to go still has room for, the one that gets there not counted.
int64_t stepsShortOf(int64_t distance, int32_t step)
{
    return distance > 0 ? (distance + step - 1) / step : 0;
}

bool catchZoneClear(const GameState& s, GiftWay way)
{
    switch (way) {
    case GiftWay::falling: // the falling gift's quiet steps keep it above the zone
    case GiftWay::up: return s.giftY <= kCatchTopY;
    case GiftWay::left: return s.giftX <= kCatchLeftAfterX;                      // and further left
    case GiftWay::right: return s.giftX > kCatchRightToX && s.giftY > kFallEndY; // and further right
    case GiftWay::other: break;
    }
    return false;
}

int64_t quietSteps(const GameState& s, GiftWay way, bool lockRunning)
{
    if (s.speedX <= 0 || s.speedY <= 0)
        return 0;
    if (way == GiftWay::falling) // down until the gift would enter the zone
        return s.giftY <= kCatchTopY ? (int64_t{kCatchTopY} - s.giftY) / s.speedY : 0;
    if (!lockRunning) // the step would start the stance lock
        return 0;
    switch (way) { // out until the step that scores
    case GiftWay::left: return stepsShortOf(int64_t{s.giftX} - kLeftExitX, s.speedX);
    case GiftWay::right: return stepsShortOf(int64_t{kRightExitX} - s.giftX, s.speedX);
    case GiftWay::up: return stepsShortOf(int64_t{s.giftY} - kTopExitY, s.speedY);
    case GiftWay::falling:
    case GiftWay::other: break;
    }
    return 0;
}

} // namespace

QuietTicks quietTicks(const GameState& s, bool lockRunning)
{
    QuietTicks q{}; // the draw, the window's timers: none
    const GiftWay way = giftWay(s);
    if (way == GiftWay::other)
        return q;
    const auto at = [&q](TimerId id) -> int64_t& { return q[static_cast<size_t>(id)]; };
    // Nothing while the gift keeps clear of the zone and the round is on.
    if (s.lives >= 1 && s.timeLeft >= 0 && catchZoneClear(s, way))
        at(TimerId::catchZone) = TimerEngine::kEndlessTicks;
    at(TimerId::roundClock) = std::max<int64_t>(0, int64_t{s.timeLeft} - (kHeartbeatTicks + 1)); // to the heartbeats
    at(TimerId::giftMotion) = quietSteps(s, way, lockRunning);
    if (!((s.inputLocked && s.kickLeft) || s.kickRight || s.kickUp)) // the lock's ticks release nothing
        at(TimerId::kickLock) = TimerEngine::kEndlessTicks;
    at(TimerId::popupFade) = std::max(0, s.popupAlpha);
    at(TimerId::missFade) = std::max(0, s.missAlpha);
    return q;
}

void passQuietTicks(GameState& s, TimerId id, int64_t count)
{
    const auto ticks = static_cast<int32_t>(count);
    switch (id) {
    case TimerId::roundClock: s.timeLeft -= ticks; break;
    case TimerId::giftMotion: {
        if (s.giftY <= kFallEndY && !s.kickUp) { // falls until it is down, whichever way it is kicked
            const int64_t falls = std::min<int64_t>(count, (int64_t{kFallEndY} - s.giftY) / s.speedY + 1);
            s.giftY = static_cast<int32_t>(s.giftY + falls * s.speedY);
        }
        if (s.kickLeft)
            s.giftX -= ticks * s.speedX;
        if (s.kickRight)
            s.giftX += ticks * s.speedX;
        if (s.kickUp)
            s.giftY -= ticks * s.speedY;
        break;
    }
    case TimerId::popupFade: s.popupAlpha -= ticks; break;
    case TimerId::missFade: s.missAlpha -= ticks; break;
    case TimerId::catchZone:
    case TimerId::kickLock:
    case TimerId::giftDraw:
    case TimerId::hint:
    case TimerId::count: break;
    }
}

// Wraps round at both ends: from the starting stance 1, two rights give 3, the left kick, and two
// lefts give 8 and then 7, the right kick.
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
