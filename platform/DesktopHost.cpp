// The game's host on the desktop, Linux and Windows: SDL's software renderer in a borderless window
// that scales by whole numbers, the system's message box, links in the default browser, desktop
// fullscreen, the remembered window size.
#include "app/GameLoop.h"
#include "i18n/Messages.h"
#include "platform/EventWait.h"
#include "platform/RunGame.h"
#include "platform/SdlAudio.h"
#include "platform/SdlHost.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kobrlin::platform {

namespace {

constexpr int kWidth = ui::kClientWidth;
constexpr int kHeight = ui::kClientHeight;
constexpr Uint64 kAudioPollMs = 1000;
constexpr int kDesktopMargin = 64; // room left around the window on the desktop

// Whether a window manager runs, whose job fullscreen is on X11: one names itself on the root
// window. Elsewhere the system always does it.
bool windowManaged(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       data && count == 1;
    if (data)
        XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

class DesktopHost final : public SdlHost {
public:
    void present(const uint32_t* frame, const std::vector<ui::ScreenRect>& dirty) override;
    void showError(const std::string& text) override;
    void openUrl(const std::string& url) override { SDL_OpenURL(url.c_str()); }
    void toggleFullscreen() override;
    void nextWindowScale() override;
    void serviceAudio() override;

private:
    std::unique_ptr<audio::AudioOutput> openAudioOutput() override { return openSdlAudioOutput(); }
    audio::MusicDecoding musicDecoding() const override { return audio::MusicDecoding::ownThread; }
    int largestScale() override;
    bool createRenderer(std::string& failure) override;
    void destroyRenderer() override;
    bool waitForEvent(SDL_Event& e, int timeoutMs) override { return waitEvent(e, timeoutMs); }
    void handleOwn(const SDL_Event& e) override;
    bool focusedAtStart() override { return SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS; }
    bool createTexture();
    // The window's size for the scale, or the largest that fits the desktop (`fitted_`).
    void applyWindowSize();

    bool fitted_ = false; // a size between whole scales: the only larger one the desktop holds
    // Fullscreen done by hand, with no window manager to ask: the borderless window covers the display.
    bool coveringDisplay_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr; // the window's frame, updated where it changed
    bool software_ = false;          // the renderer draws into the window's surface
    Uint64 lastAudioPoll_ = 0;
};

// Largest integer scale that leaves room around the window on the desktop.
int DesktopHost::largestScale()
{
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return 1;
    return std::max(1, std::min((bounds.w - kDesktopMargin) / kWidth, (bounds.h - kDesktopMargin) / kHeight));
}

// The sizes in turn: each whole scale that fits; where not even twice fits (a 1280x800 screen),
// the largest size that does, scaled by nearest pixels, and back.
void DesktopHost::nextWindowScale()
{
    const int largest = largestScale();
    if (largest == 1 && !fitted_) {
        fitted_ = true;
    } else {
        fitted_ = false;
        scale_ = scale_ >= largest ? 1 : scale_ + 1;
    }
    if (!coveringDisplay_) // else the size waits for the way back
        applyWindowSize();
    remember();
}

void DesktopHost::applyWindowSize()
{
    int w = kWidth * scale_, h = kHeight * scale_;
    SDL_Rect bounds;
    if (fitted_ && SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
        const double fit =
            std::min(double(bounds.w - kDesktopMargin) / kWidth, double(bounds.h - kDesktopMargin) / kHeight);
        if (fit > 1) {
            w = int(kWidth * fit);
            h = int(kHeight * fit);
        }
    }
    if (renderer_)
        SDL_RenderSetIntegerScale(renderer_, fitted_ ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void DesktopHost::toggleFullscreen()
{
    fullscreen_ = !fullscreen_;
    if (windowManaged(window_)) {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else {
        // Nobody would act on SDL's request (the frame would be drawn for the display into the
        // unchanged window): the borderless window covers the display itself, and back.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_Rect bounds;
        coveringDisplay_ =
            fullscreen_ && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0;
        if (coveringDisplay_) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        } else {
            applyWindowSize();
        }
    }
    remember();
}

void DesktopHost::showError(const std::string& text)
{
    std::fprintf(stderr, "kobrlin: %s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kobrlin", text.c_str(), window_);
}

void DesktopHost::serviceAudio()
{
    const Uint64 nowMs = SDL_GetTicks64();
    if (nowMs - lastAudioPoll_ >= kAudioPollMs) {
        lastAudioPoll_ = nowMs;
        pollSdlAudio();
    }
}

void DesktopHost::handleOwn(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The texture may be gone: make it again (the loop hears of it and shows everything).
        if (renderer_)
            createTexture();
        break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED: handleSdlAudioEvent(e); break;
    default: break;
    }
}

bool DesktopHost::createRenderer(std::string& failure)
{
    // SDL's software renderer straight into the window system's shared-memory framebuffer: a
    // frame is one small blit, and there is no GL start-up (on a software GL rasteriser,
    // textured quads over the whole window cost several times more). The loop paces frames
    // to the display's refresh itself.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        failure = i18n::tr("DirectDraw cannot be initialized");
        return false;
    }
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
    SDL_RenderSetIntegerScale(renderer_, fitted_ ? SDL_FALSE : SDL_TRUE);
    if (!createTexture()) {
        failure = i18n::tr("Surface cannot be made");
        return false;
    }
    return true;
}

bool DesktopHost::createTexture()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    // The loop's frame is opaque ARGB: the texture ignores the alpha byte.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (texture_)
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_ != nullptr;
}

void DesktopHost::destroyRenderer()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void DesktopHost::present(const uint32_t* frame, const std::vector<ui::ScreenRect>& dirty)
{
    if (!renderer_ || !texture_)
        return;
    bool whole = false;
    std::vector<SDL_Rect> rects;
    rects.reserve(dirty.size());
    for (const ui::ScreenRect& r : dirty) {
        const SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_UpdateTexture(texture_, &rect, frame + static_cast<size_t>(r.y) * kWidth + r.x, kWidth * 4);
        rects.push_back(rect);
        whole = whole || r == ui::kWindowRect;
    }
    // The software renderer draws into the window's own surface, which keeps the rest of the
    // last frame: only what changed is drawn again, and only that shown (under Wine every shown
    // pixel is copied once more into the window before X sees it).
    // A size between whole scales is drawn whole: rectangles scaled apart would leave seams.
    if (!whole && software_ && !fitted_) {
        for (const SDL_Rect& rect : rects)
            SDL_RenderCopy(renderer_, texture_, &rect, &rect);
        if (SDL_RenderFlush(renderer_) == 0) {
            std::vector<SDL_Rect> shown;
            for (const SDL_Rect& rect : rects) {
                int x0, y0, x1, y1;
                SDL_RenderLogicalToWindow(renderer_, rect.x, rect.y, &x0, &y0);
                SDL_RenderLogicalToWindow(renderer_, rect.x + rect.w, rect.y + rect.h, &x1, &y1);
                shown.push_back({x0, y0, x1 - x0, y1 - y0});
            }
            if (SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) == 0)
                return;
        }
        SDL_RenderPresent(renderer_);
        return;
    }
    if (fullscreen_ || fitted_) {
        // The bars around the centred picture.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace

int runGame(std::optional<i18n::Language> asked, const Replay* replay)
{
    DesktopHost host;
    if (!host.start(asked))
        return host.exitCode();
    if (replay)
        host.loop().window().playReplay(*replay, ReplayPurpose::viewer);
    while (host.loop().step(true)) {
    }
    host.shutdown();
    return host.exitCode();
}

} // namespace kobrlin::platform
