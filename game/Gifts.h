#pragma once
// The gift types and the scoring table: the one source of truth for both.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kobrlin {

enum class KickDirection { left = 0, right = 1, up = 2 };

struct Award {
    const char* sound; // catalogue name of the effect
    int32_t points;    // added to the score; negative subtracts
};

struct GiftType {
    const char* sprite;          // catalogue name of the gift sprite
    std::array<Award, 3> awards; // indexed by KickDirection: left (old woman), right (young man), up (couple)
};

constexpr int kGiftTypeCount = 12;

inline constexpr std::array<GiftType, kGiftTypeCount> kGiftTypes{{
    {"mobil", {{{"thank", 10}, {"wow", 100}, {"sex1", 40}}}},
    {"tele", {{{"thank", 40}, {"wow", 50}, {"screem", -50}}}},
    {"plet", {{{"thank", 100}, {"uh", -50}, {"screem", -20}}}},
    {"condom", {{{"uh", -50}, {"wow", 40}, {"sex2", 100}}}},
    {"gel", {{{"oo", -20}, {"wow", 20}, {"sex2", 100}}}},
    {"vibr", {{{"uh", -50}, {"uh", -20}, {"sex2", 100}}}},
    {"prkno", {{{"oo", -20}, {"wow", 100}, {"screem", -50}}}},
    {"bryle", {{{"thank", 50}, {"wow", 10}, {"screem", -50}}}},
    {"triko", {{{"thank", 40}, {"wow", 40}, {"sex1", 10}}}},
    {"hul", {{{"thank", 100}, {"uh", -50}, {"sex2", 50}}}},
    {"palka", {{{"thank", 10}, {"wow", 50}, {"sex1", 40}}}},
    {"lampa", {{{"thank", 20}, {"wow", 40}, {"sex1", 10}}}},
}};

// Sprite name of a gift type, or nullptr outside 0..11 (such a type draws no gift).
inline const char* giftSpriteName(int32_t giftType)
{
    return giftType >= 0 && giftType < kGiftTypeCount ? kGiftTypes[static_cast<std::size_t>(giftType)].sprite : nullptr;
}

inline const Award& awardFor(int32_t giftType, KickDirection direction)
{
    return kGiftTypes[static_cast<std::size_t>(giftType)].awards[static_cast<std::size_t>(direction)];
}

} // namespace kobrlin
