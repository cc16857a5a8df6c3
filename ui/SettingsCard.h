#pragma once
// The player's settings as a card beside the help panel, in the shared top ten's place and look
// (snow white, the panels' caption red, night-blue text of 13 px for a 7 px x-height, at least
// 4.5:1 against the card): the language, by its own name between a back and an on arrow, beside
// the caption; the music's and the effects' volume as
// ten steps between a minus and a plus, the two turn keys as key caps, and one line that says
// what to do. The card's places (kSettingsPlaces) are its controls' rectangles too, so that the
// pointer, a tap and the keys' highlight find the same things the card draws. Pure pixel work;
// window thread only.
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/SharedTableCard.h"
#include "ui/Text.h"

#include <array>
#include <string>
#include <vector>

namespace kobrlin::ui {

constexpr ScreenRect kSettingsCardRect = kSharedTableRect;

// What the card can be pointed at, in the order the keys' highlight goes through it.
enum class SettingsPlace {
    languageBack,
    languageOn,
    musicLess,
    musicMore,
    effectsLess,
    effectsMore,
    turnLeft,
    turnRight
};
constexpr size_t kSettingsPlaceCount = 8;
// Each place within the card.
constexpr std::array<ScreenRect, kSettingsPlaceCount> kSettingsPlaces{{
    {134, 1, 16, 19},
    {297, 1, 16, 19},
    {64, 21, 16, 20},
    {134, 21, 16, 20},
    {227, 21, 16, 20},
    {297, 21, 16, 20},
    {74, 44, 72, 20},
    {237, 44, 72, 20},
}};

// The card's controls, a place each, in the same order.
constexpr std::array<ControlId, kSettingsPlaceCount> kSettingsPlaceControls{
    ControlId::languageBackPlace, ControlId::languageOnPlace,  ControlId::musicLessPlace, ControlId::musicMorePlace,
    ControlId::effectsLessPlace,  ControlId::effectsMorePlace, ControlId::turnLeftPlace,  ControlId::turnRightPlace};

struct SettingsView {
    int musicVolume = 10; // 0..10
    int effectsVolume = 10;
    std::string turnLeft; // the key caps' texts
    std::string turnRight;
    std::string language; // the language spoken, by its own name
    int highlighted = -1; // a SettingsPlace, or -1
    int choosing = -1;    // SettingsPlace::turnLeft or turnRight while its new key is awaited, or -1
    bool operator==(const SettingsView&) const = default;
};

// The finished card, kSettingsCardRect's size.
Image settingsCard(TextRasterizer& text, const SettingsView& view);

// The card as texts, for a page that draws it again larger for a thumb: one item per row of
// places that change one thing (a volume's minus and plus, a key cap), in the card's own grid.
struct SettingsItem {
    int row = 0; // the card's row, top first, and its first column (0 left, 1 right)
    int column = 0;
    int columns = 1; // how many columns its places stand in
    std::string label;
    int level = -1;    // a volume's steps lit, of ten; -1 where the item is no volume
    std::string value; // what the item shows between its places, if anything
    struct Place {
        SettingsPlace place;
        std::string face; // the place's own text: its sign or its key cap
        bool operator==(const Place&) const = default;
    };
    std::vector<Place> places;
    bool operator==(const SettingsItem&) const = default;
};
struct SettingsTexts {
    std::string caption;
    std::string hint;
    std::vector<SettingsItem> items; // in the places' order
};
SettingsTexts settingsTexts(const SettingsView& view);

} // namespace kobrlin::ui
