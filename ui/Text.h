#pragma once
// Text rasterising as the window needs it. The platform implements it on SDL_ttf; tests use a
// fake. Window thread only.
#include "assets/Image.h"
#include "ui/Controls.h"

#include <string>

namespace kobrlin::ui {

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Opens the face "thorazin" from a font file; false (and the substitute face stays in use)
    // when the file is missing or unreadable. Never reports anything.
    virtual bool loadThorazin(const std::string& path) = 0;
    // The text in the colour, alpha carrying the coverage; an empty image for empty text or
    // when no face is available.
    virtual Image render(const FontSpec& font, const std::string& utf8, uint32_t colour) = 0;
    // Advance width of the text in pixels (for the caret).
    virtual int textWidth(const FontSpec& font, const std::string& utf8) = 0;
};

// A rasterizer that draws nothing; for tests and for runs without fonts.
class NullTextRasterizer : public TextRasterizer {
public:
    bool loadThorazin(const std::string&) override { return false; }
    Image render(const FontSpec&, const std::string&, uint32_t) override { return {}; }
    int textWidth(const FontSpec&, const std::string&) override { return 0; }
};

} // namespace kobrlin::ui
