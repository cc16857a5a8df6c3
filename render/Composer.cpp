#include "render/Composer.h"

#include "base/Decimal.h"
#include "base/GameError.h"
#include "game/Gifts.h"
#include "game/Round.h"
#include "i18n/Messages.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace kobrlin::render {

namespace {

constexpr int kSantaX = 170;
constexpr int kSantaY = 190;
constexpr int kCoupleX = 130;
constexpr int kCoupleY = 10;
constexpr Rect kMissRect{170, 260, 250, 290};

// Longest int32 text is "-2147483648".

// A sprite missing from the book fails as the catalogue's own lookup does, naming the sprite
// the rules asked for; only a broken state gets here, and it stops the frame at that layer.
[[noreturn]] void notFound(std::string_view prefix, std::string_view value)
{
    throw GameError(i18n::tr("Image '%s' not found", std::string(prefix) + std::string(value)));
}

[[noreturn]] void notFound(std::string_view prefix, int32_t value)
{
    notFound(prefix, decimal(value));
}

// A numbered series of sprites (stances, kick frames): `first` is number `from`.
SpriteId numbered(SpriteId first, int from, int count, std::string_view prefix, int32_t number)
{
    if (number < from || number >= from + count)
        notFound(prefix, number);
    return static_cast<SpriteId>(indexOf(first) + static_cast<size_t>(number - from));
}

// The score popup shows the points as text; each value of the scoring table has its sprite.
SpriteId popupSprite(const std::string& value)
{
    static constexpr std::pair<std::string_view, SpriteId> kPopups[] = {
        {"10", SpriteId::popup10},       {"20", SpriteId::popup20},   {"40", SpriteId::popup40},
        {"50", SpriteId::popup50},       {"100", SpriteId::popup100}, {"-20", SpriteId::popupMinus20},
        {"-50", SpriteId::popupMinus50}, {"00", SpriteId::missSign}};
    for (const auto& [text, sprite] : kPopups)
        if (text == value)
            return sprite;
    notFound("label", value);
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

void composeFrame(const GameState& state, const SpriteBook& sprites, Surface* surface, FrameHost& host)
{
    host.showScore(state.score);
    const Sprite& square = sprites.sprite(SpriteId::square);
    // The square is opaque and covers the playfield: clearing first would only be drawn over.
    const bool squareCovers =
        !square.transparent && square.image.width >= kPlayfieldWidth && square.image.height >= kPlayfieldHeight;
    if (surface && !squareCovers)
        fillSurface(*surface, 0);

    drawAt(surface, square, 0, 0);
    if (const std::optional<SpriteId> gift = giftSprite(state.giftType))
        drawAt(surface, sprites.sprite(*gift), state.giftX, state.giftY);
    drawAt(surface, sprites.sprite(SpriteId::couple), kCoupleX, kCoupleY);

    if (state.kicking) {
        // Flags are independent; several set means several sprites, one over the other.
        if (state.kickLeft)
            drawAt(surface, sprites.sprite(numbered(SpriteId::kickLeft0, 0, 2, "santakopl0", state.kickLeftFrame)),
                   kSantaX, kSantaY);
        if (state.kickRight)
            drawAt(surface, sprites.sprite(numbered(SpriteId::kickRight0, 0, 2, "santakopr0", state.kickRightFrame)),
                   kSantaX, kSantaY);
        if (state.kickUp)
            drawAt(surface, sprites.sprite(numbered(SpriteId::kickUp0, 0, 2, "santakopup0", state.kickUpFrame)),
                   kSantaX, kSantaY);
    } else {
        drawAt(surface, sprites.sprite(numbered(SpriteId::stance1, 1, kStanceCount, "santa0", state.pose)), kSantaX,
               kSantaY);
    }

    // The popup's sprite is checked even when invisible: a bad value must fail every frame, not
    // only while fading.
    drawBlendedIn(surface, sprites.sprite(SpriteId::missSign), kMissRect, state.missAlpha);
    const Rect popupRect{state.popupX, state.popupY, farEdge(state.popupX, kPopupWidth),
                         farEdge(state.popupY, kPopupHeight)};
    drawBlendedIn(surface, sprites.sprite(popupSprite(state.popupValue)), popupRect, state.popupAlpha);

    host.showTimeLeft(state.timeLeft);
    if (surface)
        host.presentFrame();
}

} // namespace kobrlin::render
