// The shared top ten's card: its size, two columns of five, a long name cut before the score's
// column, and "no rounds yet" when the table is empty.
#include "ui/SharedTableCard.h"

#include "FakeText.h"

#include <gtest/gtest.h>

namespace kobrlin::ui {
namespace {

constexpr uint32_t kRowBlue = 0xFF0080C0u;

// Row-coloured pixels in the card's rectangle [x0, x1) x [y0, y1).
int bluePixels(const Image& card, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += card.at(x, y) == kRowBlue;
    return n;
}

TEST(SharedTableCard, TenRowsInTwoColumnsOfFiveAndALongNameCutBeforeTheScore)
{
    BlockText text;
    std::vector<SharedTableRow> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({i, i == 1 ? std::string(15, 'W') : "Eva", 1000 - i});
    const Image card = sharedTableCard(text, rows);
    ASSERT_EQ(card.width, kSharedTableRect.w);
    ASSERT_EQ(card.height, kSharedTableRect.h);
    const int half = card.width / 2;
    const int rowsTop = 24, rowsBottom = rowsTop + 5 * 12;
    EXPECT_GT(bluePixels(card, 0, rowsTop, half, rowsBottom), 0);
    EXPECT_GT(bluePixels(card, half, rowsTop, card.width, rowsBottom), 0);
    // The first row's name, 15 blocks of 8 px, would run to 22 + 120 px: it stops at 116, and the
    // score ends at 150, with a gap between them.
    const int firstRowY = rowsTop + 5;
    EXPECT_EQ(card.at(6 + 116, firstRowY) == kRowBlue, false);
    int blueInGap = 0;
    for (int x = 6 + 116; x < 6 + 150 - 4 * BlockText::kAdvancePx + 2; ++x)
        blueInGap += card.at(x, firstRowY) == kRowBlue;
    EXPECT_EQ(blueInGap, 0);
}

TEST(SharedTableCard, AnEmptyTableSaysSo)
{
    BlockText text;
    const Image card = sharedTableCard(text, {});
    EXPECT_GT(bluePixels(card, 0, 24, card.width, card.height), 0); // "zatím žádné kolo"
    const Image one = sharedTableCard(text, {{1, "Eva", 10}});
    EXPECT_NE(card.pixels, one.pixels);
}

// A click finds the row it lands on, in the two columns of five; each row's place holds its point.
TEST(SharedTableCard, AClickFindsTheRowItLandsOn)
{
    const ScreenRect card = kSharedTableRect;
    EXPECT_EQ(sharedRowAt(card.x + 10, card.y + 24 + 1, 10), 0u);
    EXPECT_EQ(sharedRowAt(card.x + 10, card.y + 24 + 4 * 12 + 11, 10), 4u);
    EXPECT_EQ(sharedRowAt(card.x + 6 + 158 + 2, card.y + 24 + 12 + 3, 10), 6u);
    EXPECT_EQ(sharedRowAt(card.x + 10, card.y + 10, 10), std::nullopt);         // the caption
    EXPECT_EQ(sharedRowAt(card.x + 10, card.y + 24 + 3 * 12, 3), std::nullopt); // no fourth row
    EXPECT_EQ(sharedRowAt(card.x - 1, card.y + 30, 10), std::nullopt);
    for (size_t row = 0; row < 10; ++row) {
        const ScreenRect r = sharedRowRect(row);
        EXPECT_EQ(sharedRowAt(r.x + r.w / 2, r.y + r.h / 2, 10), row);
        EXPECT_TRUE(card.contains(r.x, r.y) && card.contains(r.x + r.w - 1, r.y + r.h - 1)) << row;
    }
}

} // namespace
} // namespace kobrlin::ui
