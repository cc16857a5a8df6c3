/*
 * Paints a tool-tip's card and finds its place by the pointer. The size of the image hintCard
 * returns is what placeHint must be given, as the shadow is part of it.
 */
#include "ui/HintBox.h"

#include "ui/Lettering.h"

#include <algorithm>

namespace kobrlin::ui {

namespace {

constexpr int kPadXPx = 7, kPadYPx = 3;
constexpr int kRadiusPx = 6;
constexpr int kBorderPx = 2;
constexpr int kShadowPx = 2; // light from the upper left: the shadow falls to the lower right
constexpr uint32_t kShadow = 0x5A0A1A33u;

} // namespace

HintPlace placeHint(int pointerX, int pointerY, int w, int h, int areaW, int areaH)
{
    HintPlace p{pointerX, pointerY + kHintBelowPointerPx};
    if (p.x + w > areaW)
        p.x = areaW - w;
    // With areaH 400, h 30 and the pointer at 390, the hint would end at 440, so it goes to 390 -
    // 4 - 30 = 356.
    if (p.y + h > areaH)
        p.y = pointerY - kHintAbovePointerPx - h;
    // Also catches a flip above the pointer that ran past the top edge.
    p.x = std::max(0, std::min(p.x, areaW - w));
    p.y = std::max(0, std::min(p.y, areaH - h));
    return p;
}

Image hintCard(TextRasterizer& text, const std::string& utf8)
{
    const Image letters = text.render(kHintFont, utf8, kNightBlue);
    // Text lower than the font's pixel height still gets a row of that height, and is centred in
    // it below.
    const int textH = std::max(letters.height, kHintFont.pixelHeight);
    const int w = letters.width + 2 * (kPadXPx + kBorderPx);
    const int h = textH + 2 * (kPadYPx + kBorderPx);
    Image card;
    card.width = w + kShadowPx;
    card.height = h + kShadowPx;
    card.pixels.assign(static_cast<size_t>(card.width) * card.height, 0);
    blendImage(card, roundedBox(w, h, kRadiusPx, 0, kShadow, kShadow), kShadowPx, kShadowPx);
    blendImage(card, roundedBox(w, h, kRadiusPx, kBorderPx, kSnowWhite, kNightBlue), 0, 0);
    blendImage(card, letters, kPadXPx + kBorderPx, kPadYPx + kBorderPx + (textH - letters.height) / 2);
    return card;
}

} // namespace kobrlin::ui
