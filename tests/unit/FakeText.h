#pragma once
// A text rasteriser for tests: every code point is a solid 6 x pixelHeight block in the
// colour asked for, with a 2-pixel gap after it, so positions and colours are easy to check.
#include "ui/Text.h"

namespace kobrlin::ui {

class BlockText : public TextRasterizer {
public:
    static constexpr int kAdvancePx = 8, kGlyphPx = 6;
    bool loadThorazin(const std::string&) override { return true; }
    Image render(const FontSpec& font, const std::string& utf8, uint32_t colour) override
    {
        Image out;
        const int n = codePoints(utf8);
        if (n == 0)
            return out;
        out.width = n * kAdvancePx;
        out.height = font.pixelHeight;
        out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                if (x % kAdvancePx < kGlyphPx)
                    out.pixels[static_cast<size_t>(y) * out.width + x] = colour | 0xFF000000u;
        return out;
    }
    int textWidth(const FontSpec&, const std::string& utf8) override { return codePoints(utf8) * kAdvancePx; }

private:
    static int codePoints(const std::string& s)
    {
        int n = 0;
        for (char c : s)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    }
};

} // namespace kobrlin::ui
