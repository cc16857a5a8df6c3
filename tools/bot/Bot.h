#pragma once
// The autoplay bot: plays whole rounds of the real game through the scenario runner, as a
// perfect player would. For each gift it reads the type once it is drawn, turns Santa the
// short way round to the house where the gift scores best, and lets the catch zone kick it;
// at the round end it types a name and leaves the dialog with OK.
//
// Thread: the runner's (single-threaded). Invariant: between rounds the menu is shown.
#include "tools/scenario/Scenario.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace kobrlin::bot {

struct RoundReport {
    int giftsSeen = 0;   // gift types read
    int giftsScored = 0; // gifts whose flight ended with an award
    int misses = 0;      // gifts Santa could have been turned for, and was not
    // Gifts Santa could not turn for: a round that ends while a gift is in the catch zone
    // leaves the stance locked, round start does not unlock it, and only the next gift's
    // arrival in the zone does.
    int lockedMisses = 0;
    int32_t score = 0; // final score, lives bonus included
    int32_t bestPossible = 0;
    bool newBest = false; // the dialog offered the name box
    bool saved = false;   // the high-score file holds this round's score and name
    bool ended = false;   // the game-over dialog opened and was left to the menu
    std::string problem;  // why the round does not count as clean; empty when it does

    bool matches() const { return ended && problem.empty() && misses == 0 && score == bestPossible; }
};

// Points of the best house for a gift type.
int32_t bestPoints(int32_t giftType);
// Stance that kicks a gift of this type to its best house (3 left, 7 right, 5 up).
int32_t bestPose(int32_t giftType);
// Signed number of right-arrow presses (negative: left-arrow presses) from one stance to
// another, the shorter way round.
int turnSteps(int32_t from, int32_t to);

class Bot {
public:
    Bot(scenario::Runner& runner, std::string name) : runner_(runner), name_(std::move(name)) {}
    // Every gift and every miss to this stream (for chasing a bad round).
    void setTrace(std::ostream* trace) { trace_ = trace; }
    // Called with the gift's number in the round (1, 2, ...) once its type is read; tests use
    // it to change the world mid-round.
    void setOnGift(std::function<void(int)> onGift) { onGift_ = std::move(onGift); }
    // Each key the bot presses to this stream, a line each: the milliseconds since its START
    // click and the key's name (the timeline another player, a finger say, can press again).
    void setKeyLog(std::ostream* keys) { keys_ = keys; }

    // Starts a round from the menu, plays it to the end and leaves the dialog. `daily`: the day's
    // round (the button beside START) instead of START.
    RoundReport playRound(bool daily = false);

private:
    void leaveDialog(RoundReport& report);
    bool gameOverShown() const;

    scenario::Runner& runner_;
    std::string name_;
    std::ostream* trace_ = nullptr;
    std::ostream* keys_ = nullptr;
    std::function<void(int)> onGift_;
};

} // namespace kobrlin::bot
