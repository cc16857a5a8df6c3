#include "platform/SdlText.h"

#include "assets/DataFile.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace kobrlin::platform {

namespace {

// Over 2,000 pixels at the smallest size any control uses: far wider than the window.
constexpr size_t kMaxRenderedBytes = 1024;
constexpr int kMaxRenderedWidth = 65536;
// The game's face is 135 kB; a font a hundred times that is no font for a few labels.
constexpr size_t kMaxFontBytes = 16u << 20;

// A relative path is beside the program: the Windows folder carries its own DejaVu.
const char* const kSansRegular[] = {
    "fonts/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
const char* const kSansBold[] = {
    "fonts/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

// A damaged font can claim lines and glyphs of any size, and SDL_ttf rasterises what it
// claims (one took 13 s and 500 MB for a score). Such a face is treated as missing.
bool saneMetrics(TTF_Font* f, int pixelHeight)
{
    const int limit = 8 * pixelHeight;
    const int height = TTF_FontHeight(f);
    const int ascent = TTF_FontAscent(f);
    const int descent = TTF_FontDescent(f);
    return height > 0 && height <= limit && ascent >= -limit && ascent <= limit && descent >= -limit &&
           descent <= limit;
}

std::string besideProgram(const char* path)
{
    static const std::string base = [] {
        char* p = SDL_GetBasePath();
        std::string s = p ? p : "";
        SDL_free(p);
        return s;
    }();
    return base.empty() ? std::string() : base + path;
}

TTF_Font* openFirst(const char* const* paths, size_t count, int size)
{
    for (size_t i = 0; i < count; ++i) {
        const std::string path = paths[i][0] == '/' ? std::string(paths[i]) : besideProgram(paths[i]);
        if (TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size))
            return f;
    }
    return nullptr;
}

} // namespace

SdlText::SdlText()
{
    ready_ = TTF_WasInit() || TTF_Init() == 0;
}

SdlText::~SdlText()
{
    for (auto& [key, f] : fonts_)
        if (f)
            TTF_CloseFont(f);
    fonts_.clear();
}

TTF_Font* SdlText::openThorazin(int pixelHeight)
{
    if (thorazin_.empty())
        return nullptr;
    // SDL_ttf reads the face lazily: the bytes stay with us for as long as any size is open.
    SDL_RWops* rw = SDL_RWFromConstMem(thorazin_.data(), static_cast<int>(thorazin_.size()));
    return rw ? TTF_OpenFontRW(rw, 1, pixelHeight) : nullptr;
}

bool SdlText::loadThorazin(const std::string& path)
{
    if (!ready_)
        return false;
    // Read once and kept: a FIFO, a device or a huge file in its place stands for a missing font.
    std::string bytes;
    if (readDataFile(path, kMaxFontBytes, bytes) != DataFileStatus::ok || bytes.empty())
        return false;
    thorazin_.swap(bytes);
    if (TTF_Font* probe = openThorazin(12)) {
        const bool usable = saneMetrics(probe, 12);
        TTF_CloseFont(probe);
        if (usable)
            return true;
    }
    thorazin_.clear();
    return false;
}

TTF_Font* SdlText::font(const ui::FontSpec& fontSpec)
{
    if (!ready_)
        return nullptr;
    const auto key = std::make_tuple(static_cast<int>(fontSpec.face), fontSpec.pixelHeight, fontSpec.bold);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* f = nullptr;
    if (fontSpec.face == ui::FontFace::thorazin)
        f = openThorazin(fontSpec.pixelHeight); // the face is bold already
    if (f && !saneMetrics(f, fontSpec.pixelHeight)) {
        TTF_CloseFont(f);
        f = nullptr;
    }
    if (!f) {
        f = fontSpec.bold ? openFirst(kSansBold, std::size(kSansBold), fontSpec.pixelHeight) : nullptr;
        if (!f)
            f = openFirst(kSansRegular, std::size(kSansRegular), fontSpec.pixelHeight);
        if (f && fontSpec.bold && TTF_FontFaceStyleName(f) && std::string(TTF_FontFaceStyleName(f)) != "Bold")
            TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    if (f)
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

Image SdlText::render(const ui::FontSpec& fontSpec, const std::string& utf8, uint32_t colour)
{
    Image image;
    TTF_Font* f = font(fontSpec);
    if (!f || utf8.empty())
        return image;
    const SDL_Color c{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
                      255};
    // No control shows more than the window's width of a text, but a line of a damaged
    // high-score file can be megabytes long, and SDL_ttf would rasterise all of it.
    std::string shown = utf8;
    if (shown.size() > kMaxRenderedBytes) {
        size_t cut = kMaxRenderedBytes;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character
        shown.resize(cut);
    }
    int width = 0, height = 0;
    if (TTF_SizeUTF8(f, shown.c_str(), &width, &height) != 0 || width <= 0 || height <= 0 ||
        width > kMaxRenderedWidth || height > 8 * fontSpec.pixelHeight)
        return image; // glyphs out of all proportion: a damaged font
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, shown.c_str(), c);
    if (!rendered)
        return image;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb)
        return image;
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return image;
}

int SdlText::textWidth(const ui::FontSpec& fontSpec, const std::string& utf8)
{
    TTF_Font* f = font(fontSpec);
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

} // namespace kobrlin::platform
