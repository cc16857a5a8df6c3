#pragma once
// What a paused round shows over its playfield: the frozen picture dimmed to night blue and
// "PAUZA" ("PAUSE" in English) in the game's lettering (white, blue outline, shadow to the lower right), centred.
// Window thread only.
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/Text.h"

namespace kobrlin::ui {

constexpr FontSpec kPauseFont{FontFace::thorazin, 56, true};
constexpr uint32_t kPauseDim = 0x8C0F1E38u; // night blue at 55 %

// Paints onto `over` (the layer above the playfield) within `playfield`.
void paintPauseSign(Image& over, TextRasterizer& text, const ScreenRect& playfield);

} // namespace kobrlin::ui
