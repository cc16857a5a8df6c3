#include "ui/PauseSign.h"

#include "i18n/Messages.h"
#include "ui/Lettering.h"

namespace kobrlin::ui {

namespace {

constexpr int kOutlinePx = 3;
constexpr int kShadowPx = 4;
constexpr uint32_t kShadow = 0xA0050D1Cu;

} // namespace

void paintPauseSign(Image& over, TextRasterizer& text, const ScreenRect& playfield)
{
    tintRect(over, playfield.x, playfield.y, playfield.w, playfield.h, kPauseDim);
    const std::string word = i18n::tr("PAUZA");
    const Image letters = outlinedText(text, kPauseFont, word, kSnowWhite, kNightBlue, kOutlinePx);
    if (letters.width == 0)
        return;
    const Image shadow = outlinedText(text, kPauseFont, word, kShadow, kShadow, kOutlinePx);
    const int x = playfield.x + (playfield.w - letters.width) / 2;
    const int y = playfield.y + (playfield.h - letters.height) / 2;
    blendImage(over, shadow, x + kShadowPx, y + kShadowPx);
    blendImage(over, letters, x, y);
}

} // namespace kobrlin::ui
