#pragma once
// The game's own look for things drawn while it runs (hint boxes, the pause sign): rounded
// boxes with a soft shadow to the lower right, lettering in "thorazin" with an outline painted
// under the fill. Pure pixel work on Images, no platform. Window thread only.
#include "assets/Image.h"
#include "ui/Text.h"

#include <string>

namespace kobrlin::ui {

// The palette these use.
constexpr uint32_t kSnowWhite = 0xFFF4F8FFu;
constexpr uint32_t kSnowShadow = 0xFFB9C9E3u;
constexpr uint32_t kNightBlue = 0xFF21406Eu;
constexpr uint32_t kRowHighlight = 0xFFDDEBFAu;     // a pale winter blue behind the row the keys are on
constexpr uint32_t kRowHighlightText = 0xFFE8501Eu; // the lit buttons' orange

// Source-over blending of `src` (ARGB, straight alpha) onto `dst`.
uint32_t blendOver(uint32_t src, uint32_t dst);
// Draws `image` with its top-left at (x, y), blended, clipped to the target.
void blendImage(Image& target, const Image& image, int x, int y);
// Blends `colour` (its alpha included) over every pixel of the rectangle, clipped.
void tintRect(Image& target, int x, int y, int w, int h, uint32_t colour);

// A w x h box with corners of `radius` px, `border` px of `borderColour` around `fill`,
// antialiased edges; alpha 0 outside.
Image roundedBox(int w, int h, int radius, int border, uint32_t fill, uint32_t borderColour);

// Text in `fill` with an outline of `outlinePx` in `outline` around every glyph; the image
// grows by the outline on each side. Empty when the rasteriser draws nothing.
Image outlinedText(TextRasterizer& text, const FontSpec& font, const std::string& utf8, uint32_t fill, uint32_t outline,
                   int outlinePx);

} // namespace kobrlin::ui
