// The game's host in a web browser (WebAssembly builds only): the page's canvas, its own error
// box, links in a new tab, the page's fullscreen, the sound through an AudioWorklet, the files
// kept in the browser's storage, and the browser's display frames driving the loop.
#include "app/GameLoop.h"
#include "base/DataPaths.h"
#include "base/GameError.h"
#include "game/Gifts.h"
#include "platform/RunGame.h"
#include "platform/SdlHost.h"
#include "platform/WebAudio.h"
#include "platform/WebCanvas.h"
#include "platform/WebPage.h"

#include <emscripten.h>

#include <string>

namespace kobrlin::platform {

namespace {

class WebHost final : public SdlHost {
public:
    ui::PixelOrder pixelOrder() const override { return ui::PixelOrder::rgba; }
    void present(const uint32_t* frame, const std::vector<ui::ScreenRect>& dirty) override
    {
        for (const ui::ScreenRect& rect : dirty)
            web::putOnCanvas(frame, rect);
    }
    // The page's own box over the canvas (an alert() would be the browser's, not the game's);
    // the loop holds the game until it is closed, as the desktop's modal box does.
    void showError(const std::string& text) override { web::showErrorDialog(text); }
    bool errorBoxOpen() override { return web::errorDialogOpen(); }
    void dropInput() override
    {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    }
    void openUrl(const std::string& url) override { web::openInNewTab(url); } // the page stays: the game is in it
    void toggleFullscreen() override { web::toggleFullscreen(); }             // keeps the canvas centred and scaled
    void serviceAudio() override
    {
        // Without threads the music decodes on this one, a slice per frame.
        audio_->decodeMusicSlice();
        web::pumpAudio();
    }
    void keepFiles() override { kept_.keepChanges(); }

    // The high score shown in the menu is the one saved last time. stored: whether the
    // browser's storage could be read.
    void restoreFiles(bool stored) { kept_.restore(stored); }

private:
    void setHints() override
    {
        // The page's events arrive between frames, never during one, so no poll loop can be held
        // up by them; the marker SDL queues against that costs every frame.
        SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    }
    std::unique_ptr<audio::AudioOutput> openAudioOutput() override { return web::openAudioOutput(); }
    audio::MusicDecoding musicDecoding() const override { return audio::MusicDecoding::callerSlices; }
    int largestScale() override { return 1; }                               // the page scales the canvas itself
    bool createRenderer(std::string& /*failure*/) override { return true; } // the canvas is the page's
    bool waitForEvent(SDL_Event& e, int /*timeoutMs*/) override { return SDL_PollEvent(&e) == 1; } // never waits
    bool focusedAtStart() override { return true; }

    web::KeptFiles kept_{{data::kHighScorePath, data::kLastRoundPath, data::kBestRoundPath, data::kTopTenPath},
                         [this](const std::string& path) { showError(errorBoxText("Cannot create file " + path)); }};
};

// The page's one game; it lives as long as the page.
WebHost* gHost = nullptr;

void browserFrame()
{
    if (gHost->loop().step(false))
        return;
    emscripten_cancel_main_loop();
    gHost->shutdown();
    web::gameEnded();
}

// The round in a line of name=value pairs, for the page's tests (the desktop's tests read the
// scenario runner's state line instead).
std::string stateLine(const GameWindow& form)
{
    const GameState& s = form.state();
    std::string line = "running=1";
    const auto add = [&line](const char* name, long long value) {
        line += ' ';
        line += name;
        line += '=';
        line += std::to_string(value);
    };
    add("game", form.onGameScreen());
    add("gameover", form.controls().isShown(ui::ControlId::gameOverDialog));
    add("demo", form.replayPurpose() == ReplayPurpose::demo);
    add("pose", s.pose);
    add("inputLocked", s.inputLocked);
    add("flying", s.kickLeft || s.kickRight || s.kickUp);
    add("score", s.score);
    add("bestScore", s.bestScore);
    add("timeLeft", s.timeLeft);
    add("giftY", s.giftY);
    add("giftType", s.giftType);
    add("lives", s.lives);
    add("drawing", form.timers().enabled(TimerId::giftDraw));
    if (s.giftType >= 0 && s.giftType < kGiftTypeCount)
        for (KickDirection d : {KickDirection::left, KickDirection::right, KickDirection::up})
            add(d == KickDirection::left    ? "awardLeft"
                : d == KickDirection::right ? "awardRight"
                                            : "awardUp",
                awardFor(s.giftType, d).points);
    return line;
}

} // namespace

// The playfield's last frame as the game drew it (ARGB), for the browser test to hold the canvas
// against; null before the first.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* kobrlin_playfield()
{
    return gHost && gHost->started() ? gHost->loop().shownPlayfield() : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_state()
{
    static std::string line;
    line = gHost && gHost->started() ? stateLine(gHost->loop().window()) : "running=0";
    return line.c_str();
}

int runGame(i18n::Language language, const Replay* /*replay*/)
{
    web::loadStorage([language](bool stored) {
        gHost = new WebHost;
        gHost->restoreFiles(stored);
        if (!gHost->start(language)) {
            web::gameEnded();
            return;
        }
        // The browser's display frames drive the loop: no busy loop, no blocking call.
        emscripten_set_main_loop(browserFrame, 0, 0);
    });
    return 0;
}

} // namespace kobrlin::platform
