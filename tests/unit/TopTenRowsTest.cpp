// The high-score panel's top-ten rows as the painter draws them: four columns (rank and score
// and date right-aligned, a name too long for its column shortened to whole letters and "…"), and
// the keys' highlight behind a row.
#include "FakeText.h"

#include "ui/Controls.h"
#include "ui/WindowPainter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kobrlin::ui {
namespace {

constexpr uint32_t kBlue = 0xFF0080C0u;

// Block glyphs that remember what they were asked to draw.
class RecordingText : public BlockText {
public:
    Image render(const FontSpec& font, const std::string& utf8, uint32_t colour) override
    {
        drawn.push_back(utf8);
        return BlockText::render(font, utf8, colour);
    }
    std::vector<std::string> drawn;
};

class TopTenRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.setVisible(ControlId::recordPanel, true);
        tree.setVisible(ControlId::topTenRow1, true);
        tree.setText(ControlId::topTenRow1, "1.\tAbcdefghijklmno\t184\t24.12.26");
        row = tree.screenRect(ControlId::topTenRow1);
    }
    Image paint(int highlighted = -1)
    {
        Overlay overlay;
        overlay.highlightedRow = highlighted;
        Image over;
        WindowPainter(nullptr, text).paintOver(tree, overlay, over);
        return over;
    }
    // The columns x (from the row's left) where the row has its text colour.
    std::vector<int> inked(const Image& over, uint32_t colour) const
    {
        std::vector<int> xs;
        const int y = row.y + row.h / 2;
        for (int x = 0; x < row.w; ++x)
            if (over.at(row.x + x, y) == colour)
                xs.push_back(x);
        return xs;
    }

    ControlTree tree;
    RecordingText text;
    ScreenRect row;
};

TEST_F(TopTenRows, FieldsLieInTheirColumnsAndALongNameEndsAtItsOwn)
{
    const std::vector<int> xs = inked(paint(), kBlue);
    const auto ink = [&](int x) { return std::find(xs.begin(), xs.end(), x) != xs.end(); };
    // "1." right-aligned at 13 (its last glyph ends 2 px short: the gap after it), then a gap.
    EXPECT_TRUE(ink(10));
    EXPECT_FALSE(ink(11) || ink(12) || ink(13) || ink(14) || ink(15) || ink(16));
    // The name from its column's left, its 15 letters would reach 137: as many blocks as the
    // column holds, the last the ellipsis, whole; the score right-aligned at its column's right,
    // the date at the row's.
    const TableColumn name = kTopTenColumns[1], score = kTopTenColumns[2], date = kTopTenColumns[3];
    const int nameEnd = name.left + (name.right - name.left) / BlockText::kAdvancePx * BlockText::kAdvancePx;
    EXPECT_EQ(name.left, 17);
    EXPECT_TRUE(ink(name.left) && ink(nameEnd - 3)); // the ellipsis, whole
    for (int x = nameEnd - 2; x < score.right - 3 * BlockText::kAdvancePx; ++x)
        EXPECT_FALSE(ink(x)) << x;
    EXPECT_TRUE(ink(score.right - 3 * BlockText::kAdvancePx) && ink(score.right - 3));
    EXPECT_FALSE(ink(score.right - 2));
    EXPECT_EQ(date.right, 169);
    EXPECT_EQ(xs.back(), date.right - 3);
}

TEST_F(TopTenRows, ALongNameEndsInAnEllipsisAtALetterBoundary)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    // The column holds seven blocks: a name of seven fits whole, a longer one keeps six letters
    // (two-byte ones whole), and a space before the ellipsis goes.
    ASSERT_EQ((kTopTenColumns[1].right - kTopTenColumns[1].left) / BlockText::kAdvancePx, 7);
    const Case cases[] = {{"Abcdefghijklmno", "Abcdef\u2026"},
                          {"\u017dofie\u0160\u0165astn\u00e1", "\u017dofie\u0160\u2026"},
                          {"\u017dofie \u0160\u0165astn\u00e1", "\u017dofie\u2026"},
                          {"Abcdef ghijk", "Abcdef\u2026"},
                          {"Abcdefg", "Abcdefg"}};
    for (const Case& c : cases) {
        tree.setText(ControlId::topTenRow1, std::string("1.\t") + c.name + "\t184\t24.XII.26");
        text.drawn.clear();
        const Image over = paint();
        EXPECT_NE(std::find(text.drawn.begin(), text.drawn.end(), c.shown), text.drawn.end()) << c.name;
        // Nothing of the name past its column: the gap before the score stays clear.
        const std::vector<int> xs = inked(over, kBlue);
        const int from = kTopTenColumns[1].right, to = kTopTenColumns[2].right - 3 * BlockText::kAdvancePx;
        EXPECT_EQ(std::count_if(xs.begin(), xs.end(), [&](int x) { return x >= from && x < to; }), 0) << c.name;
    }
}

TEST_F(TopTenRows, TheHighlightedRowStandsOnAPaleBandInTheLitOrange)
{
    const Image plain = paint();
    const Image lit = paint(indexOf(ControlId::topTenRow1));
    EXPECT_TRUE(inked(lit, kBlue).empty());
    EXPECT_EQ(inked(lit, 0xFFE8501Eu).size(), inked(plain, kBlue).size());
    // Between two glyphs the band shows, where the plain row has the panel's white.
    const int gapX = row.x + 13 - 1, y = row.y + row.h / 2;
    EXPECT_EQ(plain.at(gapX, y), 0xFFFFFFFFu);
    EXPECT_EQ(lit.at(gapX, y), 0xFFDDEBFAu);
    // Another row is not lit by it.
    tree.setVisible(ControlId::topTenRow2, true);
    tree.setText(ControlId::topTenRow2, "2.\tB\t5\t1.1.27");
    const ScreenRect second = tree.screenRect(ControlId::topTenRow2);
    EXPECT_EQ(paint(indexOf(ControlId::topTenRow1)).at(second.x + 12, second.y + second.h / 2), 0xFFFFFFFFu);
}

} // namespace
} // namespace kobrlin::ui
