#pragma once
// The render tick: composes one playfield frame from GameState, in the fixed order of layers,
// writes the head-up labels and presents. Reads GameState only. Window thread only.
#include "assets/Image.h"
#include "game/GameState.h"
#include "render/Surface.h"

#include <string>

namespace kobrlin::render {

// What the render tick needs of the window around it.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // label is "skore" or "cas"; the window repaints only when the text changed.
    virtual void setLabelText(const char* label, const std::string& text) = 0;
    virtual void presentFrame() = 0;
};

// DXTimer1Timer. surface is null while the playfield does not exist: then the labels are
// still written and nothing is drawn or presented. A sprite name without a sprite throws
// GameError from findSprite, which stops the frame at that layer.
void DXTimer1Timer(const GameState& state, const SpriteBook& sprites, Surface* surface, FrameHost& host);

// Decimal text: minus sign for negatives, no leading zeros, no grouping.
std::string decimal(int32_t value);

} // namespace kobrlin::render
