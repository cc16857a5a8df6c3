// The settings card as texts for a page that draws it again for a thumb: an item for each thing
// the card changes, grouped from the card's own places, each with the texts the card shows.
#include "ui/SettingsCard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace kobrlin::ui {
namespace {

// Builds settings views by hand, turns them into texts with settingsTexts, and checks the items
// against the card's own rectangles and place numbers. The helper here fills volumes, key caps and
// the place awaiting a key, where -1 means none is waiting; the language is left for a test to
// set. The cases first check that the grouping covers the card, then what volume, key and language
// items show, and last how a waiting key cap changes them.
SettingsView view(int music, int effects, std::string left, std::string right, int choosing = -1)
{
    SettingsView v;
    v.musicVolume = music;
    v.effectsVolume = effects;
    v.turnLeft = std::move(left);
    v.turnRight = std::move(right);
    v.choosing = choosing;
    return v;
}

TEST(SettingsTexts, EveryPlaceBelongsToOneItemOfItsOwnRowAndColumn)
{
    const SettingsTexts texts = settingsTexts(view(7, 0, "←", "→"));
    std::set<int> seen;
    std::set<std::pair<int, int>> cells;
    for (const SettingsItem& item : texts.items) {
        ASSERT_FALSE(item.places.empty());
        // insert reports false in second when the cell is already taken, so two items sharing a
        // row and column fail here.
        EXPECT_TRUE(cells.insert({item.row, item.column}).second) << item.label;
        for (const SettingsItem::Place& p : item.places) {
            EXPECT_TRUE(seen.insert(static_cast<int>(p.place)).second);
            const ScreenRect& r = kSettingsPlaces[static_cast<size_t>(p.place)];
            // Places grouped into one item must lie at the same height on the card, so each is
            // compared with the item's first place.
            EXPECT_EQ(r.y, kSettingsPlaces[static_cast<size_t>(item.places.front().place)].y) << item.label;
        }
    }
    // No place was seen twice, so reaching the full count means that none was left out either.
    EXPECT_EQ(seen.size(), kSettingsPlaceCount);
    EXPECT_FALSE(texts.caption.empty());
    EXPECT_FALSE(texts.hint.empty());
}

TEST(SettingsTexts, VolumesShowTheirLevelBetweenMinusAndPlusAndKeysTheirCaps)
{
    const SettingsTexts texts = settingsTexts(view(7, 0, "←", "A"));
    // Finds the item that owns a place, by copy. When none does, it returns a blank item whose
    // empty places stop the test at the size assertions before they are indexed.
    auto itemOf = [&](SettingsPlace place) {
        for (const SettingsItem& item : texts.items)
            for (const SettingsItem::Place& p : item.places)
                if (p.place == place)
                    return item;
        return SettingsItem{};
    };
    const SettingsItem music = itemOf(SettingsPlace::musicLess);
    EXPECT_EQ(music.level, 7);
    ASSERT_EQ(music.places.size(), 2u);
    EXPECT_EQ(music.places[0].face, "−");
    EXPECT_EQ(music.places[1].place, SettingsPlace::musicMore);
    EXPECT_EQ(music.places[1].face, "+");
    EXPECT_EQ(music.row, itemOf(SettingsPlace::effectsMore).row);
    // Level 0 is a silent volume that still has a level; -1, as on the key item below, marks an
    // item without one.
    EXPECT_EQ(itemOf(SettingsPlace::effectsLess).level, 0);
    const SettingsItem right = itemOf(SettingsPlace::turnRight);
    EXPECT_EQ(right.level, -1);
    ASSERT_EQ(right.places.size(), 1u);
    EXPECT_EQ(right.places[0].face, "A");
    EXPECT_LT(music.row, right.row);
    EXPECT_LT(itemOf(SettingsPlace::turnLeft).column, right.column);
}

TEST(SettingsTexts, TheLanguageIsOneItemAcrossBothColumnsWithItsNameBetweenTheArrows)
{
    SettingsView v = view(10, 10, "←", "→");
    v.language = "Čeština";
    const SettingsTexts texts = settingsTexts(v);
    ASSERT_FALSE(texts.items.empty());
    // Must stay a reference into texts.items: the loop below skips this item by comparing
    // addresses, and a copy would never match.
    const SettingsItem& language = texts.items.front();
    ASSERT_EQ(language.places.size(), 2u);
    EXPECT_EQ(language.places[0].place, SettingsPlace::languageBack);
    EXPECT_EQ(language.places[1].place, SettingsPlace::languageOn);
    EXPECT_EQ(language.value, "Čeština");
    EXPECT_EQ(language.columns, 2);
    EXPECT_TRUE(language.label.empty());
    for (const SettingsItem& item : texts.items)
        if (&item != &language)
            EXPECT_EQ(item.columns, 1) << item.label;
}

TEST(SettingsTexts, AKeyCapAwaitingItsKeyShowsTheWaitAndTheHintSaysPressAKey)
{
    const SettingsTexts calm = settingsTexts(view(10, 10, "←", "→"));
    // Only choosing differs from the calm view, so the changed hint comes from the wait alone.
    const SettingsTexts waiting = settingsTexts(view(10, 10, "←", "→", static_cast<int>(SettingsPlace::turnLeft)));
    EXPECT_NE(calm.hint, waiting.hint);
    // The else belongs to the inner if on the place. The waiting cap shows "…" in place of its
    // "←", while the other cap keeps its key.
    for (const SettingsItem& item : waiting.items)
        for (const SettingsItem::Place& p : item.places)
            if (p.place == SettingsPlace::turnLeft)
                EXPECT_EQ(p.face, "…");
            else if (p.place == SettingsPlace::turnRight)
                EXPECT_EQ(p.face, "→");
}

} // namespace
} // namespace kobrlin::ui
