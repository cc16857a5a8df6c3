/*
 * Letters the signs laid over a playfield: a large centred one for a paused round, a small corner
 * one for a demo or a replay. Both kinds go the same way: letteredLine turns words into a pair of
 * images, their measured sizes decide where the block stands, and paintLine blends them. Nothing
 * is kept here between calls, so the layout follows whatever size the translated words come out
 * at.
 */
#include "ui/PauseSign.h"

#include "i18n/Messages.h"
#include "ui/Lettering.h"

#include <algorithm>

namespace kobrlin::ui {

namespace {

constexpr int kShadowPx = 4;
constexpr int kHintShadowPx = 2;
constexpr uint32_t kShadow = 0xA0050D1Cu;

struct Line {
    Image letters;
    Image shadow;
    int shadowPx;
};

// The shadow takes the same font, words and outline width as the letters, so the two images match
// in shape; one translucent colour for fill and outline makes it a flat silhouette.
Line letteredLine(TextRasterizer& text, const FontSpec& font, const std::string& words, int outlinePx, int shadowPx)
{
    return {outlinedText(text, font, words, kSnowWhite, kNightBlue, outlinePx),
            outlinedText(text, font, words, kShadow, kShadow, outlinePx), shadowPx};
}

void paintLine(Image& over, const Line& line, const ScreenRect& playfield, int y)
{
    const int x = playfield.x + (playfield.w - line.letters.width) / 2;
    // The shadow goes first, or it would darken the letters it overlaps. Its offset does not count
    // in the centring above.
    blendImage(over, line.shadow, x + line.shadowPx, y + line.shadowPx);
    blendImage(over, line.letters, x, y);
}

} // namespace

void paintPauseSign(Image& over, TextRasterizer& text, const ScreenRect& playfield, bool touch)
{
    tintRect(over, playfield.x, playfield.y, playfield.w, playfield.h, kPauseDim);
    const Line word = letteredLine(text, kPauseFont, i18n::tr("PAUZA"), kPauseOutlinePx, kShadowPx);
    // Without lettering the playfield still stays dimmed.
    if (word.letters.width == 0)
        return;
    // The way back into the round, small under the word; the pair is centred as one.
    const Line hint =
        letteredLine(text, kPauseHintFont, touch ? i18n::tr("klepni na zelené tlačítko") : i18n::tr("P = pokračovat"),
                     kPauseHintOutlinePx, kHintShadowPx);
    // Zero stands for no hint: the word is then centred alone and the last step is skipped. With a
    // 60 px word and a 26 px hint in a 400 px playfield this is 30, the word starts 155 px down
    // and the hint 219 px down.
    const int hintHeight = hint.letters.width == 0 ? 0 : kPauseLineGapPx + hint.letters.height;
    const int y = playfield.y + (playfield.h - word.letters.height - hintHeight) / 2;
    paintLine(over, word, playfield, y);
    if (hintHeight > 0)
        paintLine(over, hint, playfield, y + word.letters.height + kPauseLineGapPx);
}

namespace {

// Two lines centred on each other on a night plate in the playfield's top right corner.
void paintCornerSign(Image& over, TextRasterizer& text, const ScreenRect& playfield, const std::string& title,
                     const std::string& hintText)
{
    const Line word = letteredLine(text, kDemoFont, title, kPauseOutlinePx, kShadowPx);
    if (word.letters.width == 0)
        return;
    const Line hint = letteredLine(text, kDemoHintFont, hintText, kPauseHintOutlinePx, kHintShadowPx);
    const ScreenRect box = demoSignRect(playfield);
    // Centred on each other, the wider line kept off the playfield's right edge.
    const int width = std::max(word.letters.width, hint.letters.width);
    // Anchored at the right edge and growing to the left. The plate adds its padding on both
    // sides, so it stays inside demoSignRect while the wider line is at most 194 px: 206 less the
    // 8 px margin and 4 px of padding.
    const ScreenRect column{box.x + box.w - kDemoMarginPx - width, box.y, width, box.h};
    const int y = box.y + kDemoMarginPx;
    // The plate keeps trees and fence posts from crossing the letters.
    const int height = word.letters.height + hint.letters.height + kHintShadowPx;
    blendImage(over,
               roundedBox(width + 2 * kDemoPlatePadPx, height + 2 * kDemoPlatePadPx, 6, 0, kDemoPlate, kDemoPlate),
               column.x - kDemoPlatePadPx, y - kDemoPlatePadPx);
    paintLine(over, word, column, y);
    if (hint.letters.width > 0)
        paintLine(over, hint, column, y + word.letters.height);
}

} // namespace

void paintDemoSign(Image& over, TextRasterizer& text, const ScreenRect& playfield)
{
    paintCornerSign(over, text, playfield, i18n::tr("DEMO"), i18n::tr("klávesa: zpět do menu"));
}

void paintReplaySign(Image& over, TextRasterizer& text, const ScreenRect& playfield)
{
    paintCornerSign(over, text, playfield, i18n::tr("ZÁZNAM"), i18n::tr("P pauza, klávesa konec"));
}

} // namespace kobrlin::ui
