#pragma once
// The render tick: composes one playfield frame from GameState, in the fixed order of layers,
// reports the head-up numbers and presents. Reads GameState only. Window thread only.
#include "assets/Image.h"
#include "game/GameState.h"
#include "render/Surface.h"

#include <string>

namespace kobrlin::render {

// What the render tick needs of the window around it. The head-up numbers go out as numbers;
// the window decides where they show and repaints only when one changed.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    virtual void showScore(int32_t score) = 0;
    virtual void showTimeLeft(int32_t clockTicks) = 0;
    virtual void presentFrame() = 0;
};

// composeFrame. surface is null while the playfield does not exist: then the numbers are
// still reported and nothing is drawn or presented. A stance, kick frame or popup value that
// has no sprite throws GameError ("Image '...' not found"), which stops the frame at that layer.
void composeFrame(const GameState& state, const SpriteBook& sprites, Surface* surface, FrameHost& host);

} // namespace kobrlin::render
