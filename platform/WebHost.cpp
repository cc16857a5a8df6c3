// The game's host in a web browser (WebAssembly builds only): the page's canvas, its own error
// box, links in a new tab, the page's fullscreen, the sound through an AudioWorklet, the files
// kept in the browser's storage, and the browser's display frames driving the loop.
#include "app/GameLoop.h"
#include "app/ShareLine.h"
#include "app/UserSettings.h"
#include "assets/DataFile.h"
#include "audio/Mixer.h"
#include "base/DataPaths.h"
#include "base/GameError.h"
#include "base/SafeSave.h"
#include "base/VirtualKeys.h"
#include "game/Gifts.h"
#include "game/Round.h"
#include "i18n/Messages.h"
#include "platform/RunGame.h"
#include "platform/SdlHost.h"
#include "platform/WebAudio.h"
#include "platform/WebCanvas.h"
#include "platform/WebPage.h"
#include "ui/Buttons.h"
#include "ui/EditBox.h"
#include "ui/SettingsCard.h"
#include "ui/SharedTableCard.h"

#include <emscripten.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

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
    // Every frame, so that a round ending on a timer (no input) is stored at once: cheap, since
    // the files are looked at only after a save.
    void keepFiles() override
    {
        if (const uint64_t saves = savesMade(); saves != keptAfter_) {
            keptAfter_ = saves;
            kept_.keepChanges();
        }
    }
    bool nextEvent(HostEvent& event, Micros waitUs) override
    {
        bool got = false;
        if (!pageEvents_.empty()) {
            event = std::move(pageEvents_.front());
            pageEvents_.pop_front();
            got = true;
        } else {
            got = SdlHost::nextEvent(event, waitUs);
        }
        if (got)
            logInput(event);
        return got;
    }
    // The name box has the keyboard: a phone's own keyboard comes with the page's field over it.
    void setTextInput(bool on) override
    {
        SdlHost::setTextInput(on);
        textInputOn_ = on;
        web::nameBoxFocused(on);
    }
    bool textInputOn() const { return textInputOn_; }
    bool menuShown() const { return menuShown_; }
    // The effects the mixer can sound now (converted for the open device), of the catalogue's.
    int effectsReady()
    {
        int ready = 0;
        if (audio_)
            for (size_t i = 0; i < catalogue_->sounds().size(); ++i)
                ready += audio_->mixer().converted(i).empty() ? 0 : 1;
        return ready;
    }
    // The page has put more of the files that come after start-up beside the program; the
    // menu's are among them from the first time on.
    void filesArrived()
    {
        menuShown_ = true;
        if (!catalogue_->takeArrived())
            return;
        if (audio_)
            audio_->soundsArrived(catalogue_->sounds());
        loop().window().filesArrived();
    }

    // The music comes last, after the menu: the game plays without it until then, and then it
    // starts from its beginning if the switch wants it, as at start-up.
    void musicArrived()
    {
        if (audio_ && loop().window().musicSwitchOn())
            audio_->startMusic();
    }

    // Input from the page itself (the touch buttons, its name field), taken in the next turn as
    // the keyboard's and the pointer's are.
    void post(HostEvent event) { pageEvents_.push_back(std::move(event)); }
    void postKey(int key, bool repeat)
    {
        HostEvent e;
        e.kind = HostEvent::Kind::key;
        e.key = key;
        e.repeat = repeat;
        post(std::move(e));
    }
    // Pauses a running round at once, as P would: the page may not see another frame for a while.
    void pauseRound()
    {
        if (!loop().window().roundRunning())
            return;
        HostEvent e;
        e.kind = HostEvent::Kind::key;
        e.key = vk::pause;
        logInput(e);
        loop().window().keyDown(vk::pause);
    }
    // What the game was given, a line each: the game clock's time it was taken at (where the
    // round's timers stand), the next tick's, what it was; for the tests to play the same round in
    // the scenario runner.
    const std::string& inputLog() const { return inputLog_; }

    // The page holds one language's pictures: another is spoken after a reload, once the choice
    // is kept (the settings are written just after this, by playerSettingsChanged).
    bool speak(i18n::Language language) override
    {
        startAgainIn_ = std::string(i18n::languageCode(language));
        return false;
    }
    void playerSettingsChanged(const PlayerSettings& settings) override
    {
        SdlHost::playerSettingsChanged(settings);
        if (!startAgainIn_.empty())
            web::startAgainIn(std::exchange(startAgainIn_, {}));
    }

    // The high score shown in the menu is the one saved last time. stored: whether the
    // browser's storage could be read.
    void restoreFiles(bool stored)
    {
        kept_.restore(stored);
        // Another tab saved a record under a name: this tab's rounds outside the record (sent to
        // a score server too) go under that name from now on, the name typed last.
        kept_.onReplaced([this](const std::string& path) {
            if (path != data::kPageSettingsPath || !started())
                return;
            std::string text, problem;
            if (readDataFile(path, 4096, text) != DataFileStatus::ok)
                return;
            const std::optional<UserSettings> settings = parseSettings(text, problem);
            if (settings && !settings->name.empty())
                loop().window().setLastName(settings->name);
        });
    }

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
    ShareResult shareText(const std::string& text) override { return web::share(text); }
    // The page's own address: the link watches the round on the page the player is on.
    std::string shareBase(const UserSettings& /*settings*/) const override { return web::pageAddress(false); }
    uint32_t seed() override
    {
        const double chosen = web::chosenSeed();
        return chosen >= 0 ? static_cast<uint32_t>(chosen) : SdlHost::seed();
    }

    void logInput(const HostEvent& e)
    {
        using Kind = HostEvent::Kind;
        const char* kind = e.kind == Kind::key         ? "key"
                           : e.kind == Kind::mouseDown ? "down"
                           : e.kind == Kind::mouseUp   ? "up"
                           : e.kind == Kind::text      ? "text"
                                                       : nullptr;
        // The log only grows with the player's presses; a day of them stays small, but cap it.
        if (!kind || !started() || inputLog_.size() > kMaxInputLogBytes)
            return;
        // The next tick's time too: a replay on a clock of whole milliseconds must fall between the same two ticks.
        const GameWindow& w = loop().window();
        inputLog_ +=
            std::to_string(w.timers().now()) + ' ' + std::to_string(w.nextTimerDue().value_or(-1)) + ' ' + kind + ' ';
        inputLog_ += e.kind == Kind::key    ? std::to_string(e.key) + (e.repeat ? " repeat" : "")
                     : e.kind == Kind::text ? e.text
                                            : std::to_string(e.x) + ' ' + std::to_string(e.y);
        inputLog_ += '\n';
    }

    static constexpr size_t kMaxInputLogBytes = 1 << 20;
    std::deque<HostEvent> pageEvents_;
    std::string inputLog_;
    bool textInputOn_ = false;
    std::string startAgainIn_; // the language the page loads again in, once the settings are kept
    bool menuShown_ = false;

    uint64_t keptAfter_ = 0; // savesMade() when the files were last looked at
    web::KeptFiles kept_{web::keptFilePaths(),
                         [this](const std::string& message) { showError(errorBoxText(message)); }};
};

// The page's one game; it lives as long as the page.
WebHost* gHost = nullptr;

// The pointer over (x, y), pressed and let go: a tap there.
void postTap(int x, int y)
{
    for (HostEvent::Kind kind : {HostEvent::Kind::mouseMove, HostEvent::Kind::mouseDown, HostEvent::Kind::mouseUp}) {
        HostEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        gHost->post(e);
    }
}

void browserFrame()
{
    const bool running = gHost->loop().step(false);
    gHost->keepFiles();
    if (running)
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
    add("kickLeft", s.kickLeft);
    add("kickRight", s.kickRight);
    add("kickUp", s.kickUp);
    add("paused", form.paused());
    add("music", form.musicSwitchOn());
    add("fast", s.speedX == kFastStepPx);
    add("screen", static_cast<int>(form.screenInFront()));
    add("score", s.score);
    add("bestScore", s.bestScore);
    add("timeLeft", s.timeLeft);
    add("giftY", s.giftY);
    add("giftType", s.giftType);
    add("lives", s.lives);
    add("drawing", form.timers().enabled(TimerId::giftDraw));
    add("sharedNews", !form.sharedScoreNews().empty());
    add("watching", form.replayPurpose() == ReplayPurpose::topTen);
    add("canShare", form.canShare());
    add("practice", form.practiceAhead());
    add("waiting", form.waitingForFiles());
    const PlayerSettings& player = form.playerSettings();
    add("musicVolume", player.musicVolume);
    add("effectsVolume", player.effectsVolume);
    add("turnLeftKey", player.turnLeftKey);
    add("turnRightKey", player.turnRightKey);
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

// A touch button: the key it stands for (the arrows, P), as the keyboard would give it.
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_touch_key(int key, int repeat)
{
    if (gHost && gHost->started())
        gHost->postKey(key, repeat != 0);
}

// The page saw its first touch: the game's help speaks of taps.
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_touch_seen()
{
    if (gHost && gHost->started())
        gHost->loop().window().touchSeen();
}

// What the page's touch controls should offer now: 1 a round is running, 2 it is paused, 4 the
// game-over dialog offers the name box; above them (mode >> 4) the screen in front (app/Screens.h).
extern "C" EMSCRIPTEN_KEEPALIVE int kobrlin_touch_mode()
{
    if (!gHost || !gHost->started())
        return 0;
    const GameWindow& w = gHost->loop().window();
    const ui::ControlTree& c = w.controls();
    return (w.roundRunning() ? 1 : 0) | (w.paused() ? 2 : 0) |
           (c.isShown(ui::ControlId::nameBox) && c[ui::ControlId::nameBox].enabled ? 4 : 0) |
           static_cast<int>(w.screenInFront()) << 4;
}

// What a tap can act on now, a line each: "name x y w h" (the control's layout name, window
// pixels). The page gives touch larger areas around them; a button's picture and its lit twin
// are one target (the page drops the second of two equal rectangles).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_touch_targets()
{
    static std::string lines;
    lines.clear();
    if (!gHost || !gHost->started())
        return "";
    const GameWindow& w = gHost->loop().window();
    const ui::ControlTree& c = w.controls();
    // A lit twin shown over its picture is the picture's target, though it may sit a pixel off.
    std::vector<bool> litOverPicture(c.size());
    for (int i = 0; i < static_cast<int>(c.size()); ++i)
        if (const ui::ButtonPair* pair = ui::pairWithNormal(static_cast<ui::ControlId>(i)); pair && c.isShown(i))
            litOverPicture[static_cast<size_t>(ui::indexOf(pair->twin))] = true;
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
        const auto id = static_cast<ui::ControlId>(i);
        const ui::ButtonPair* pair = ui::pairWithNormal(id);
        if (!c.isShown(i) || !c.at(i).enabled || litOverPicture[static_cast<size_t>(i)] ||
            (!pair && ui::clickAction(id) == ui::Action::none))
            continue;
        const ui::ScreenRect r = c.screenRect(i);
        const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        // Under another control (a panel over the menu's) or the shared card: no target.
        const int top = c.hitTest(cx, cy);
        if ((top != i && !(pair && top == ui::indexOf(pair->twin))) || w.underSharedCard(cx, cy))
            continue;
        lines += c.at(i).name + ' ' + std::to_string(r.x) + ' ' + std::to_string(r.y) + ' ' + std::to_string(r.w) +
                 ' ' + std::to_string(r.h) + '\n';
    }
    // The menu's line while it offers the share, and the shared top ten's rows that can be watched.
    const auto target = [&](const std::string& name, const ui::ScreenRect& r) {
        lines += name + ' ' + std::to_string(r.x) + ' ' + std::to_string(r.y) + ' ' + std::to_string(r.w) + ' ' +
                 std::to_string(r.h) + '\n';
    };
    if (const std::optional<ui::ScreenRect> spot = w.shareSpot())
        target("share", *spot);
    if (w.underSharedCard(ui::kSharedTableRect.x + 1, ui::kSharedTableRect.y + 1))
        for (size_t row = 0; row < w.sharedTable().size(); ++row)
            if (!w.sharedTable()[row].id.empty())
                target("sharedRow" + std::to_string(row + 1), ui::sharedRowRect(row));
    return lines.c_str();
}

// The menu's buttons shown now, in the menu table's order, a line each: "name x y w h" (the
// picture's layout name, window pixels). A phone shows them again as a column of its own.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_menu_buttons()
{
    static std::string lines;
    lines.clear();
    if (!gHost || !gHost->started())
        return "";
    const ui::ControlTree& c = gHost->loop().window().controls();
    for (const ui::MenuButton& button : ui::kMenuButtons) {
        if (!c.isShown(button.picture) || !c[button.picture].enabled)
            continue;
        const ui::ScreenRect r = c.screenRect(button.picture);
        lines += std::string(ui::controlName(button.picture)) + ' ' + std::to_string(r.x) + ' ' + std::to_string(r.y) +
                 ' ' + std::to_string(r.w) + ' ' + std::to_string(r.h) + '\n';
    }
    return lines.c_str();
}

// The high-score panel's top ten as its labels read now: the caption, then "none" text or
// nothing, then the shared top ten's card as "x y w h" or nothing (where it lies, the page's
// own top ten keeps clear of it), then a line per row shown: the row's layout name and its
// fields, tab-separated.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_top_ten()
{
    static std::string lines;
    lines.clear();
    if (!gHost || !gHost->started())
        return "";
    const ui::ControlTree& c = gHost->loop().window().controls();
    lines = c[ui::ControlId::topTenCaption].text + '\n';
    lines += (c.isShown(ui::ControlId::topTenNone) ? c[ui::ControlId::topTenNone].text : std::string()) + '\n';
    const ui::ScreenRect card = ui::kSharedTableRect;
    if (gHost->loop().window().underSharedCard(card.x, card.y))
        lines += std::to_string(card.x) + ' ' + std::to_string(card.y) + ' ' + std::to_string(card.w) + ' ' +
                 std::to_string(card.h);
    lines += '\n';
    for (ui::ControlId row : ui::kTopTenRows)
        if (c.isShown(row))
            lines += std::string(ui::controlName(row)) + '\t' + c[row].text + '\n';
    return lines.c_str();
}

// The settings card as texts while it is shown, for the page's own larger form: the caption
// and the hint, tab-separated, then a line per item: its row, first column and columns, its label,
// its level (-1: none), its value, and each place's layout name and face, all tab-separated.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_settings()
{
    static std::string lines;
    lines.clear();
    if (!gHost || !gHost->started() || !gHost->loop().window().controls().isShown(ui::ControlId::settingsCard))
        return "";
    const ui::SettingsTexts texts = ui::settingsTexts(gHost->loop().window().settingsView());
    lines = texts.caption + '\t' + texts.hint + '\n';
    for (const ui::SettingsItem& item : texts.items) {
        lines += std::to_string(item.row) + '\t' + std::to_string(item.column) + '\t' + std::to_string(item.columns) +
                 '\t' + item.label + '\t' + std::to_string(item.level) + '\t' + item.value;
        for (const ui::SettingsItem::Place& p : item.places)
            lines += '\t' + std::string(ui::controlName(ui::kSettingsPlaceControls[static_cast<size_t>(p.place)])) +
                     '\t' + p.face;
        lines += '\n';
    }
    return lines.c_str();
}

// A tap the page has placed on a target: the pointer comes, presses and lets go there, as a
// finger's tap on that very pixel would.
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_touch_click(int x, int y)
{
    if (gHost && gHost->started())
        postTap(x, y);
}

// The name box's place in the window and its text: "x y w h text".
extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_name_box()
{
    static std::string line;
    line.clear();
    if (gHost && gHost->started()) {
        const ui::ControlTree& c = gHost->loop().window().controls();
        const ui::ScreenRect r = c.screenRect(ui::ControlId::nameBox);
        line = std::to_string(r.x) + ' ' + std::to_string(r.y) + ' ' + std::to_string(r.w) + ' ' + std::to_string(r.h) +
               ' ' + c[ui::ControlId::nameBox].text;
    }
    return line.c_str();
}

// The page's name field changed: its whole text replaces the box's. The box takes the keyboard
// first, as a tap on it would; the box's own rules (15 characters of Windows-1250) still hold.
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_name_changed()
{
    if (!gHost || !gHost->started())
        return;
    const ui::ScreenRect box = gHost->loop().window().controls().screenRect(ui::ControlId::nameBox);
    const int x = box.x + box.w / 2, y = box.y + box.h / 2;
    if (!gHost->textInputOn())
        postTap(x, y);
    HostEvent e;
    gHost->postKey(vk::end, false);
    for (size_t i = 0; i <= ui::EditBox::kMaxLength; ++i)
        gHost->postKey(vk::back, false);
    e = HostEvent{};
    e.kind = HostEvent::Kind::text;
    e.text = web::nameFieldText();
    if (!e.text.empty())
        gHost->post(e);
}

// The page has put a stage's files at /assets/ (the menu's, then the round's).
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_files_arrived()
{
    if (gHost && gHost->started())
        gHost->filesArrived();
}

// A round or a panel the player asked for waits for the round's files: the page says so.
extern "C" EMSCRIPTEN_KEEPALIVE int kobrlin_waiting()
{
    return gHost && gHost->started() && gHost->loop().window().waitingForFiles() ? 1 : 0;
}

// The page has written data/music.ogg (it travels after everything else).
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_music_arrived()
{
    if (gHost && gHost->started())
        gHost->musicArrived();
}

// The page went out of sight (another tab, the phone locked, turned upright): a running round
// pauses now and stays paused until the player resumes it.
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_page_hidden()
{
    if (gHost && gHost->started())
        gHost->pauseRound();
}

// The game's clock (microseconds since start), for a test that presses at given moments of it.
extern "C" EMSCRIPTEN_KEEPALIVE double kobrlin_clock()
{
    return gHost && gHost->started() ? static_cast<double>(gHost->now()) : -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_input_log()
{
    return gHost ? gHost->inputLog().c_str() : "";
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kobrlin_state()
{
    static std::string line;
    // Running: the game has started and its menu's files are in (it takes a tap).
    line = gHost && gHost->started() && gHost->menuShown() ? stateLine(gHost->loop().window()) : "running=0";
    if (gHost && gHost->started() && gHost->menuShown())
        line += " effectsReady=" + std::to_string(gHost->effectsReady());
    return line.c_str();
}

int runGame(std::optional<i18n::Language> asked, const Replay* /*replay*/)
{
    web::loadStorage([asked](bool stored) {
        gHost = new WebHost;
        gHost->restoreFiles(stored);
        if (!gHost->start(asked)) {
            web::gameEnded();
            return;
        }
        // The language the game started in (its own rule and the player's choice) is the one
        // whose pictures the page brings: the page does not choose again.
        web::languageChosen(std::string(i18n::languageCode(i18n::language())));
        // Opened as .../#round=ID: that round plays first, then its gifts are offered as practice.
        if (const std::optional<std::string> round = roundOfFragment(web::pageAddress(true)))
            gHost->loop().window().watchSharedRound(*round, std::nullopt, true);
        // The browser's display frames drive the loop: no busy loop, no blocking call.
        emscripten_set_main_loop(browserFrame, 0, 0);
    });
    return 0;
}

} // namespace kobrlin::platform
