#pragma once
// The signs over the playfield. What a paused round shows: the frozen picture dimmed to night blue and
// "PAUZA" ("PAUSE" in English) in the game's lettering (white, blue outline, shadow to the lower right)
// with "P = pokračovat" ("P to resume") smaller beneath it, the two lines centred as one block;
// where a touch has been seen the line names the page's green resume button instead. Window thread only.
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/Text.h"

namespace kobrlin::ui {

constexpr FontSpec kPauseFont{FontFace::thorazin, 56, true};
constexpr FontSpec kPauseHintFont{FontFace::thorazin, 22, true};
constexpr int kPauseOutlinePx = 3;
constexpr int kPauseHintOutlinePx = 2;
constexpr int kPauseLineGapPx = 4;
constexpr uint32_t kPauseDim = 0x8C0F1E38u; // night blue at 55 %

// Paints onto `over` (the layer above the playfield) within `playfield`.
// touch: the player plays by touch (no P key to speak of).
void paintPauseSign(Image& over, TextRasterizer& text, const ScreenRect& playfield, bool touch = false);

// A demo on the menu: "DEMO" in the same lettering and "klávesa: zpět do menu" ("a key: back to
// the menu", which is what a key does) under it, the two centred on each other on a night plate in
// the playfield's top right corner, where neither Santa, a falling gift nor a house is; the round
// undimmed around the plate.
constexpr FontSpec kDemoFont{FontFace::thorazin, 40, true};
constexpr FontSpec kDemoHintFont{FontFace::thorazin, 16, true};
constexpr int kDemoMarginPx = 8;
constexpr int kDemoPlatePadPx = 4;
constexpr uint32_t kDemoPlate = 0xB421406Eu; // night blue at 70 %
constexpr int kDemoSignWidthPx = 206;
constexpr int kDemoSignHeightPx = 84;
void paintDemoSign(Image& over, TextRasterizer& text, const ScreenRect& playfield);
// A kept round being watched (a top-ten row, `--replay`): "ZÁZNAM" ("REPLAY") and "P pauza,
// klávesa konec" ("P pauses, a key stops") in the same place and look.
void paintReplaySign(Image& over, TextRasterizer& text, const ScreenRect& playfield);
// Where the demo's sign may paint.
constexpr ScreenRect demoSignRect(const ScreenRect& playfield)
{
    return {playfield.x + playfield.w - kDemoSignWidthPx, playfield.y, kDemoSignWidthPx, kDemoSignHeightPx};
}

} // namespace kobrlin::ui
