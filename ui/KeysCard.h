#pragma once
// The turn keys on the help panel's keys card. The card's picture leaves their slot blank and the
// game draws the two caps there, in the card's look, from the keys the player turns Santa with: the
// arrows unless the settings remap them (WindowPainter::setTurnKeys). Arrows are drawn as arrows,
// so they need no glyph the page's fonts may lack; any other key shows its name. Window thread only.
#include "assets/Image.h"
#include "base/VirtualKeys.h"
#include "ui/Controls.h"
#include "ui/Text.h"

#include <string>

namespace kobrlin::ui {

// The slot in the card's pixels (the card's generator leaves the same rectangle blank).
constexpr ScreenRect kTurnKeysSlot{6, 33, 50, 17};

struct TurnKeys {
    int left = vk::left;
    int right = vk::right;
    bool operator==(const TurnKeys&) const = default;
};

// A key's name on its cap: letters and digits as themselves, a few named keys; empty for the arrows.
std::string keyCapLabel(int virtualKey);

// Paints both caps into the slot of the card whose top-left lies at (cardX, cardY) in `target`.
void paintTurnKeys(Image& target, TextRasterizer& text, int cardX, int cardY, const TurnKeys& keys);

} // namespace kobrlin::ui
