/*
 * Brings the game up on SDL, answers the loop's calls while it runs and takes everything down
 * again. start() reads the remembered settings first, because language, scale and fullscreen come
 * from them, then builds catalogue, sound, window and loop, each needing earlier ones. The loop is
 * handed this host and asks it for time, events and cursors. remember() gathers the current state
 * from host and loop back into the settings, and shutdown() stops the loop before its surroundings
 * go.
 */
#include "platform/SdlHost.h"

#include "app/ShareLine.h"
#include "base/DataPaths.h"
#include "base/GameError.h"
#include "i18n/Messages.h"
#include "platform/ScoreServer.h"
#include "platform/SdlEvents.h"
#include "platform/Seed.h"
#include "platform/SettingsPlace.h"
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <cstdio>

namespace kobrlin::platform {

SdlHost::~SdlHost() = default;

Micros SdlHost::now()
{
    const Uint64 ticks = SDL_GetPerformanceCounter() - start_;
    // Multiplying before dividing keeps the fraction of a second: 25000000 ticks at 10 MHz give
    // 2500000, where dividing first would give 2000000.
    return static_cast<Micros>(ticks * 1000000 / SDL_GetPerformanceFrequency());
}

bool SdlHost::nextEvent(HostEvent& event, Micros waitUs)
{
    SDL_Event e;
    // Rounds up to whole milliseconds, so 1 us waits 1 ms and 1001 us waits 2 ms; rounding down
    // would turn short waits into none. Zero or less only polls.
    bool got = waitUs > 0 ? waitForEvent(e, static_cast<int>((waitUs + 999) / 1000)) : SDL_PollEvent(&e);
    // An event with no neutral form is used up here and the queue is polled on without waiting, so
    // false can come before waitUs has passed.
    while (got) {
        handleOwn(e);
        if (pads_)
            pads_->handle(e);
        if (toHostEvent(e, event))
            return true;
        got = SDL_PollEvent(&e);
    }
    return false;
}

uint32_t SdlHost::seed()
{
    return millisecondsSinceMidnightUtc();
}

std::string SdlHost::shareBase(const UserSettings& settings) const
{
    return shareBaseOf(settings.shareUrl, settings.scoresUrl);
}

void SdlHost::logLine(const std::string& line)
{
    std::fprintf(stderr, "kobrlin: %s\n", line.c_str());
}

void SdlHost::setCursor(const std::optional<CursorImage>& cursor)
{
    if (!cursor)
        return; // the standard arrow stays
    // The surface borrows the image's pixels instead of copying them, so it must be freed while
    // the image still lives. A row is 4 bytes per pixel: 32 pixels make 128.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(cursor->image.pixels.data()), cursor->image.width,
                                           cursor->image.height, 32, cursor->image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return;
    if (SDL_Cursor* c = SDL_CreateColorCursor(s, cursor->hotX, cursor->hotY)) {
        // The new cursor is set before the old one is freed, so the one in use is never freed. If
        // creation fails, the old cursor stays.
        SDL_SetCursor(c);
        if (cursor_)
            SDL_FreeCursor(cursor_);
        cursor_ = c;
    }
    SDL_FreeSurface(s);
}

void SdlHost::remember()
{
    if (!settings_ || !loop_)
        return;
    UserSettings settings = settings_->current(); // what the player cannot change here stays as it was
    settings.music = loop_->window().musicSwitchOn();
    settings.fullscreen = fullscreen_;
    settings.scale = scale_;
    settings.name = loop_->window().lastName();
    settings.player = loop_->window().playerSettings();
    settings_->update(settings);
}

bool SdlHost::speak(i18n::Language language)
{
    catalogue_->speak(language); // first: a damaged twin leaves the game as it was
    i18n::setLanguage(language);
    return true;
}

// On false, exitCode_ is 1 and no loop has been made.
bool SdlHost::start(std::optional<i18n::Language> asked)
{
    settingsStore_ = openSettingsStore();
    settings_ = std::make_unique<RememberedSettings>(settingsStore_.get());
    const UserSettings remembered = settings_->current();
    const i18n::Language language = i18n::startLanguage(asked, remembered.player.language, systemLanguage());
    try {
        // Comes before SDL_Init because the message box for its failure is already translated.
        i18n::setLanguage(language);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kobrlin: %s\n", e.what()); // and on in Czech, the texts as written
    }
    // Keeps pixels sharp when scaled; SDL reads this as textures are created, so it must be set
    // before them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A fullscreen window stays up when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    setHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kobrlin: %s\n", SDL_GetError());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kobrlin", i18n::tr("DDraw.dll not loaded.").c_str(), nullptr);
        exitCode_ = 1;
        return false;
    }
    // SDL 2 turns text input on with video on desktop systems.
    SDL_StopTextInput();
    try {
        catalogue_ = std::make_unique<Catalogue>(language);
    } catch (const std::exception& e) {
        showError(errorBoxText(e.what()));
        SDL_Quit();
        exitCode_ = 1;
        return false;
    }
    audio_ = std::make_unique<audio::AudioSystem>(catalogue_->sounds(), openAudioOutput(), data::kMusicPath,
                                                  musicDecoding());
    text_ = std::make_unique<SdlText>();

    // A remembered scale the desktop has no room for any more gives way to the largest that fits.
    scale_ = remembered.scale > 0 ? std::min(remembered.scale, largestScale()) : largestScale();
    fullscreen_ = remembered.fullscreen;
    // Created hidden and shown only once the loop is set up.
    window_ =
        SDL_CreateWindow("Kobrlin!", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ui::kClientWidth * scale_,
                         ui::kClientHeight * scale_,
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
            // SDL keeps its own copy of the icon, so the surface can go at once.
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }

    // Zero point of now(), set before the loop can ask for the time.
    start_ = SDL_GetPerformanceCounter();
    pads_ = std::make_unique<SdlGamepads>();
    loop_ = std::make_unique<GameLoop>(*this, *catalogue_, *text_, audio_.get(), seed());
    loop_->create(remembered.music, remembered.name);
    loop_->window().setPlayerSettings(remembered.player);
    scoreServer_ = openScoreServer(remembered.scoresUrl, remembered.scoresCa);
    loop_->window().connectSharedScores(scoreServer_.get());
    loop_->window().setShareBase(shareBase(remembered));
    SDL_ShowWindow(window_);
    std::string failure;
    // Having no renderer does not end the start: the partial one is dropped and the loop gets the
    // reason in failure.
    if (!createRenderer(failure))
        destroyRenderer();
    // The 60 Hz period stands unless the display reports a rate; 144 Hz gives 6944 us.
    Micros framePeriodUs = 16667;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        framePeriodUs = 1000000 / mode.refresh_rate;
    loop_->windowShown(failure, focusedAtStart(), framePeriodUs);
    // SDL 2 holds the screen saver off by default.
    SDL_EnableScreenSaver();
    return true;
}

void SdlHost::shutdown()
{
    // Must come first, while the sound and the window are still there.
    if (loop_)
        loop_->stop();
    audio_.reset();
    loop_.reset();
    pads_.reset();
    text_.reset();
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
    // The renderer belongs to the window, so it goes before it.
    destroyRenderer();
#ifdef _WIN32
    // Everything is saved: the process's end takes the window with it at once. Destroying it
    // first keeps it on the screen for 2 s under Wine with no window manager (Wine waits that
    // long for one to withdraw it), and SDL_Quit would destroy it.
    scoreServer_.reset();
#else
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    scoreServer_.reset(); // a round still on its way has a moment, with the window already gone
    SDL_Quit();
#endif
}

} // namespace kobrlin::platform
