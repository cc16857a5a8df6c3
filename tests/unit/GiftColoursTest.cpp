// The gifts as a player without full colour vision sees them: laid on the cobbles' grey, each pair
// keeps its difference (mean CIELAB distance where either is drawn) in grey and through Machado,
// Oliveira and Fernandes's dichromacy matrices (severity 1, linear RGB), as
// tools/assets/sprites/colour_blind.py measures it. The two diagonal bars, vibrator and skateboard,
// differ in lightness and pattern, not in hue alone.
#include "assets/Catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace kobrlin {
namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

// Stands in for every pixel a sprite leaves undrawn, so a gift's outline against the ground counts
// as well as its own colours.
constexpr uint32_t kCobbles = 0xFF969AA2u;
// Twelve gifts make 12 * 11 / 2 = 66 pairs, each measured in all four views.
constexpr SpriteId kGifts[] = {SpriteId::phone,  SpriteId::television,   SpriteId::skinCream, SpriteId::condom,
                               SpriteId::gel,    SpriteId::vibrator,     SpriteId::snowboard, SpriteId::glasses,
                               SpriteId::tShirt, SpriteId::walkingStick, SpriteId::bat,       SpriteId::lamp};

struct View {
    const char* name;
    // Each row gives one output channel from linear red, green and blue. The rows sum to 1 within
    // rounding, so greys and white pass through unchanged.
    Matrix m;
};
const View kViews[] = {
    {"grey", {{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};
// The identity: colours as they are, the baseline for the last test.
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Undoes the sRGB curve, because the matrices work on linear light. Channel 150 is 0.588 of full
// scale but only about 0.305 of full light; channels up to 10 take the straight part of the curve.
double linear(uint32_t channel)
{
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Rgb lab(uint32_t argb, const Matrix& m)
{
    const Rgb c{linear(argb >> 16 & 0xFF), linear(argb >> 8 & 0xFF), linear(argb & 0xFF)};
    Rgb seen{};
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    // Dividing by the sum of the row's factors scales white to 1, so white comes out as lightness
    // 100 with both colour axes at 0.
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.9505;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.089;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

class GiftColours : public ::testing::Test {
protected:
    // One catalogue serves the whole suite, so the sprites are not built again for each test.
    static void SetUpTestSuite() { catalogue_ = std::make_unique<Catalogue>(); }
    static void TearDownTestSuite() { catalogue_.reset(); }
    static double difference(SpriteId a, SpriteId b, const Matrix& view)
    {
        const Image& one = catalogue_->sprite(a).image;
        const Image& two = catalogue_->sprite(b).image;
        double sum = 0;
        int count = 0;
        // One index walks both images, so the two sprites must have the same size.
        for (size_t i = 0; i < one.pixels.size(); ++i) {
            const bool drawnOne = one.pixels[i] != kKeyGreen, drawnTwo = two.pixels[i] != kKeyGreen;
            // Pixels empty in both sprites would add zeros and pull the mean down: 100 drawn
            // pixels 30 apart among 300 empty ones would score 7.5 instead of 30.
            if (!drawnOne && !drawnTwo)
                continue;
            const Rgb p = lab(drawnOne ? one.pixels[i] : kCobbles, view);
            const Rgb q = lab(drawnTwo ? two.pixels[i] : kCobbles, view);
            // Straight-line distance in L, a and b.
            sum += std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
            ++count;
        }
        return sum / count;
    }
    static inline std::unique_ptr<Catalogue> catalogue_;
};

TEST_F(GiftColours, EveryPairStaysApartInGreyAndForEachDichromacy)
{
    for (const View& view : kViews)
        for (size_t i = 0; i < std::size(kGifts); ++i)
            for (size_t j = i + 1; j < std::size(kGifts); ++j)
                EXPECT_GE(difference(kGifts[i], kGifts[j], view.m), 20.0)
                    << view.name << ": " << spriteName(kGifts[i]) << " and " << spriteName(kGifts[j]);
}

TEST_F(GiftColours, TheTwoDiagonalBarsKeepMostOfTheirDifferenceWithoutHue)
{
    // The floor is relative here: if the bars were 40 apart in full colour, each view would have
    // to keep at least 28.
    const double seen = difference(SpriteId::vibrator, SpriteId::snowboard, kNormal);
    for (const View& view : kViews)
        EXPECT_GE(difference(SpriteId::vibrator, SpriteId::snowboard, view.m), 0.7 * seen) << view.name;
}

} // namespace
} // namespace kobrlin
