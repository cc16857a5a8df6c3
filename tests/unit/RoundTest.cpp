/*
 * Checks the round's rules as plain functions on a GameState, without real timers or a window. A
 * test sets the fields its case needs, calls a rule once or in a loop, then reads the state and
 * what the fake host recorded. States come from startState, which runs the start sequence in
 * order: initBeforeSeed, initAfterSeed, startRound.
 */
#include "game/Round.h"

#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kobrlin {
namespace {

// Records requests and acts on none: an enabled timer is just a member of a set, so nothing ticks
// unless the test calls the rule itself. Enabling twice leaves one entry.
class FakeHost : public RoundHost {
public:
    void playSound(const char* name) override { sounds.push_back(name); }
    void enableTimer(TimerId id) override { enabled.insert(id); }
    void disableTimer(TimerId id) override { enabled.erase(id); }
    void setRenderTick(bool on) override { renderTick = on; }
    void report(RoundEvent event) override
    {
        // Recorded before the throw, so a test can still count the event when the end fails.
        events.push_back(event);
        if (event == RoundEvent::ended && endThrows)
            throw std::bad_alloc();
    }
    void livesChanged(int32_t n) override { lives.push_back(n); }
    int32_t drawGiftType() override { return nextType; }

    std::vector<std::string> sounds;
    std::set<TimerId> enabled;
    std::vector<RoundEvent> events;
    std::vector<int32_t> lives;
    bool renderTick = true;
    bool endThrows = false; // the window's part of the round end runs out of memory
    int32_t nextType = 0;
};

GameState startState()
{
    GameState s;
    // A host of its own, gone on return: what startRound asks for doesn't show in the test's host,
    // whose lists start empty.
    FakeHost host;
    initBeforeSeed(s);
    initAfterSeed(s);
    startRound(s, host);
    return s;
}

// Every cell of the scoring table: sound, points, popup text and place.
TEST(Scoring, AwardsEveryCellOfTheTable)
{
    struct Cell {
        int giftType;
        KickDirection direction;
        const char* sound;
        int points;
    };
    const std::vector<Cell> table{
        {0, KickDirection::left, "thank", 10},  {0, KickDirection::right, "wow", 100},
        {0, KickDirection::up, "sex1", 40},     {1, KickDirection::left, "thank", 40},
        {1, KickDirection::right, "wow", 50},   {1, KickDirection::up, "screem", -50},
        {2, KickDirection::left, "thank", 100}, {2, KickDirection::right, "uh", -50},
        {2, KickDirection::up, "screem", -20},  {3, KickDirection::left, "uh", -50},
        {3, KickDirection::right, "wow", 40},   {3, KickDirection::up, "sex2", 100},
        {4, KickDirection::left, "oo", -20},    {4, KickDirection::right, "wow", 20},
        {4, KickDirection::up, "sex2", 100},    {5, KickDirection::left, "uh", -50},
        {5, KickDirection::right, "uh", -20},   {5, KickDirection::up, "sex2", 100},
        {6, KickDirection::left, "oo", -20},    {6, KickDirection::right, "wow", 100},
        {6, KickDirection::up, "screem", -50},  {7, KickDirection::left, "thank", 50},
        {7, KickDirection::right, "wow", 10},   {7, KickDirection::up, "screem", -50},
        {8, KickDirection::left, "thank", 40},  {8, KickDirection::right, "wow", 40},
        {8, KickDirection::up, "sex1", 10},     {9, KickDirection::left, "thank", 100},
        {9, KickDirection::right, "uh", -50},   {9, KickDirection::up, "sex2", 50},
        {10, KickDirection::left, "thank", 10}, {10, KickDirection::right, "wow", 50},
        {10, KickDirection::up, "sex1", 40},    {11, KickDirection::left, "thank", 20},
        {11, KickDirection::right, "wow", 40},  {11, KickDirection::up, "sex1", 10},
    };
    const std::map<KickDirection, std::pair<int, int>> places{
        {KickDirection::left, {0, 230}}, {KickDirection::right, {350, 230}}, {KickDirection::up, {180, 60}}};
    ASSERT_EQ(table.size(), 36u);
    for (const Cell& cell : table) {
        SCOPED_TRACE("giftType " + std::to_string(cell.giftType) + " direction " +
                     std::to_string(static_cast<int>(cell.direction)));
        GameState s = startState();
        // Not zero, so that adding the points can be told from setting them: 7 and -50 must give
        // -43.
        s.score = 7;
        s.giftType = cell.giftType;
        FakeHost host;
        award(s, host, cell.direction);
        EXPECT_EQ(host.sounds, std::vector<std::string>{cell.sound});
        EXPECT_EQ(s.score, 7 + cell.points);
        EXPECT_EQ(s.popupValue, std::to_string(cell.points));
        EXPECT_EQ(s.popupAlpha, 250);
        EXPECT_TRUE(host.enabled.count(TimerId::popupFade));
        EXPECT_EQ(s.popupX, places.at(cell.direction).first);
        EXPECT_EQ(s.popupY, places.at(cell.direction).second);
    }
}

TEST(Stance, ArrowKeysTurnThroughEightStancesAndWrap)
{
    struct Case {
        std::vector<int> keys;
        int pose;
    };
    // The stance starts at 1 and goes round eight: one left wraps to 8, three lefts give 6, eight
    // rights come back to 1, and nine lefts are a full turn and one more, 8 again.
    const std::vector<Case> cases{
        {{vk::right, vk::right}, 3},         {{vk::left}, 8},
        {{vk::left, vk::left, vk::left}, 6}, {std::vector<int>(8, vk::right), 1},
        {std::vector<int>(9, vk::left), 8},  {{vk::right, 38, 40, 65, vk::right}, 3}, // other keys do nothing
    };
    for (const Case& c : cases) {
        GameState s = startState();
        for (int key : c.keys)
            turnSanta(s, key);
        EXPECT_EQ(s.pose, c.pose);
    }
}

TEST(RoundStart, FreesAStanceLeftLockedByTheLastRound)
{
    GameState s = startState();
    s.inputLocked = true;
    s.kicking = true;
    FakeHost host;
    startRound(s, host);
    EXPECT_FALSE(s.inputLocked);
    EXPECT_FALSE(s.kicking);
    turnSanta(s, vk::right);
    EXPECT_EQ(s.pose, 2);
}

TEST(Stance, KeysAreIgnoredWhileLocked)
{
    GameState s = startState();
    s.inputLocked = true;
    turnSanta(s, vk::right);
    EXPECT_EQ(s.pose, 1);
}

TEST(Speed, SpeedButtonsSetTheStepAcrossAndDown)
{
    GameState s = startState();
    chooseSpeed(s, Speed::fast);
    EXPECT_EQ(std::pair(s.speedX, s.speedY), std::pair(2, 2));
    chooseSpeed(s, Speed::slow);
    EXPECT_EQ(std::pair(s.speedX, s.speedY), std::pair(1, 1));
}

// Plays control and fall ticks alternately, as the timers deliver them, until the gift is
// scored; returns the number of fall ticks from the kick to the award.
int flightTicks(int pose, int speed, std::string& sound)
{
    GameState s = startState();
    s.pose = pose;
    s.speedX = s.speedY = speed;
    s.giftType = 0;
    FakeHost host;
    // Stays -1 until a control tick sets a kick flag. The fall tick of that same pass already
    // counts as 1.
    int sinceKick = -1;
    for (int i = 0; i < 2000; ++i) {
        checkCatchZone(s, host);
        if (sinceKick < 0 && (s.kickLeft || s.kickRight || s.kickUp))
            sinceKick = 0;
        // Drops whatever the control tick played, so that a sound found after moveGift came from
        // moveGift.
        host.sounds.clear();
        moveGift(s, host);
        if (sinceKick >= 0)
            ++sinceKick;
        if (!host.sounds.empty()) {
            sound = host.sounds.front();
            return sinceKick;
        }
    }
    return -1;
}

TEST(GiftFlight, KicksAreScoredOnTheirTick)
{
    struct Case {
        int pose, speed, tick;
        const char* sound;
    };
    // Double speed needs half the ticks, rounded up: 231 becomes 116 and 241 becomes 121. The
    // sounds are those of gift type 0 kicked left from stance 3 and right from stance 7.
    for (const Case& c :
         std::vector<Case>{{3, 1, 231, "thank"}, {3, 2, 116, "thank"}, {7, 1, 241, "wow"}, {7, 2, 121, "wow"}}) {
        std::string sound;
        EXPECT_EQ(flightTicks(c.pose, c.speed, sound), c.tick) << "pose " << c.pose << " speed " << c.speed;
        EXPECT_EQ(sound, c.sound);
    }
}

TEST(CatchZone, MissStancesCostALifeAndReportIt)
{
    // The stances with no kick; 3, 5 and 7 kick left, up and right.
    for (int pose : {1, 2, 4, 6, 8}) {
        GameState s = startState();
        s.pose = pose;
        // At this height the gift is judged on this very tick: lives go from 3 to 2, the gift goes
        // back to -40, and the timers for the miss sign and the next draw are switched on.
        s.giftY = 191;
        FakeHost host;
        checkCatchZone(s, host);
        EXPECT_EQ(s.lives, 2);
        EXPECT_EQ(host.sounds, std::vector<std::string>{"kasel"});
        EXPECT_EQ(host.lives, std::vector<int32_t>{2});
        EXPECT_EQ(s.giftY, -40);
        EXPECT_EQ(s.missAlpha, 200);
        EXPECT_FALSE(s.inputLocked);
        EXPECT_TRUE(host.enabled.count(TimerId::missFade));
        EXPECT_TRUE(host.enabled.count(TimerId::giftDraw));
    }
}

TEST(RoundEnd, TimeOutAddsTheLivesBonusAndLastLifeAddsNone)
{
    {
        GameState s = startState();
        s.score = -30;
        // A time below zero ends the round; the three lives left add 300, so -30 becomes 270.
        s.timeLeft = -1;
        FakeHost host;
        // Filled by hand, because startState's host is gone; the round end has to switch all three
        // off.
        host.enabled = {TimerId::catchZone, TimerId::giftMotion, TimerId::roundClock};
        checkCatchZone(s, host);
        EXPECT_EQ(s.score, 270);
        EXPECT_EQ(host.events, std::vector<RoundEvent>{RoundEvent::ended});
        EXPECT_FALSE(host.renderTick);
        EXPECT_TRUE(host.enabled.empty());
    }
    {
        GameState s = startState();
        // The miss takes the last life, so none is left to earn a bonus and the score stays 0.
        s.lives = 1;
        s.giftY = 195;
        FakeHost host;
        checkCatchZone(s, host);
        EXPECT_EQ(s.lives, 0);
        EXPECT_EQ(s.score, 0);
        EXPECT_EQ(host.lives, std::vector<int32_t>{0});
        EXPECT_EQ(host.events, std::vector<RoundEvent>{RoundEvent::ended});
    }
}

TEST(RoundEnd, AnyFailureInTheDialogStillEndsTheRoundOnce)
{
    GameState s = startState();
    s.timeLeft = -1;
    FakeHost host;
    host.enabled = {TimerId::catchZone, TimerId::giftMotion, TimerId::roundClock};
    // The throw comes out of report, in the middle of the round end. Score, timers and render tick
    // must still end up as after a normal end, with the bonus added once: 0 plus 300.
    host.endThrows = true;
    EXPECT_THROW(checkCatchZone(s, host), std::bad_alloc); // for the handler's boundary to report
    EXPECT_EQ(s.score, 300);
    EXPECT_EQ(host.events, std::vector<RoundEvent>{RoundEvent::ended});
    EXPECT_TRUE(host.enabled.empty()) << "the round end would run again on the next tick";
    EXPECT_FALSE(host.renderTick);
}

TEST(Clock, HeartbeatOnTheTicksThatLeaveTenToZero)
{
    GameState s = startState();
    FakeHost host;
    // From 120 to -1 takes 121 ticks. The ticks that leave 10 down to 0 are eleven, with one sound
    // for each; the last tick, to -1, is silent.
    for (int i = 0; i < 121; ++i)
        tickRoundClock(s, host);
    EXPECT_EQ(s.timeLeft, -1);
    EXPECT_EQ(host.sounds.size(), 11u);
}

TEST(Fades, StopOnTheTickAfterTheLastVisibleOne)
{
    GameState s = startState();
    FakeHost host;
    s.missAlpha = 200;
    s.popupAlpha = 250;
    host.enabled = {TimerId::missFade, TimerId::popupFade};
    int missTicks = 0, popupTicks = 0;
    // The fade itself must switch its timer off, or this loop never ends.
    while (host.enabled.count(TimerId::missFade)) {
        fadeMissSign(s, host);
        ++missTicks;
    }
    while (host.enabled.count(TimerId::popupFade)) {
        fadePopup(s, host);
        ++popupTicks;
    }
    // Alpha drops by one each tick: from 200 it takes 200 ticks to reach 0 and one more to go
    // below, where the timer stops; likewise 250 and 251.
    EXPECT_EQ(missTicks, 201);
    EXPECT_EQ(popupTicks, 251);
    EXPECT_EQ(s.missAlpha, -1);
    EXPECT_EQ(s.popupAlpha, -1);
}

} // namespace
} // namespace kobrlin
