#include "render/Composer.h"

#include "game/Gifts.h"
#include "game/Round.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace kobrlin::render {

namespace {

constexpr int kSantaX = 170;
constexpr int kSantaY = 190;
constexpr int kCoupleX = 130;
constexpr int kCoupleY = 10;
constexpr Rect kMissRect{170, 260, 250, 290};

// Longest int32 text is "-2147483648".
constexpr size_t kDecimalBufferSize = 12;

// Rebuilds name in place so one buffer serves every layer of the tick; short names stay
// within the small-string storage and never touch the heap.
const std::string& numberedName(std::string& name, std::string_view prefix, int32_t value)
{
    char digits[kDecimalBufferSize];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    name.assign(prefix);
    name.append(digits, result.ptr);
    return name;
}

// A popup placed near the int limit must not wrap its far edge around.
int farEdge(int32_t start, int extent)
{
    const int64_t edge = static_cast<int64_t>(start) + extent;
    return edge > INT32_MAX ? INT32_MAX : static_cast<int>(edge);
}

void drawAt(Surface* surface, const Sprite& sprite, int x, int y)
{
    if (surface)
        drawSprite(*surface, sprite, x, y);
}

void drawBlendedIn(Surface* surface, const Sprite& sprite, Rect rect, int opacity)
{
    if (surface)
        drawSpriteBlended(*surface, sprite, rect, opacity);
}

} // namespace

std::string decimal(int32_t value)
{
    char digits[kDecimalBufferSize];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

void composeFrame(const GameState& state, const SpriteBook& sprites, Surface* surface, FrameHost& host)
{
    if (surface)
        fillSurface(*surface, 0);
    host.showScore(state.score);

    std::string name;
    name.assign("namesti");
    drawAt(surface, sprites.findSprite(name), 0, 0);

    if (const char* gift = giftSpriteName(state.giftType)) {
        name.assign(gift);
        drawAt(surface, sprites.findSprite(name), state.giftX, state.giftY);
    }

    name.assign("milenci");
    drawAt(surface, sprites.findSprite(name), kCoupleX, kCoupleY);

    if (state.kicking) {
        // Flags are independent; several set means several sprites, one over the other.
        if (state.kickLeft)
            drawAt(surface, sprites.findSprite(numberedName(name, "santakopl0", state.kickLeftFrame)), kSantaX,
                   kSantaY);
        if (state.kickRight)
            drawAt(surface, sprites.findSprite(numberedName(name, "santakopr0", state.kickRightFrame)), kSantaX,
                   kSantaY);
        if (state.kickUp)
            drawAt(surface, sprites.findSprite(numberedName(name, "santakopup0", state.kickUpFrame)), kSantaX, kSantaY);
    } else {
        drawAt(surface, sprites.findSprite(numberedName(name, "santa0", state.pose)), kSantaX, kSantaY);
    }

    // Looked up even when invisible: a bad name must fail every frame, not only while fading.
    name.assign("label00");
    drawBlendedIn(surface, sprites.findSprite(name), kMissRect, state.missAlpha);

    name.assign("label");
    name.append(state.popupValue);
    const Rect popupRect{state.popupX, state.popupY, farEdge(state.popupX, kPopupWidth),
                         farEdge(state.popupY, kPopupHeight)};
    drawBlendedIn(surface, sprites.findSprite(name), popupRect, state.popupAlpha);

    host.showTimeLeft(state.timeLeft);
    if (surface)
        host.presentFrame();
}

} // namespace kobrlin::render
