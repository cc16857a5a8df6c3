// Hint boxes and the pause sign: where they go and that they are drawn in the game's look.
#include "ui/Lettering.h"
#include "FakeText.h"
#include "i18n/Messages.h"
#include "ui/HintBox.h"
#include "ui/PauseSign.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kobrlin::ui {
namespace {

// One pointer position and card size, with the place the hint must get. The label also becomes the
// test's name, so two labels must differ in their letters or digits.
struct PlaceCase {
    const char* where;
    int pointerX, pointerY, w, h;
    HintPlace expected;
};

class HintPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HintPlacement, StaysWhollyInsideTheWindow)
{
    const PlaceCase& c = GetParam();
    const HintPlace p = placeHint(c.pointerX, c.pointerY, c.w, c.h);
    EXPECT_EQ(p, c.expected);
    // These bounds can hold only for a card that fits the window. The 700 by 500 card is put at 0,
    // 0 and still reaches past the right and bottom edges, so only its expected place is checked.
    if (c.w <= kClientWidth && c.h <= kClientHeight) {
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + c.w, kClientWidth);
        EXPECT_LE(p.y + c.h, kClientHeight);
    }
}

// The places follow from a window of 640 by 480. A card goes 20 px below the pointer: 200 + 20 =
// 220. Too far right, it slides back to 640 - 80 = 560. If it would pass the bottom, it goes 4 px
// above the pointer instead: 460 - 4 - 24 = 432. A place that is still negative becomes 0. The two
// "just fits" rows end exactly at 640 and 480, which must not count as past the edge.
INSTANTIATE_TEST_SUITE_P(
    Edges, HintPlacement,
    ::testing::Values(PlaceCase{"middle", 300, 200, 80, 24, {300, 220}},
                      PlaceCase{"right edge: moved left", 600, 200, 80, 24, {560, 220}},
                      PlaceCase{"just fits right", 560, 200, 80, 24, {560, 220}},
                      PlaceCase{"bottom edge: above the pointer", 300, 460, 80, 24, {300, 432}},
                      PlaceCase{"just fits below", 300, 436, 80, 24, {300, 456}},
                      // The "Na Menu" button in the bottom-right corner of the game screen.
                      PlaceCase{"bottom-right corner", 630, 470, 80, 24, {560, 442}},
                      PlaceCase{"left and top edges", 0, 0, 80, 24, {0, 20}},
                      PlaceCase{"pointer outside to the left and above", -30, -50, 80, 24, {0, 0}},
                      PlaceCase{"no room above either: the top edge", 300, 10, 80, 470, {300, 0}},
                      PlaceCase{"larger than the window: top-left kept inside", 10, 10, 700, 500, {0, 0}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "right edge: moved left"
        // becomes "rightedgemovedleft".
        std::string name;
        for (const char* p = info.param.where; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST(HintCard, RoundedSnowCardWithBlueBorderLetteringAndAShadowToTheLowerRight)
{
    BlockText text;
    const Image card = hintCard(text, "Na Menu");
    // 7 glyphs of 8 px, 7 px padding and a 2 px border each side, 2 px of shadow.
    ASSERT_EQ(card.width, 7 * BlockText::kAdvancePx + 2 * 9 + 2);
    ASSERT_EQ(card.height, kHintFont.pixelHeight + 2 * 5 + 2);
    // The box is the card without its shadow: 76 - 2 = 74 px wide here.
    const int boxW = card.width - 2, boxH = card.height - 2;
    EXPECT_EQ(card.at(0, 0) >> 24, 0u) << "rounded corner";
    EXPECT_EQ(card.at(boxW / 2, 0), kNightBlue) << "border";
    // x = 3 lies past the 2 px border and before the lettering, which starts at x = 9.
    EXPECT_EQ(card.at(3, boxH / 2 - 6), kSnowWhite) << "face";
    EXPECT_EQ(card.at(9, 5 + 2), kNightBlue) << "lettering";
    // The shadow is shifted right and down, so these two opposite corners of the card must stay
    // clear.
    EXPECT_EQ(card.at(card.width - 1, 0) >> 24, 0u) << "no shadow at the top right";
    EXPECT_GT(card.at(card.width - 1, card.height / 2) >> 24, 0u) << "shadow on the right";
    EXPECT_GT(card.at(card.width / 2, card.height - 1) >> 24, 0u) << "shadow below";
    EXPECT_EQ(card.at(0, card.height - 1) >> 24, 0u) << "no shadow at the bottom left";
}

TEST(PauseSign, DimsOnlyThePlayfieldAndCentresTheWordWithTheResumeKeyBeneath)
{
    BlockText text;
    Image over;
    over.width = kClientWidth;
    over.height = kClientHeight;
    // Starts fully transparent, so a pixel the sign leaves alone still reads 0.
    over.pixels.assign(static_cast<size_t>(over.width) * over.height, 0);
    // Covers columns 72 to 496 and rows 33 to 328; the probes below take the first pixels outside
    // and two opposite corners inside.
    const ScreenRect playfield{72, 33, 425, 296};
    paintPauseSign(over, text, playfield);
    EXPECT_EQ(over.at(71, 100), 0u);
    EXPECT_EQ(over.at(497, 100), 0u);
    EXPECT_EQ(over.at(200, 32), 0u);
    EXPECT_EQ(over.at(72, 33), kPauseDim);
    EXPECT_EQ(over.at(496, 328), kPauseDim);
    // "PAUZA" over "P = pokračovat" (14 code points), each with its outline on every side; the two
    // lines and the gap between them are centred in the playfield as one block.
    const int o1 = kPauseOutlinePx, o2 = kPauseHintOutlinePx;
    const int w1 = 5 * BlockText::kAdvancePx + 2 * o1, h1 = kPauseFont.pixelHeight + 2 * o1;
    // Counted in code points, not bytes: the "č" takes two bytes in UTF-8, and a width taken from
    // bytes would be one letter too wide.
    const int w2 = 14 * BlockText::kAdvancePx + 2 * o2, h2 = kPauseHintFont.pixelHeight + 2 * o2;
    // The height left over by both lines and the gap is split evenly above and below; each line is
    // then centred across on its own.
    const int y1 = 33 + (296 - h1 - kPauseLineGapPx - h2) / 2, y2 = y1 + h1 + kPauseLineGapPx;
    const int x1 = 72 + (425 - w1) / 2, x2 = 72 + (425 - w2) / 2;
    EXPECT_EQ(over.at(x1 + o1, y1 + o1), kSnowWhite);
    EXPECT_EQ(over.at(x1, y1 + h1 / 2), kNightBlue) << "outline";
    EXPECT_EQ(over.at(x1 + 6 + o1, y1 + h1 / 2), kNightBlue) << "outline between letters";
    EXPECT_EQ(over.at(x2 + o2, y2 + o2), kSnowWhite) << "the resume line's first letter";
    EXPECT_EQ(over.at(x2, y2 + h2 / 2), kNightBlue) << "the resume line's outline";
    // 13 advances lead to the 14th and last letter, and one glyph width more to the first column
    // after it.
    EXPECT_EQ(over.at(x2 + o2 + 13 * BlockText::kAdvancePx + BlockText::kGlyphPx, y2 + h2 / 2), kNightBlue)
        << "the resume line's outline after its last letter";
    EXPECT_NE(over.at(x2 + o2, y2 - kPauseLineGapPx / 2), kSnowWhite) << "a gap between the lines";
    EXPECT_LT(y2 + h2, 33 + 296) << "both lines inside the playfield";
}

TEST(PauseSign, SpeaksThePlayersLanguageAndNamesTheTouchButtonOnATouchScreen)
{
    // Notes every text it is asked to draw and still draws it. The set is compared whole, so a
    // missing or an extra text fails, while the order does not matter.
    struct Recording : BlockText {
        std::set<std::string> words;
        Image render(const FontSpec& font, const std::string& utf8, uint32_t colour) override
        {
            words.insert(utf8);
            return BlockText::render(font, utf8, colour);
        }
    };
    Image over;
    over.width = over.height = 300;
    over.pixels.assign(300 * 300, 0);
    struct Case {
        i18n::Language language;
        bool touch;
        std::set<std::string> words;
    };
    for (const Case& c : {Case{i18n::Language::cs, false, {"PAUZA", "P = pokračovat"}},
                          Case{i18n::Language::en, false, {"PAUSE", "P to resume"}},
                          Case{i18n::Language::cs, true, {"PAUZA", "klepni na zelené tlačítko"}},
                          Case{i18n::Language::en, true, {"PAUSE", "tap the green button"}}}) {
        // The language is shared state, so it must be set before the sign is painted.
        i18n::setLanguage(c.language);
        Recording text;
        paintPauseSign(over, text, {0, 0, 300, 300}, c.touch);
        EXPECT_EQ(text.words, c.words) << (c.touch ? "touch" : "keys");
    }
    // Put back because other tests, such as the one above, expect the Czech words.
    i18n::setLanguage(i18n::Language::cs);
}

TEST(PauseSign, WithoutAFontTheDimmedPlayfieldStillShowsThePause)
{
    NullTextRasterizer text;
    Image over;
    over.width = 100;
    over.height = 100;
    over.pixels.assign(100 * 100, 0);
    paintPauseSign(over, text, {10, 10, 50, 50});
    // The centre of the playfield, 10 + 50 / 2 = 35, where lettering would otherwise lie.
    EXPECT_EQ(over.at(35, 35), kPauseDim);
    EXPECT_EQ(over.at(5, 5), 0u);
}

} // namespace
} // namespace kobrlin::ui
