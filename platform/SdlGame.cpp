#include "platform/SdlGame.h"

#include "app/Form1.h"
#include "app/Ports.h"
#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "base/GameError.h"
#include "game/Seed.h"
#include "i18n/Messages.h"
#include "platform/EventWait.h"
#include "platform/SdlAudio.h"
#include "platform/SdlGamepad.h"
#include "platform/SdlText.h"
#include "platform/SettingsPlace.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace kobrlin::platform {

namespace {

constexpr int kWidth = ui::kClientWidth;
constexpr int kHeight = ui::kClientHeight;
constexpr Micros kIdleWaitUs = 100000;

int virtualKeyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT: return vk::left;
    case SDLK_RIGHT: return vk::right;
    case SDLK_UP: return vk::up;
    case SDLK_DOWN: return vk::down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::enter;
    case SDLK_ESCAPE: return vk::escape;
    case SDLK_BACKSPACE: return vk::back;
    case SDLK_DELETE: return vk::del;
    case SDLK_HOME: return vk::home;
    case SDLK_END: return vk::end;
    case SDLK_TAB: return vk::tab;
    case SDLK_SPACE: return vk::space;
    case SDLK_PAUSE: return vk::pause;
    default: break;
    }
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::f1 + (key - SDLK_F1);
    return -1;
}

// Largest integer scale that leaves room around the window on the desktop.
int largestScale()
{
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return 1;
    const int margin = 64;
    return std::max(1, std::min((bounds.w - margin) / kWidth, (bounds.h - margin) / kHeight));
}

class Game final : public Services {
public:
    int run(i18n::Language language);

    // Services
    void showError(const std::string& text) override;
    void openUrl(const std::string& url) override { SDL_OpenURL(url.c_str()); }
    void requestClose() override { closeRequested_ = true; }
    void setTextInput(bool on) override { on ? SDL_StartTextInput() : SDL_StopTextInput(); }
    void setCursor(const std::optional<CursorImage>& cursor) override;
    void presentPlayfield(const render::Surface& surface) override;
    void toggleFullscreen() override
    {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redrawAll();
        remember();
    }
    void nextWindowScale() override;
    void redrawAll()
    {
        needDraw_ = true;
        wholeDirty_ = true;
    }
    void musicSwitched(bool /*on*/) override { remember(); }
    void allowScreenSaver(bool allowed) override { allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver(); }

private:
    bool createRenderer(std::string& failure);
    bool createTextures();
    void uploadLayers(bool force);
    void draw();
    void present(const FramePlan& plan);
    void handle(const SDL_Event& e);
    Micros clock() const;
    void padKey(int key) { form_->padKey(key); }
    // Stores the settings the player can change, when they changed.
    void remember();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* playfield_ = nullptr;
    SDL_Texture* under_ = nullptr;
    SDL_Texture* over_ = nullptr;
    SDL_Cursor* cursor_ = nullptr;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<SdlGamepads> pads_;
    Uint64 start_ = 0;
    uint64_t uploadedRevision_ = 0;
    bool needDraw_ = true;
    // Something beside the playfield changed since the last present, or the window was redrawn.
    bool wholeDirty_ = true;
    bool software_ = false; // the renderer draws into the window's surface
    FramePlan presentedPlan_;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    int scale_ = 1;
    std::unique_ptr<SettingsStore> settingsStore_;
    std::unique_ptr<RememberedSettings> settings_;
    bool playfieldPresented_ = false;
    std::vector<uint32_t> staged_; // the last frame presented while it could not be seen
    bool stagedDirty_ = false;
    Micros lastFrame_ = -1;
    Micros framePeriodUs_ = 16667;
};

void Game::nextWindowScale()
{
    scale_ = scale_ >= largestScale() ? 1 : scale_ + 1;
    SDL_SetWindowSize(window_, kWidth * scale_, kHeight * scale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    redrawAll();
    remember();
}

void Game::remember()
{
    if (!settings_ || !form_)
        return;
    settings_->update({form_->musicSwitchOn(), fullscreen_, scale_});
}

Micros Game::clock() const
{
    const Uint64 ticks = SDL_GetPerformanceCounter() - start_;
    return static_cast<Micros>(ticks * 1000000 / SDL_GetPerformanceFrequency());
}

void Game::showError(const std::string& text)
{
    std::fprintf(stderr, "kobrlin: %s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kobrlin", text.c_str(), window_);
    redrawAll();
}

void Game::setCursor(const std::optional<CursorImage>& cursor)
{
    if (!cursor)
        return; // the standard arrow stays
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(cursor->image.pixels.data()), cursor->image.width,
                                           cursor->image.height, 32, cursor->image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return;
    if (SDL_Cursor* c = SDL_CreateColorCursor(s, cursor->hotX, cursor->hotY)) {
        SDL_SetCursor(c);
        if (cursor_)
            SDL_FreeCursor(cursor_);
        cursor_ = c;
    }
    SDL_FreeSurface(s);
}

void Game::presentPlayfield(const render::Surface& surface)
{
    const bool seen = !form_->framePlan().overOnly;
    // A frame that can be seen goes straight into the texture. Under the menu panel it is kept
    // aside and uploaded when the playfield can be seen again: there a frame costs no upload
    // and no present.
    if (seen && playfield_ &&
        SDL_UpdateTexture(playfield_, nullptr, surface.pixels(), render::kPlayfieldWidth * 4) == 0) {
        playfieldPresented_ = true;
        stagedDirty_ = false;
        needDraw_ = true;
        return;
    }
    staged_.assign(surface.pixels(), surface.pixels() + static_cast<size_t>(surface.width()) * surface.height());
    stagedDirty_ = true;
    if (seen)
        needDraw_ = true;
}

bool Game::createRenderer(std::string& failure)
{
    // SDL's software renderer straight into the window system's shared-memory framebuffer: a
    // frame is a few small blits, and there is no GL start-up (on a software GL rasteriser,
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
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    if (!createTextures()) {
        failure = i18n::tr("Surface cannot be made");
        return false;
    }
    return true;
}

bool Game::createTextures()
{
    for (SDL_Texture* t : {playfield_, under_, over_})
        if (t)
            SDL_DestroyTexture(t);
    playfield_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   render::kPlayfieldWidth, render::kPlayfieldHeight);
    under_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    over_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (under_)
        SDL_SetTextureBlendMode(under_, SDL_BLENDMODE_NONE);
    if (over_)
        SDL_SetTextureBlendMode(over_, SDL_BLENDMODE_BLEND);
    uploadedRevision_ = 0;
    playfieldPresented_ = false;
    return playfield_ && under_ && over_;
}

void Game::uploadLayers(bool force)
{
    if (!renderer_ || !under_ || !over_)
        return;
    const uint64_t revision = form_->layersRevision();
    if (!force && revision == uploadedRevision_)
        return;
    const Image& under = form_->underLayer();
    const Image& over = form_->overLayer();
    SDL_UpdateTexture(under_, nullptr, under.pixels.data(), under.width * 4);
    SDL_UpdateTexture(over_, nullptr, over.pixels.data(), over.width * 4);
    uploadedRevision_ = revision;
    redrawAll();
}

void Game::draw()
{
    if (!renderer_)
        return;
    const FramePlan plan = form_->framePlan();
    if (fullscreen_) {
        // The bars around the centred picture.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (plan.overOnly) {
        SDL_SetTextureBlendMode(over_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, over_, nullptr, nullptr);
    } else {
        const bool playfield = playfield_ && plan.playfield;
        if (playfield) {
            // The playfield hides the middle of the layer below it: copy only the bands around it.
            const int x0 = render::kPlayfieldLeft, y0 = render::kPlayfieldTop, x1 = x0 + render::kPlayfieldWidth,
                      y1 = y0 + render::kPlayfieldHeight;
            const SDL_Rect bands[] = {{0, 0, kWidth, y0},
                                      {0, y1, kWidth, kHeight - y1},
                                      {0, y0, x0, y1 - y0},
                                      {x1, y0, kWidth - x1, y1 - y0}};
            for (const SDL_Rect& band : bands)
                SDL_RenderCopy(renderer_, under_, &band, &band);
        } else {
            SDL_RenderCopy(renderer_, under_, nullptr, nullptr);
        }
        if (playfield) {
            if (stagedDirty_ && !staged_.empty() &&
                SDL_UpdateTexture(playfield_, nullptr, staged_.data(), render::kPlayfieldWidth * 4) == 0) {
                playfieldPresented_ = true;
                stagedDirty_ = false;
            }
            const SDL_Rect place{render::kPlayfieldLeft, render::kPlayfieldTop, render::kPlayfieldWidth,
                                 render::kPlayfieldHeight};
            if (playfieldPresented_) {
                SDL_RenderCopy(renderer_, playfield_, nullptr, &place);
            } else {
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderFillRect(renderer_, &place);
            }
        }
        SDL_SetTextureBlendMode(over_, SDL_BLENDMODE_BLEND);
        if (plan.overWhole) {
            SDL_RenderCopy(renderer_, over_, nullptr, nullptr);
        } else if (plan.overPart) {
            const SDL_Rect rect{plan.overPart->x, plan.overPart->y, plan.overPart->w, plan.overPart->h};
            SDL_RenderCopy(renderer_, over_, &rect, &rect);
        }
    }
    present(plan);
    needDraw_ = false;
}

bool samePlan(const FramePlan& a, const FramePlan& b)
{
    const auto part = [](const FramePlan& p) {
        return p.overPart ? std::array{1, p.overPart->x, p.overPart->y, p.overPart->w, p.overPart->h}
                          : std::array{0, 0, 0, 0, 0};
    };
    return a.overOnly == b.overOnly && a.playfield == b.playfield && a.overWhole == b.overWhole && part(a) == part(b);
}

void Game::present(const FramePlan& plan)
{
    // While a round plays, most frames change the playfield alone. The software renderer draws
    // into the window's own surface, so only that rectangle needs to reach the screen: under
    // Wine every presented pixel is copied once more into the window before X sees it.
    const bool playfieldOnly = !wholeDirty_ && software_ && plan.playfield && !plan.overOnly &&
                               samePlan(plan, presentedPlan_) && SDL_RenderFlush(renderer_) == 0;
    wholeDirty_ = false;
    presentedPlan_ = plan;
    if (playfieldOnly) {
        int x0, y0, x1, y1;
        SDL_RenderLogicalToWindow(renderer_, render::kPlayfieldLeft, render::kPlayfieldTop, &x0, &y0);
        SDL_RenderLogicalToWindow(renderer_, render::kPlayfieldLeft + render::kPlayfieldWidth,
                                  render::kPlayfieldTop + render::kPlayfieldHeight, &x1, &y1);
        const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
        if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0)
            return;
    }
    SDL_RenderPresent(renderer_);
}

void Game::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: form_->setActive(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            form_->setActive(false);
            pads_->focusLost();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: redrawAll(); break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION: form_->mouseMove(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            form_->mouseDown(e.button.x, e.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            form_->mouseUp(e.button.x, e.button.y);
        break;
    case SDL_KEYDOWN: {
        // Switches and the pause must not flicker while their key is held.
        const SDL_Keycode sym = e.key.keysym.sym;
        if (e.key.repeat && (sym == SDLK_F10 || sym == SDLK_F11 || sym == SDLK_m || sym == SDLK_p || sym == SDLK_PAUSE))
            break;
        const int key = virtualKeyOf(e.key.keysym.sym);
        if (key >= 0)
            form_->keyDown(key);
        break;
    }
    case SDL_TEXTINPUT: form_->textInput(e.text.text); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // Textures may be gone: make them again and upload everything.
        if (renderer_ && createTextures())
            uploadLayers(true);
        redrawAll();
        break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED: handleSdlAudioEvent(e); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: pads_->handle(e, clock(), [this](int key) { padKey(key); }); break;
    default: break;
    }
}

int Game::run(i18n::Language language)
{
    try {
        i18n::setLanguage(language);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kobrlin: %s\n", e.what()); // and on in Czech, the texts as written
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kobrlin: %s\n", SDL_GetError());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kobrlin", i18n::tr("DDraw.dll not loaded.").c_str(), nullptr);
        return 1;
    }
    SDL_StopTextInput();
    std::unique_ptr<Catalogue> catalogue;
    try {
        catalogue = std::make_unique<Catalogue>(language);
    } catch (const std::exception& e) {
        showError(errorBoxText(e.what()));
        SDL_Quit();
        return 1;
    }
    auto audio = std::make_unique<audio::AudioSystem>(catalogue->sounds(), openSdlAudioOutput());
    SdlText text;

    settingsStore_ = openSettingsStore();
    settings_ = std::make_unique<RememberedSettings>(settingsStore_.get());
    const UserSettings remembered = settings_->current();
    // A remembered scale the desktop has no room for any more gives way to the largest that fits.
    scale_ = remembered.scale > 0 ? std::min(remembered.scale, largestScale()) : largestScale();
    fullscreen_ = remembered.fullscreen;
    window_ =
        SDL_CreateWindow("Kobrlin!", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale_, kHeight * scale_,
                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        std::fprintf(stderr, "kobrlin: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const Image& icon = catalogue->icon();
    if (icon.width > 0) {
        if (SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height,
                                                   32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }

    start_ = SDL_GetPerformanceCounter();
    pads_ = std::make_unique<SdlGamepads>();
    form_ = std::make_unique<TForm1>(*catalogue, *this, text, audio.get(), millisecondsSinceMidnightUtc());
    form_->FormCreate();
    form_->setMusicSwitch(remembered.music);
    SDL_ShowWindow(window_);
    std::string failure;
    if (!createRenderer(failure)) {
        if (playfield_) {
            SDL_DestroyTexture(playfield_);
            playfield_ = nullptr;
        }
    }
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        framePeriodUs_ = 1000000 / mode.refresh_rate;
    form_->windowShown(failure);
    uploadLayers(true);
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)
        form_->setActive(true);
    SDL_EnableScreenSaver();

    Uint64 lastAudioPoll = 0;
    while (!closeRequested_ && !form_->closed()) {
        // Sleep only while nothing is due: the render tick needs a frame per refresh.
        // Sleep until the next event, timer tick or frame; a frame is due once per display
        // refresh while the render tick runs (headless drivers do not wait for the vertical
        // blank, so the pace is kept here).
        SDL_Event e;
        Micros wait = kIdleWaitUs;
        const Micros before = clock();
        if (needDraw_)
            wait = 0;
        if (form_->renderTickRunning()) {
            // Timer ticks due meanwhile are delivered with the next frame, late but in order.
            wait = lastFrame_ < 0 ? 0 : std::clamp<Micros>(lastFrame_ + framePeriodUs_ - before, 0, wait);
        } else if (auto due = form_->nextTimerDue()) {
            wait = std::clamp<Micros>(*due - before, 0, wait);
        }
        // A held pad button repeats on its own clock: wake for it.
        if (auto due = pads_->nextRepeat())
            wait = std::clamp<Micros>(*due - before, 0, wait);
        bool got = wait > 0 ? waitEvent(e, static_cast<int>((wait + 999) / 1000)) : SDL_PollEvent(&e);
        while (got) {
            handle(e);
            got = SDL_PollEvent(&e);
        }
        if (closeRequested_)
            break;
        pads_->deliverRepeats(clock(), [this](int key) { padKey(key); });
        form_->advanceTo(clock());
        if (closeRequested_ || form_->closed())
            break;
        const Micros now = clock();
        if (form_->renderTickRunning() && (lastFrame_ < 0 || now - lastFrame_ >= framePeriodUs_)) {
            // Keep to the refresh grid without drifting behind it.
            lastFrame_ = (lastFrame_ < 0 || now - lastFrame_ > 2 * framePeriodUs_) ? now : lastFrame_ + framePeriodUs_;
            form_->renderFrame();
        }
        uploadLayers(false);
        if (needDraw_)
            draw();
        const Uint64 nowTicks = SDL_GetTicks64();
        if (nowTicks - lastAudioPoll >= 1000) {
            lastAudioPoll = nowTicks;
            pollSdlAudio();
        }
    }
    form_->FormClose();
    audio.reset();
    form_.reset();
    pads_.reset();
    if (cursor_)
        SDL_FreeCursor(cursor_);
    for (SDL_Texture* t : {playfield_, under_, over_})
        if (t)
            SDL_DestroyTexture(t);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    return 0;
}

} // namespace

int runGame(i18n::Language language)
{
    Game game;
    return game.run(language);
}

} // namespace kobrlin::platform
