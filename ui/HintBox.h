#pragma once
// The tool-tip: a hint in the game's lettering on a small rounded snow-white card, placed by
// the pointer and always wholly inside the window. Window thread only.
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/Text.h"

#include <string>

namespace kobrlin::ui {

constexpr FontSpec kHintFont{FontFace::thorazin, 16, false};
constexpr int kHintBelowPointerPx = 20; // under the cursor's picture
constexpr int kHintAbovePointerPx = 4;

struct HintPlace {
    int x = 0, y = 0;
    bool operator==(const HintPlace&) const = default;
};

// Top-left of a w x h hint for the pointer at (x, y): below the pointer, moved left when it
// would cross the right edge and above the pointer when it would cross the bottom edge; never
// outside the area (a hint larger than the area keeps its top-left corner inside).
HintPlace placeHint(int pointerX, int pointerY, int w, int h, int areaW = kClientWidth, int areaH = kClientHeight);

// The finished card, shadow included (its size is the hint's size for placeHint).
Image hintCard(TextRasterizer& text, const std::string& utf8);

} // namespace kobrlin::ui
