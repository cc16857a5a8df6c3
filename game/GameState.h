#pragma once
// The round variables. Exactly one lives in the window object; only the window thread touches it.
#include <cstdint>
#include <string>

namespace kobrlin {

struct GameState {
    int32_t pose = 0;         // 1..8, stance sprite "santa0" + pose
    bool kicking = false;     // kick sprite replaces the stance sprite
    bool inputLocked = false; // arrow keys ignored
    bool kickLeft = false;
    bool kickRight = false;
    bool kickUp = false;
    int32_t kickLeftFrame = 0;
    int32_t kickRightFrame = 0;
    int32_t kickUpFrame = 0;
    int32_t score = 0;
    int32_t timeLeft = 0; // clock ticks of 1.1 s
    int32_t bestScore = 0;
    int32_t giftX = 0;
    int32_t giftY = 0;
    int32_t speedX = 0;
    int32_t speedY = 0;
    int32_t missAlpha = 0;
    int32_t giftType = 0; // 0..11
    int32_t lives = 0;
    int32_t popupX = 0;
    int32_t popupY = 0;
    int32_t popupAlpha = 0;
    std::string popupValue; // popup sprite is "label" + popupValue

    bool operator==(const GameState&) const = default;
};

// Calls visit(name, value) for every field of GameState (const or not), in declaration order:
// the one list the scenario runner prints and reads fields by and a replay stores. A new field
// goes here too.
template <typename State, typename Visit> void forEachField(State& s, Visit&& visit)
{
    visit("pose", s.pose);
    visit("kicking", s.kicking);
    visit("inputLocked", s.inputLocked);
    visit("kickLeft", s.kickLeft);
    visit("kickRight", s.kickRight);
    visit("kickUp", s.kickUp);
    visit("kickLeftFrame", s.kickLeftFrame);
    visit("kickRightFrame", s.kickRightFrame);
    visit("kickUpFrame", s.kickUpFrame);
    visit("score", s.score);
    visit("timeLeft", s.timeLeft);
    visit("bestScore", s.bestScore);
    visit("giftX", s.giftX);
    visit("giftY", s.giftY);
    visit("speedX", s.speedX);
    visit("speedY", s.speedY);
    visit("missAlpha", s.missAlpha);
    visit("giftType", s.giftType);
    visit("lives", s.lives);
    visit("popupX", s.popupX);
    visit("popupY", s.popupY);
    visit("popupAlpha", s.popupAlpha);
    visit("popupValue", s.popupValue);
}

} // namespace kobrlin
