#pragma once
// The gift types and the scoring table: the one source of truth for both.
#include "base/AssetIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kobrlin {

enum class KickDirection { left = 0, right = 1, up = 2 };

struct Award {
    SoundId sound;
    int32_t points; // added to the score; negative subtracts
};

struct GiftType {
    SpriteId sprite;
    std::array<Award, 3> awards; // indexed by KickDirection: left (old woman), right (young man), up (couple)
};

constexpr int kGiftTypeCount = 12;

inline constexpr std::array<GiftType, kGiftTypeCount> kGiftTypes{{
    {SpriteId::phone, {{{SoundId::thanks, 10}, {SoundId::wow, 100}, {SoundId::coupleSigh, 40}}}},
    {SpriteId::television, {{{SoundId::thanks, 40}, {SoundId::wow, 50}, {SoundId::scream, -50}}}},
    {SpriteId::skinCream, {{{SoundId::thanks, 100}, {SoundId::grunt, -50}, {SoundId::scream, -20}}}},
    {SpriteId::condom, {{{SoundId::grunt, -50}, {SoundId::wow, 40}, {SoundId::coupleBliss, 100}}}},
    {SpriteId::gel, {{{SoundId::ooh, -20}, {SoundId::wow, 20}, {SoundId::coupleBliss, 100}}}},
    {SpriteId::vibrator, {{{SoundId::grunt, -50}, {SoundId::grunt, -20}, {SoundId::coupleBliss, 100}}}},
    {SpriteId::snowboard, {{{SoundId::ooh, -20}, {SoundId::wow, 100}, {SoundId::scream, -50}}}},
    {SpriteId::glasses, {{{SoundId::thanks, 50}, {SoundId::wow, 10}, {SoundId::scream, -50}}}},
    {SpriteId::tShirt, {{{SoundId::thanks, 40}, {SoundId::wow, 40}, {SoundId::coupleSigh, 10}}}},
    {SpriteId::walkingStick, {{{SoundId::thanks, 100}, {SoundId::grunt, -50}, {SoundId::coupleBliss, 50}}}},
    {SpriteId::bat, {{{SoundId::thanks, 10}, {SoundId::wow, 50}, {SoundId::coupleSigh, 40}}}},
    {SpriteId::lamp, {{{SoundId::thanks, 20}, {SoundId::wow, 40}, {SoundId::coupleSigh, 10}}}},
}};

// The sprite of a gift type; none outside 0..11 (such a type draws no gift).
inline std::optional<SpriteId> giftSprite(int32_t giftType)
{
    if (giftType < 0 || giftType >= kGiftTypeCount)
        return std::nullopt;
    return kGiftTypes[static_cast<std::size_t>(giftType)].sprite;
}

inline const Award& awardFor(int32_t giftType, KickDirection direction)
{
    return kGiftTypes[static_cast<std::size_t>(giftType)].awards[static_cast<std::size_t>(direction)];
}

} // namespace kobrlin
