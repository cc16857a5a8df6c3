#include "platform/SdlGame.h"

#include "app/GameWindow.h"
#include "app/Ports.h"
#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "base/DataPaths.h"
#include "base/GameError.h"
#include "game/Gifts.h"
#include "game/Seed.h"
#include "i18n/Messages.h"
#include "platform/EventWait.h"
#include "platform/SdlAudio.h"
#include "platform/SdlGamepad.h"
#include "platform/SdlText.h"
#include "platform/SettingsPlace.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "platform/WebAudio.h"
#include "platform/WebCanvas.h"
#include "platform/WebPage.h"

#include <emscripten.h>
#endif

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

// Largest integer scale that leaves room around the window on the desktop. The page scales the
// canvas itself: the game draws 640x480 pixels there.
int largestScale()
{
#ifdef __EMSCRIPTEN__
    return 1;
#endif
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return 1;
    const int margin = 64;
    return std::max(1, std::min((bounds.w - margin) / kWidth, (bounds.h - margin) / kHeight));
}

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

std::unique_ptr<audio::AudioOutput> openAudioOutput()
{
#ifdef __EMSCRIPTEN__
    return web::openAudioOutput();
#else
    return openSdlAudioOutput();
#endif
}

class Game final : public Services {
public:
    // Creates the window and the game in `language` and shows the menu; false when the game cannot run, with
    // the process exit code in exitCode(). In the browser the kept files come first; stored is
    // whether the browser's storage could be read.
    bool init(i18n::Language language, bool stored = false);
    // One turn of the loop: handles the events, delivers the timer ticks due, composes a frame
    // when one is due and draws. With wait, first sleeps until something is due (the desktop's
    // loop); without, returns at once (the browser calls it once per display frame). False once
    // the window has closed.
    bool step(bool wait);
    // Closes the window object, the sound and SDL.
    void shutdown();
    int exitCode() const { return exitCode_; }

    // Services
    void showError(const std::string& text) override;
    void openUrl(const std::string& url) override;
    void requestClose() override { closeRequested_ = true; }
    void setTextInput(bool on) override { on ? SDL_StartTextInput() : SDL_StopTextInput(); }
    void setCursor(const std::optional<CursorImage>& cursor) override;
    void presentPlayfield(const render::Surface& surface) override;
    void toggleFullscreen() override;
    void nextWindowScale() override;
    void redrawAll()
    {
        needDraw_ = true;
        wholeDirty_ = true;
    }
    void musicSwitched(bool /*on*/) override { remember(); }
    void allowScreenSaver(bool allowed) override { allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver(); }
    // The round in a line of name=value pairs, for the page's tests (the desktop's tests read the
    // scenario runner's state line instead).
    std::string stateLine() const;
#ifdef __EMSCRIPTEN__
    const uint32_t* shownPlayfield() const;
#endif

private:
    bool createRenderer(std::string& failure);
    bool createTextures();
    void uploadLayers(bool force);
    void draw();
    void present(const FramePlan& plan, bool playfieldOnly);
    void drawPlayfield(const SDL_Rect& place);
    void blendOver(const FramePlan& plan, const SDL_Rect& clip);
    void handle(const SDL_Event& e);
    Micros clock() const;
    void padKey(int key)
    {
        gameWindow_->padKey(key);
    }
    // Stores the settings the player can change, when they changed.
    void remember();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* playfield_ = nullptr;
    SDL_Texture* under_ = nullptr;
    SDL_Texture* over_ = nullptr;
    SDL_Cursor* cursor_ = nullptr;
    std::unique_ptr<Catalogue> catalogue_;
    std::unique_ptr<audio::AudioSystem> audio_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<GameWindow> gameWindow_;
    std::unique_ptr<SdlGamepads> pads_;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<web::Canvas> canvas_;
    const uint32_t* shownPlayfield_ = nullptr; // the playfield's last frame, where it was drawn
    web::KeptFiles kept_{{data::kHighScorePath},
                         [this](const std::string& path) { showError(errorBoxText("Cannot create file " + path)); }};
#endif
    int exitCode_ = 0;
#ifndef __EMSCRIPTEN__
    Uint64 lastAudioPoll_ = 0;
#endif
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
    if (!settings_ || !gameWindow_)
        return;
    settings_->update({gameWindow_->musicSwitchOn(), fullscreen_, scale_});
}

Micros Game::clock() const
{
    const Uint64 ticks = SDL_GetPerformanceCounter() - start_;
    return static_cast<Micros>(ticks * 1000000 / SDL_GetPerformanceFrequency());
}

void Game::openUrl(const std::string& url)
{
#ifdef __EMSCRIPTEN__
    web::openInNewTab(url); // the page stays: the game is still in it
#else
    SDL_OpenURL(url.c_str());
#endif
}

void Game::toggleFullscreen()
{
#ifdef __EMSCRIPTEN__
    web::toggleFullscreen(); // the page's, so that it keeps the canvas centred and scaled
#else
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redrawAll();
    remember();
#endif
}

void Game::showError(const std::string& text)
{
#ifdef __EMSCRIPTEN__
    // The page's own box over the canvas (an alert() would be the browser's, not the game's);
    // the loop holds the game until it is closed, as the desktop's modal box does.
    web::showErrorDialog(text);
#else
    std::fprintf(stderr, "kobrlin: %s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kobrlin", text.c_str(), window_);
#endif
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
#ifdef __EMSCRIPTEN__
    if (canvas_) {
        canvas_->setPlayfield(surface.pixels());
        shownPlayfield_ = surface.pixels();
        if (!gameWindow_->framePlan().overOnly)
            needDraw_ = true;
        return;
    }
#endif
    const bool seen = !gameWindow_->framePlan().overOnly;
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

bool Game::createRenderer([[maybe_unused]] std::string& failure)
{
#ifdef __EMSCRIPTEN__
    // The page's canvas takes the frames itself (platform/WebCanvas.h).
    canvas_ = std::make_unique<web::Canvas>(kWidth, kHeight);
    return true;
#endif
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
#ifdef __EMSCRIPTEN__
    if (canvas_) {
        const uint64_t revision = gameWindow_->layersRevision();
        if (force || revision != uploadedRevision_) {
            canvas_->layersChanged();
            uploadedRevision_ = revision;
            needDraw_ = true;
        }
        return;
    }
#endif
    if (!renderer_ || !under_ || !over_)
        return;
    const uint64_t revision = gameWindow_->layersRevision();
    if (!force && revision == uploadedRevision_)
        return;
    const Image& under = gameWindow_->underLayer();
    const Image& over = gameWindow_->overLayer();
    SDL_UpdateTexture(under_, nullptr, under.pixels.data(), under.width * 4);
    SDL_UpdateTexture(over_, nullptr, over.pixels.data(), over.width * 4);
    uploadedRevision_ = revision;
    redrawAll();
}

bool samePlan(const FramePlan& a, const FramePlan& b)
{
    const auto part = [](const FramePlan& p) {
        return p.overPart ? std::array{1, p.overPart->x, p.overPart->y, p.overPart->w, p.overPart->h}
                          : std::array{0, 0, 0, 0, 0};
    };
    return a.overOnly == b.overOnly && a.playfield == b.playfield && a.overWhole == b.overWhole && part(a) == part(b);
}

SDL_Rect sdlRect(const ui::ScreenRect& r)
{
    return {r.x, r.y, r.w, r.h};
}

void Game::draw()
{
#ifdef __EMSCRIPTEN__
    if (canvas_) {
        canvas_->draw(gameWindow_->framePlan(), gameWindow_->underLayer(), gameWindow_->overLayer());
        needDraw_ = false;
        return;
    }
#endif
    if (!renderer_)
        return;
    const FramePlan plan = gameWindow_->framePlan();
    // While a round plays, most frames change the playfield alone. The software renderer draws
    // into the window's own surface, which keeps the rest of the last frame: only the playfield
    // (and the over layer where it lies on it) is drawn again, and only that rectangle shown.
    const bool playfieldOnly =
        !wholeDirty_ && software_ && playfield_ && plan.playfield && !plan.overOnly && samePlan(plan, presentedPlan_);
    const SDL_Rect place{render::kPlayfieldLeft, render::kPlayfieldTop, render::kPlayfieldWidth,
                         render::kPlayfieldHeight};
    if (playfieldOnly) {
        drawPlayfield(place);
        blendOver(plan, place);
        present(plan, true);
        needDraw_ = false;
        return;
    }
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
            const int x0 = place.x, y0 = place.y, x1 = x0 + place.w, y1 = y0 + place.h;
            const SDL_Rect bands[] = {{0, 0, kWidth, y0},
                                      {0, y1, kWidth, kHeight - y1},
                                      {0, y0, x0, y1 - y0},
                                      {x1, y0, kWidth - x1, y1 - y0}};
            for (const SDL_Rect& band : bands)
                SDL_RenderCopy(renderer_, under_, &band, &band);
            drawPlayfield(place);
        } else {
            SDL_RenderCopy(renderer_, under_, nullptr, nullptr);
        }
        blendOver(plan, {0, 0, kWidth, kHeight});
    }
    present(plan, false);
    needDraw_ = false;
}

// The over layer blended where the plan shows it, within `clip`.
void Game::blendOver(const FramePlan& plan, const SDL_Rect& clip)
{
    const SDL_Rect shown = plan.overWhole ? clip : plan.overPart ? sdlRect(*plan.overPart) : SDL_Rect{};
    SDL_Rect rect;
    if (!SDL_IntersectRect(&clip, &shown, &rect))
        return;
    SDL_SetTextureBlendMode(over_, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, over_, &rect, &rect);
}

void Game::drawPlayfield(const SDL_Rect& place)
{
    if (stagedDirty_ && !staged_.empty() &&
        SDL_UpdateTexture(playfield_, nullptr, staged_.data(), render::kPlayfieldWidth * 4) == 0) {
        playfieldPresented_ = true;
        stagedDirty_ = false;
    }
    if (playfieldPresented_) {
        SDL_RenderCopy(renderer_, playfield_, nullptr, &place);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &place);
    }
}

void Game::present(const FramePlan& plan, bool playfieldOnly)
{
    // Only the playfield's rectangle reaches the screen when only it was drawn: under Wine every
    // presented pixel is copied once more into the window before X sees it.
    playfieldOnly = playfieldOnly && SDL_RenderFlush(renderer_) == 0;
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
        case SDL_WINDOWEVENT_FOCUS_GAINED: gameWindow_->setActive(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            gameWindow_->setActive(false);
            pads_->focusLost();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: redrawAll(); break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION: gameWindow_->mouseMove(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            gameWindow_->mouseDown(e.button.x, e.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            gameWindow_->mouseUp(e.button.x, e.button.y);
        break;
    case SDL_KEYDOWN: {
        // Switches and the pause must not flicker while their key is held.
        const SDL_Keycode sym = e.key.keysym.sym;
        if (e.key.repeat && (sym == SDLK_F10 || sym == SDLK_F11 || sym == SDLK_m || sym == SDLK_p || sym == SDLK_PAUSE))
            break;
        const int key = virtualKeyOf(e.key.keysym.sym);
        if (key >= 0)
            gameWindow_->keyDown(key);
        break;
    }
    case SDL_TEXTINPUT: gameWindow_->textInput(e.text.text); break;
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

bool Game::init(i18n::Language language, [[maybe_unused]] bool stored)
{
    try {
        i18n::setLanguage(language);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kobrlin: %s\n", e.what()); // and on in Czech, the texts as written
    }
#ifdef __EMSCRIPTEN__
    // The high score shown in the menu is the one saved last time.
    kept_.restore(stored);
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#ifdef __EMSCRIPTEN__
    // The page's events arrive between frames, never during one, so no poll loop can be held up by
    // them; the marker SDL queues against that costs every frame.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kobrlin: %s\n", SDL_GetError());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kobrlin", i18n::tr("DDraw.dll not loaded.").c_str(), nullptr);
        exitCode_ = 1;
        return false;
    }
    SDL_StopTextInput();
    try {
        catalogue_ = std::make_unique<Catalogue>(language);
    } catch (const std::exception& e) {
        showError(errorBoxText(e.what()));
        SDL_Quit();
        exitCode_ = 1;
        return false;
    }
    // Without threads the music decodes on this one, a slice per frame.
    audio_ = std::make_unique<audio::AudioSystem>(catalogue_->sounds(), openAudioOutput(), data::kMusicPath,
                                                  kInBrowser ? audio::MusicDecoding::callerSlices
                                                             : audio::MusicDecoding::ownThread);
    text_ = std::make_unique<SdlText>();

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
        exitCode_ = 1;
        return false;
    }
    const Image& icon = catalogue_->icon();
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
    gameWindow_ =
        std::make_unique<GameWindow>(*catalogue_, *this, *text_, audio_.get(), millisecondsSinceMidnightUtc());
    gameWindow_->create();
    gameWindow_->setMusicSwitch(remembered.music);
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
    gameWindow_->windowShown(failure);
    uploadLayers(true);
    if (kInBrowser || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS))
        gameWindow_->setActive(true);
    SDL_EnableScreenSaver();
    return true;
}

bool Game::step(bool wait)
{
#ifdef __EMSCRIPTEN__
    if (web::errorDialogOpen()) {
        // The error box is modal: the game waits (its clock drops what a long wait misses), the
        // music plays on, and what the player does meanwhile is the box's, not the game's.
        audio_->decodeMusicSlice();
        web::pumpAudio();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
        needDraw_ = true;
        return true;
    }
#endif
    SDL_Event e;
    Micros waitUs = 0;
    if (wait && !needDraw_) {
        // Sleep until the next event, timer tick or frame; a frame is due once per display
        // refresh while the render tick runs (headless drivers do not wait for the vertical
        // blank, so the pace is kept here).
        const Micros before = clock();
        waitUs = kIdleWaitUs;
        if (gameWindow_->renderTickRunning()) {
            // Timer ticks due meanwhile are delivered with the next frame, late but in order.
            waitUs = lastFrame_ < 0 ? 0 : std::clamp<Micros>(lastFrame_ + framePeriodUs_ - before, 0, waitUs);
        } else if (auto due = gameWindow_->nextTimerDue()) {
            waitUs = std::clamp<Micros>(*due - before, 0, waitUs);
        }
        // A held pad button repeats on its own clock: wake for it.
        if (auto due = pads_->nextRepeat())
            waitUs = std::clamp<Micros>(*due - before, 0, waitUs);
    }
    bool got = waitUs > 0 ? waitEvent(e, static_cast<int>((waitUs + 999) / 1000)) : SDL_PollEvent(&e);
    [[maybe_unused]] const bool hadEvents = got;
    while (got) {
        handle(e);
        got = SDL_PollEvent(&e);
    }
    if (closeRequested_)
        return false;
    pads_->deliverRepeats(clock(), [this](int key) { padKey(key); });
    gameWindow_->advanceTo(clock());
    if (closeRequested_ || gameWindow_->closed())
        return false;
    const Micros now = clock();
    // The browser calls once per display frame: each call is a frame's turn.
    if (gameWindow_->renderTickRunning() && (!wait || lastFrame_ < 0 || now - lastFrame_ >= framePeriodUs_)) {
        // Keep to the refresh grid without drifting behind it.
        lastFrame_ = (lastFrame_ < 0 || now - lastFrame_ > 2 * framePeriodUs_) ? now : lastFrame_ + framePeriodUs_;
        gameWindow_->renderFrame();
    }
    uploadLayers(false);
    if (needDraw_)
        draw();
#ifdef __EMSCRIPTEN__
    audio_->decodeMusicSlice();
    if (hadEvents)
        kept_.keepChanges(); // the game saves only in answer to the player
    web::pumpAudio();
#else
    const Uint64 nowTicks = SDL_GetTicks64();
    if (nowTicks - lastAudioPoll_ >= 1000) {
        lastAudioPoll_ = nowTicks;
        pollSdlAudio();
    }
#endif
    return true;
}

void Game::shutdown()
{
    gameWindow_->close();
    audio_.reset();
    gameWindow_.reset();
    pads_.reset();
    text_.reset();
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
    for (SDL_Texture* t : {playfield_, under_, over_})
        if (t)
            SDL_DestroyTexture(t);
    playfield_ = under_ = over_ = nullptr;
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

} // namespace

#ifdef __EMSCRIPTEN__
const uint32_t* Game::shownPlayfield() const
{
    return shownPlayfield_;
}
#endif

std::string Game::stateLine() const
{
    if (!gameWindow_)
        return "running=0";
    const GameState& s = gameWindow_->state();
    std::string line = "running=1";
    const auto add = [&line](const char* name, long long value) {
        line += ' ';
        line += name;
        line += '=';
        line += std::to_string(value);
    };
    add("game", gameWindow_->onGameScreen());
    add("gameover", gameWindow_->controls().isShown(ui::ControlId::gameOverDialog));
    add("pose", s.pose);
    add("inputLocked", s.inputLocked);
    add("flying", s.kickLeft || s.kickRight || s.kickUp);
    add("score", s.score);
    add("bestScore", s.bestScore);
    add("timeLeft", s.timeLeft);
    add("giftY", s.giftY);
    add("giftType", s.giftType);
    add("lives", s.lives);
    add("drawing", gameWindow_->timers().enabled(TimerId::giftDraw));
    if (s.giftType >= 0 && s.giftType < kGiftTypeCount)
        for (KickDirection d : {KickDirection::left, KickDirection::right, KickDirection::up})
            add(d == KickDirection::left    ? "awardLeft"
                : d == KickDirection::right ? "awardRight"
                                            : "awardUp",
                awardFor(s.giftType, d).points);
    return line;
}

#ifdef __EMSCRIPTEN__
namespace {

// The page's one game; it lives as long as the page.
Game* gGame = nullptr;

void browserFrame()
{
    if (gGame->step(false))
        return;
    emscripten_cancel_main_loop();
    gGame->shutdown();
    web::gameEnded();
}

} // namespace

// The playfield's last frame as the game drew it (ARGB), for the browser test to hold the canvas
// against; null before the first.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* kobrlin_playfield()
{
    return gGame ? gGame->shownPlayfield() : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_state()
{
    static std::string line;
    line = gGame ? gGame->stateLine() : "running=0";
    return line.c_str();
}

int runGame(i18n::Language language)
{
    web::loadStorage([language](bool stored) {
        gGame = new Game;
        if (!gGame->init(language, stored)) {
            web::gameEnded();
            return;
        }
        // The browser's display frames drive the loop: no busy loop, no blocking call.
        emscripten_set_main_loop(browserFrame, 0, 0);
    });
    return 0;
}
#else
int runGame(i18n::Language language)
{
    Game game;
    if (!game.init(language))
        return game.exitCode();
    while (game.step(true)) {
    }
    game.shutdown();
    return game.exitCode();
}
#endif

} // namespace kobrlin::platform
