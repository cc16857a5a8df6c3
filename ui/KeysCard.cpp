/*
 * Draws the two turn-key caps side by side in the card's slot: each gets a width from its label,
 * or an equal share when both would not fit, and then an arrow or centred letters. An empty label
 * from keyCapLabel is the signal for an arrow, and both the measuring and the painting rely on it.
 */
#include "ui/KeysCard.h"

#include "ui/Lettering.h"

#include <algorithm>

namespace kobrlin::ui {

namespace {

constexpr uint32_t kCapFace = 0xFFEEF4FBu;
constexpr FontSpec kCapFont{FontFace::thorazin, 10, true};
constexpr int kCapGapPx = 3;
constexpr int kArrowCapPx = 15;

void fill(Image& target, int x, int y, int w, int h, uint32_t colour)
{
    // The bounds are clipped to the image, so parts of the rectangle outside it are skipped.
    for (int row = std::max(0, y); row < std::min(target.height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(target.width, x + w); ++col)
            target.pixels[static_cast<size_t>(row) * target.width + col] = colour;
}

// A key seen from above, as the card's other keys: a light cap on a darker base, both night-ringed.
void paintCap(Image& target, int x, int y, int w)
{
    // The base goes first or it would cover the cap. It spans rows y + 2 to y + 16 and the cap y
    // to y + 12, so together they fill the slot's 17 px.
    blendImage(target, roundedBox(w, 15, 3, 1, kSnowShadow, kNightBlue), x, y + 2);
    blendImage(target, roundedBox(w - 2, 13, 3, 1, kCapFace, kNightBlue), x + 1, y);
}

// An arrow 8 px long with a 4-px head, pointing left (-1) or right (+1), centred on (cx, cy).
void paintArrow(Image& target, int cx, int cy, int direction)
{
    fill(target, cx - 4, cy, 8, 2, kNightBlue);
    // The shaft covers columns cx - 4 to cx + 3; the tip is its outermost column on the pointing
    // side. From there the head's columns grow 2, 4, 6 and 8 px tall, centred on the two-row
    // shaft.
    const int tip = direction < 0 ? cx - 4 : cx + 3;
    for (int i = 0; i < 4; ++i)
        fill(target, tip - direction * i, cy - i, 1, 2 + 2 * i, kNightBlue);
}

int capWidth(TextRasterizer& text, int key)
{
    const std::string label = keyCapLabel(key);
    // A label 5 px wide still gets the minimum of 15 px; one of 20 px gets 27.
    return label.empty() ? kArrowCapPx : std::max(kArrowCapPx, text.textWidth(kCapFont, label) + 7);
}

} // namespace

std::string keyCapLabel(int virtualKey)
{
    if (virtualKey == vk::left || virtualKey == vk::right)
        return {};
    // Virtual-key codes of letters and digits equal their ASCII characters, capitals for letters,
    // so the code is itself the label.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return std::string(1, static_cast<char>(virtualKey));
    // Function keys have consecutive codes: vk::f1 + 4 gives "F5".
    if (virtualKey >= vk::f1 && virtualKey < vk::f1 + 12)
        return "F" + std::to_string(virtualKey - vk::f1 + 1);
    switch (virtualKey) {
    case vk::up: return "\u2191";
    case vk::down: return "\u2193";
    case vk::space: return "Space";
    case vk::tab: return "Tab";
    case vk::enter: return "Enter";
    case vk::home: return "Home";
    case vk::end: return "End";
    case vk::del: return "Del";
    default: return "?";
    }
}

void paintTurnKeys(Image& target, TextRasterizer& text, int cardX, int cardY, const TurnKeys& keys)
{
    // Two wide names are drawn narrower rather than past the slot.
    const bool crowded = capWidth(text, keys.left) + kCapGapPx + capWidth(text, keys.right) > kTurnKeysSlot.w;
    int x = cardX + kTurnKeysSlot.x;
    const int y = cardY + kTurnKeysSlot.y;
    for (const int key : {keys.left, keys.right}) {
        // When crowded, each cap gets (50 - 3) / 2 = 23 px, so both and the gap take 49 of the
        // slot's 50.
        const int w = crowded ? (kTurnKeysSlot.w - kCapGapPx) / 2 : capWidth(text, key);
        paintCap(target, x, y, w);
        const std::string label = keyCapLabel(key);
        if (label.empty()) {
            // The direction follows the key and not its place in the slot, so swapped arrows still
            // point their own way.
            paintArrow(target, x + w / 2, y + 5, key == vk::left ? -1 : 1);
        } else {
            const Image letters = text.render(kCapFont, label, kNightBlue);
            // Centred on the 13-px cap face, not on the full height with the base.
            blendImage(target, letters, x + (w - letters.width) / 2, y + (13 - letters.height) / 2);
        }
        x += w + kCapGapPx;
    }
}

} // namespace kobrlin::ui
