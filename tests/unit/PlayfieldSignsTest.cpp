// The lettering the game draws itself over the playfield and on the keys card: the demo's and a
// replay's signs on their night plate, the turn keys in the slot the keys card leaves, and the
// top ten's dates.
#include "FakeText.h"

#include "app/TopTen.h"
#include "assets/Catalogue.h"
#include "i18n/Messages.h"
#include "ui/KeysCard.h"
#include "ui/Lettering.h"
#include "ui/PauseSign.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kobrlin::ui {
namespace {

constexpr ScreenRect kPlayfield{72, 33, 425, 296};
constexpr uint32_t kWhite = 0xFFFFFFFFu;

Image blank(int w, int h, uint32_t colour = 0)
{
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h, colour);
    return image;
}

TEST(PlayfieldSigns, DemoAndReplaySignsLieOnAPlateInsideTheirCorner)
{
    BlockText text;
    for (auto paint : {paintDemoSign, paintReplaySign}) {
        Image over = blank(640, 480);
        paint(over, text, kPlayfield);
        const ScreenRect corner = demoSignRect(kPlayfield);
        int plate = 0;
        for (int y = 0; y < over.height; ++y)
            for (int x = 0; x < over.width; ++x) {
                const uint32_t p = over.at(x, y);
                if (p == 0)
                    continue;
                ASSERT_TRUE(corner.contains(x, y)) << x << "," << y;
                plate += (p & 0xFFFFFFu) == (kDemoPlate & 0xFFFFFFu);
            }
        // Between the letters the plate shows, never the playfield bare (BlockText leaves gaps).
        EXPECT_GT(plate, 200);
    }
}

TEST(PlayfieldSigns, ReplaySignSaysWhatItIs)
{
    // Drawn from the texts: another word than the demo's, in both languages.
    EXPECT_NE(i18n::tr("ZÁZNAM"), i18n::tr("DEMO"));
    i18n::setLanguage(i18n::Language::en);
    EXPECT_EQ(i18n::tr("ZÁZNAM"), "REPLAY");
    EXPECT_EQ(i18n::tr("klávesa: zpět do menu"), "a key: back to menu");
    i18n::setLanguage(i18n::Language::cs);
}

TEST(PlayfieldSigns, TheMissSignStandsOnAPlateOfItsOwn)
{
    // The rules draw it at most at 200/255: between and inside its letters only its own plate
    // may show through, never the cobbles.
    for (i18n::Language language : {i18n::Language::cs, i18n::Language::en}) {
        const Catalogue catalogue(language);
        const Image& sign = catalogue.sprite(SpriteId::missSign).image;
        int left = sign.width, right = -1, top = sign.height, bottom = -1;
        for (int y = 0; y < sign.height; ++y)
            for (int x = 0; x < sign.width; ++x)
                if (sign.at(x, y) != kKeyGreen) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        int seeThrough = 0;
        for (int y = top + 3; y <= bottom - 3; ++y)
            for (int x = left + 3; x <= right - 3; ++x)
                seeThrough += sign.at(x, y) == kKeyGreen;
        EXPECT_EQ(seeThrough, 0);
        EXPECT_GE(right - left, 70);
    }
}

TEST(KeysCard, TheCardLeavesTheTurnKeysSlotBlankInBothLanguages)
{
    for (i18n::Language language : {i18n::Language::cs, i18n::Language::en}) {
        const Catalogue catalogue(language);
        const Picture* card = catalogue.picture("Image25");
        ASSERT_NE(card, nullptr);
        for (int y = kTurnKeysSlot.y; y < kTurnKeysSlot.y + kTurnKeysSlot.h; ++y)
            for (int x = kTurnKeysSlot.x; x < kTurnKeysSlot.x + kTurnKeysSlot.w; ++x)
                EXPECT_GE(card->image.at(x, y) & 0xFF, 0xF0u) << x << "," << y;
    }
}

TEST(KeysCard, TurnKeysAreDrawnInTheSlotAsArrowsOrByName)
{
    BlockText text;
    struct Case {
        TurnKeys keys;
        bool named;
    };
    for (const Case& c : {Case{{}, false}, Case{{'A', 'D'}, true}}) {
        Image card = blank(170, 270, kWhite);
        paintTurnKeys(card, text, 0, 0, c.keys);
        int night = 0;
        for (int y = 0; y < card.height; ++y)
            for (int x = 0; x < card.width; ++x) {
                if (card.at(x, y) == kWhite)
                    continue;
                const ScreenRect slot = kTurnKeysSlot;
                ASSERT_TRUE(slot.contains(x, y)) << x << "," << y;
                night += card.at(x, y) == kNightBlue;
            }
        EXPECT_GT(night, 60); // two ringed caps and what is on them
    }
    EXPECT_EQ(keyCapLabel(vk::left), "");
    EXPECT_EQ(keyCapLabel('A'), "A");
    EXPECT_EQ(keyCapLabel(vk::f1 + 4), "F5");
}

} // namespace
} // namespace kobrlin::ui

namespace kobrlin {
namespace {

TEST(TopTenDate, NamesTheMonthSoNoReaderTakesItForTheDay)
{
    struct Case {
        const char* date;
        const char* czech;
        const char* english;
    };
    const Case cases[] = {{"2027-01-03", "3.I.27", "3 Jan 27"},
                          {"2026-12-24", "24.XII.26", "24 Dec 26"},
                          {"2027-08-31", "31.VIII.27", "31 Aug 27"},
                          {"27-1-3", "27-1-3", "27-1-3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(topTenDate(c.date), c.czech);
        i18n::setLanguage(i18n::Language::en);
        EXPECT_EQ(topTenDate(c.date), c.english);
        i18n::setLanguage(i18n::Language::cs);
    }
}

} // namespace
} // namespace kobrlin
