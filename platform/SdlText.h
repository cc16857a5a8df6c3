#pragma once
// Text on SDL_ttf. "thorazin" comes from the data folder when it opens; otherwise, and for
// the window's sans-serif face, a DejaVu face of the system stands in. Window thread only.
#include "ui/Text.h"

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace kobrlin::platform {

class SdlText : public ui::TextRasterizer {
public:
    SdlText();
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool loadThorazin(const std::string& path) override;
    Image render(const ui::FontSpec& font, const std::string& utf8, uint32_t colour) override;
    int textWidth(const ui::FontSpec& font, const std::string& utf8) override;

private:
    TTF_Font* font(const ui::FontSpec& fontSpec);
    TTF_Font* openThorazin(int pixelHeight);

    bool ready_ = false;
    std::string thorazin_; // the face's bytes; empty when it did not load
    std::map<std::tuple<int, int, bool>, TTF_Font*> fonts_;
};

} // namespace kobrlin::platform
