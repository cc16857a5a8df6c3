#pragma once
// The catalogue's sound effects and playfield sprites by id, in the catalogue tables' order
// (assets/CatalogueTables.h checks its tables against these lists when it compiles). Code names
// a sound or a sprite by its id, so a misspelt one does not compile and nothing is looked up by
// name while the game runs; the quoted names are the catalogue's own (its error messages, the
// scenario runner's sound lines). Compile-time constants, any thread.
#include <array>
#include <cstddef>
#include <string_view>

namespace kobrlin {

// clang-format off
#define KOBRLIN_SOUNDS(X) \
    X(scream, "screem") X(click, "click") X(hover, "over") X(coupleSigh, "sex1") X(coupleBliss, "sex2") \
    X(grunt, "uh") X(wow, "wow") X(ooh, "oo") X(thanks, "thank") X(heartbeat, "tep") X(cough, "kasel")

#define KOBRLIN_SPRITES(X) \
    X(square, "namesti") \
    X(phone, "mobil") X(television, "tele") X(skinCream, "plet") X(condom, "condom") X(gel, "gel") \
    X(vibrator, "vibr") X(snowboard, "prkno") X(glasses, "bryle") X(tShirt, "triko") X(walkingStick, "hul") \
    X(bat, "palka") X(lamp, "lampa") \
    X(stance1, "santa01") X(stance2, "santa02") X(stance3, "santa03") X(stance4, "santa04") \
    X(stance5, "santa05") X(stance6, "santa06") X(stance7, "santa07") X(stance8, "santa08") \
    X(kickLeft0, "santakopl00") X(kickLeft1, "santakopl01") X(kickUp0, "santakopup00") X(kickUp1, "santakopup01") \
    X(kickRight0, "santakopr00") X(kickRight1, "santakopr01") \
    X(couple, "milenci") \
    X(missSign, "label00") X(popup10, "label10") X(popup20, "label20") X(popup40, "label40") X(popup50, "label50") \
    X(popup100, "label100") X(popupMinus20, "label-20") X(popupMinus50, "label-50")
// clang-format on

enum class SoundId {
#define KOBRLIN_ASSET_ID(id, name) id,
    KOBRLIN_SOUNDS(KOBRLIN_ASSET_ID)
};

enum class SpriteId {
    KOBRLIN_SPRITES(KOBRLIN_ASSET_ID)
#undef KOBRLIN_ASSET_ID
};

#define KOBRLIN_ASSET_NAME(id, name) std::string_view(name),
inline constexpr std::array kSoundNames = {KOBRLIN_SOUNDS(KOBRLIN_ASSET_NAME)};
inline constexpr std::array kSpriteNames = {KOBRLIN_SPRITES(KOBRLIN_ASSET_NAME)};
#undef KOBRLIN_ASSET_NAME

constexpr size_t kSoundCount = kSoundNames.size();
constexpr size_t kSpriteCount = kSpriteNames.size();

constexpr size_t indexOf(SoundId id)
{
    return static_cast<size_t>(id);
}
constexpr size_t indexOf(SpriteId id)
{
    return static_cast<size_t>(id);
}
constexpr std::string_view soundName(SoundId id)
{
    return kSoundNames[indexOf(id)];
}
constexpr std::string_view spriteName(SpriteId id)
{
    return kSpriteNames[indexOf(id)];
}

} // namespace kobrlin
