// The running text of the help panel (keys and touch) and of the keys card, as the catalogue
// decodes it in both languages: an x-height of at least 7 px, word gaps of a plain space (no
// justified line), letters at 4.5:1 on the white at least, and no tinted JPEG fringe round them.
#include "assets/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kobrlin {
namespace {

struct PanelCase {
    const char* picture;
    int textLeft; // the text's column, left of which the keys card has its keys
};
constexpr PanelCase kPanels[] = {{"Image14", 0}, {"Image28", 0}, {"Image25", 59}};

double linear(uint32_t channel)
{
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t argb)
{
    return 0.2126 * linear((argb >> 16) & 0xFF) + 0.7152 * linear((argb >> 8) & 0xFF) + 0.0722 * linear(argb & 0xFF);
}

// A pixel of a letter rather than of the ground or a stroke's soft edge.
bool ink(uint32_t argb)
{
    return luminance(argb) < 0.35;
}

struct Band {
    int top, bottom; // rows of one line of text, bottom exclusive
};

// The lines: runs of rows with ink in the text's column, the picture's title row left out.
std::vector<Band> lines(const Image& image, int left, int top)
{
    std::vector<Band> out;
    int start = -1;
    for (int y = top; y <= image.height; ++y) {
        bool any = false;
        for (int x = left; y < image.height && x < image.width && !any; ++x)
            any = ink(image.at(x, y));
        if (any && start < 0)
            start = y;
        if (!any && start >= 0) {
            out.push_back({start, y});
            start = -1;
        }
    }
    return out;
}

class PanelText : public ::testing::TestWithParam<std::tuple<PanelCase, i18n::Language>> {
protected:
    const Image& picture()
    {
        catalogue = std::make_unique<Catalogue>(std::get<1>(GetParam()));
        const Picture* p = catalogue->picture(std::get<0>(GetParam()).picture);
        EXPECT_NE(p, nullptr);
        return p->image;
    }
    int left() const { return std::get<0>(GetParam()).textLeft; }
    // Below the keys card's title; the help has none.
    int top() const { return left() > 0 ? 31 : 0; }
    std::unique_ptr<Catalogue> catalogue;
};

TEST_P(PanelText, XHeightIsSevenPixelsAtLeast)
{
    const Image& image = picture();
    // In each line the ink's row count leaps where the lower-case letters begin (the x-line) and
    // falls away below the baseline; ascenders, accents and descenders are a few columns each.
    std::vector<int> heights;
    for (const Band& band : lines(image, left(), top())) {
        std::vector<int> counts{0};
        for (int y = band.top; y < band.bottom; ++y) {
            int n = 0;
            for (int x = left(); x < image.width; ++x)
                n += ink(image.at(x, y));
            counts.push_back(n);
        }
        counts.push_back(0);
        int xLine = 1, baseline = 1;
        for (size_t i = 1; i + 1 < counts.size(); ++i) {
            if (counts[i] - counts[i - 1] > counts[xLine] - counts[xLine - 1])
                xLine = static_cast<int>(i);
            if (counts[i] - counts[i + 1] >= counts[baseline] - counts[baseline + 1])
                baseline = static_cast<int>(i);
        }
        if (*std::max_element(counts.begin(), counts.end()) >= 20) // not a lone accent row
            heights.push_back(baseline - xLine + 1);
    }
    ASSERT_GE(heights.size(), 8u);
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    EXPECT_GE(heights[heights.size() / 2], 7);
}

TEST_P(PanelText, NoGapBetweenWordsIsWiderThanASpace)
{
    const Image& image = picture();
    for (const Band& band : lines(image, left(), top())) {
        // The columns of the line with ink; a gap is a run of blank columns between two of them.
        int last = -1, widest = 0;
        for (int x = left(); x < image.width; ++x) {
            bool any = false;
            for (int y = band.top; y < band.bottom && !any; ++y)
                any = luminance(image.at(x, y)) < 0.8;
            if (!any)
                continue;
            if (last >= 0)
                widest = std::max(widest, x - last - 1);
            last = x;
        }
        EXPECT_LE(widest, 6) << "line at " << band.top; // a space of the 13-px face is 3 to 4 px
    }
}

TEST_P(PanelText, LettersStandAtFourAndAHalfToOneOnTheWhite)
{
    const Image& image = picture();
    std::vector<double> cores;
    for (int y = top(); y < image.height; ++y)
        for (int x = left(); x < image.width; ++x)
            if (ink(image.at(x, y)))
                cores.push_back(luminance(image.at(x, y)));
    ASSERT_FALSE(cores.empty());
    std::nth_element(cores.begin(), cores.begin() + cores.size() / 2, cores.end());
    const double ratio = 1.05 / (cores[cores.size() / 2] + 0.05);
    EXPECT_GE(ratio, 4.5);
}

TEST_P(PanelText, HelpTextHasNoTintedFringe)
{
    if (left() > 0)
        GTEST_SKIP() << "the keys card has blue keys and icons beside its text";
    const Image& image = picture();
    // Every mix of the red (green and blue alike) with the white keeps green and blue level; a
    // JPEG halo tints the letters' edges away from that.
    size_t tinted = 0;
    for (uint32_t p : image.pixels)
        tinted += std::abs(static_cast<int>((p >> 8) & 0xFF) - static_cast<int>(p & 0xFF)) > 16;
    EXPECT_LT(100.0 * tinted / image.pixels.size(), 0.5); // 3.3 % at a quality of 90 with the chroma halved
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PanelText,
                         ::testing::Combine(::testing::ValuesIn(kPanels),
                                            ::testing::Values(i18n::Language::cs, i18n::Language::en)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).picture) +
                                    (std::get<1>(info.param) == i18n::Language::cs ? "Czech" : "English");
                         });

} // namespace
} // namespace kobrlin
