#pragma once
// The rules of a round: the tick handlers of the round's timers and the key handler. Pure
// functions of GameState; everything else they touch goes through RoundHost. Window thread.
#include "game/GameState.h"
#include "game/Gifts.h"
#include "game/Timers.h"

#include <array>
#include <cstdint>

namespace kobrlin {

// Constants of the round, in playfield pixels, ticks and points.
constexpr int32_t kGiftStartX = 190;
constexpr int32_t kGiftStartY = -40;
constexpr int32_t kFallEndY = 200; // the gift falls only while giftY <= this
constexpr int32_t kLeftExitX = -40;
constexpr int32_t kRightExitX = 430;
constexpr int32_t kTopExitY = 60;
constexpr int32_t kStartLives = 3;
constexpr int32_t kRoundTicks = 120;
constexpr int32_t kHeartbeatTicks = 10; // the clock beats over its last ticks
constexpr int32_t kBonusPerLife = 100;
constexpr int32_t kPopupStartAlpha = 250;
constexpr int32_t kMissStartAlpha = 200;

// The catch zone at Santa's feet. Once the gift is down at kFallEndY, columns after
// kCatchLeftAfterX up to kCatchSplitX take a left kick, kCatchSplitX to kCatchRightToX a right
// kick; from kCatchSplitX rightwards, a gift below kCatchTopY takes the up kick or is missed.
constexpr int32_t kCatchLeftAfterX = 180;
constexpr int32_t kCatchSplitX = 190;
constexpr int32_t kCatchRightToX = 200;
constexpr int32_t kCatchTopY = 190;

// Santa's stances are 1..8; these three kick, by KickDirection (left, right, up). In the
// others a gift in the catch zone is missed.
inline constexpr int32_t kKickStances[3] = {3, 7, 5};
constexpr int32_t kStanceCount = 8;
constexpr int32_t kickStance(KickDirection direction)
{
    return kKickStances[static_cast<int>(direction)];
}
constexpr bool isMissStance(int32_t pose)
{
    return pose >= 1 && pose <= kStanceCount && pose != kKickStances[0] && pose != kKickStances[1] &&
           pose != kKickStances[2];
}

// The score popup: its top-left by kick direction (left, right, up) and its size.
struct PopupPlace {
    int32_t x, y;
};
inline constexpr PopupPlace kPopupPlaces[3] = {{0, 230}, {350, 230}, {180, 60}};
constexpr int32_t kPopupWidth = 80;
constexpr int32_t kPopupHeight = 30;

// The gift's speed: pixels per fall tick, the same across and down.
enum class Speed { slow, fast };
constexpr int32_t kSlowStepPx = 1;
constexpr int32_t kFastStepPx = 2;

// What the rules report to the window, which decides what each one shows.
enum class RoundEvent {
    started,    // the game screen replaces the menu and every life shows again
    ended,      // the game-over dialog opens; the score holds its lives bonus
    backToMenu, // the menu covers the game screen
};

// What the rules need of the window around them. The rules speak in game terms; no control
// is named on this side.
class RoundHost {
public:
    virtual ~RoundHost() = default;
    virtual void playSound(SoundId sound) = 0;
    virtual void enableTimer(TimerId id) = 0;
    virtual void disableTimer(TimerId id) = 0;
    virtual void setRenderTick(bool enabled) = 0;
    virtual void report(RoundEvent event) = 0;
    virtual void livesChanged(int32_t lives) = 0; // a miss cost a life
    virtual int32_t drawGiftType() = 0;           // uniform 0..11
    // A kicked gift reached a house and scored `points` (below zero: the wrong house for it).
    virtual void kicked(KickDirection /*house*/, int32_t /*points*/) {}
};

// Start values at window creation, before and after the random seed is taken.
void initBeforeSeed(GameState& s);
void initAfterSeed(GameState& s);

// The menu's start button (after its click sound) and the in-game return to the menu.
void startRound(GameState& s, RoundHost& host);
void returnToMenu(GameState& s, RoundHost& host);

// Tick handlers.
void moveGift(GameState& s, RoundHost& host);
void drawNextGift(GameState& s, RoundHost& host);
void checkCatchZone(GameState& s, RoundHost& host);
void releaseKickLock(GameState& s, RoundHost& host);
void tickRoundClock(GameState& s, RoundHost& host);
void fadeMissSign(GameState& s, RoundHost& host);
void fadePopup(GameState& s, RoundHost& host);

// Quiet ticks: while the gift falls above the catch zone or flies clear of it, most ticks only
// count a fade or the clock down or move the gift a step, and no two of them touch the same
// value; so a stretch of them may pass at once, in any order. mayBeQuiet is the cheap first look;
// quietTicks says how many of the next ticks of `id` are quiet while every other tick meanwhile
// is (0: the next one is not; TimerEngine::kEndlessTicks: all), by TimerId, `lockRunning` whether
// the stance lock's timer is enabled; passQuietTicks is the round after `count` of them.
inline bool mayBeQuiet(const GameState& s)
{
    return int{s.kickLeft} + int{s.kickRight} + int{s.kickUp} <= 1;
}
using QuietTicks = std::array<int64_t, kTimerCount>;
QuietTicks quietTicks(const GameState& s, bool lockRunning);
void passQuietTicks(GameState& s, TimerId id, int64_t count);

// The speed buttons of the game screen (after their click sound).
void chooseSpeed(GameState& s, Speed speed);

// Key-down of the window with a virtual key code; every key-down counts, auto-repeat too.
void turnSanta(GameState& s, int virtualKey);

// Scores a kicked gift that has left the playfield.
void award(GameState& s, RoundHost& host, KickDirection direction);

} // namespace kobrlin
