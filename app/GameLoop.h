#pragma once
// The game's loop, the same on every platform: takes the host's events into the window object,
// delivers the timers' ticks, runs the render tick once per display refresh while a round
// plays, composes what changed and has the host show it. No platform code: the host does that.
// Window thread only.
//
// Invariants: a frame is composed only when something in it changed; a paused round or the menu
// panel costs no frame; after the focus is lost no pad button goes on repeating.
#include "app/GameWindow.h"
#include "app/Gamepad.h"
#include "app/Host.h"
#include "app/Ports.h"

#include <memory>
#include <vector>

namespace kobrlin {

class GameLoop final : private Services {
public:
    // audio may be null; seed is the random generator's.
    GameLoop(Host& host, const Catalogue& catalogue, ui::TextRasterizer& text, audio::AudioSystem* audio,
             uint32_t seed);
    ~GameLoop() override;

    // Before the window shows: the window object's start values, the music switch as remembered.
    void create(bool musicOn, const std::string& lastName = {});
    // The window shows the menu. failure: the platform could not make the playfield (reported
    // once); active: the window has the focus; framePeriodUs: the display's refresh period.
    void windowShown(const std::string& failure, bool active, Micros framePeriodUs);
    // One turn: handles the events, delivers the timer ticks due, renders a frame when one is due
    // and shows what changed. With wait, first sleeps until something is due (the desktop);
    // without, returns at once (the browser calls it once per display frame). False once the
    // window has closed.
    bool step(bool wait);
    // Closes the window object.
    void stop();

    GameWindow& window() { return *gameWindow_; }
    const GameWindow& window() const { return *gameWindow_; }
    // The playfield's frame last shown, null before the first.
    const uint32_t* shownPlayfield() const { return shownPlayfield_; }

private:
    // Services
    void showError(const std::string& text) override;
    void openUrl(const std::string& url) override { host_.openUrl(url); }
    void requestClose() override { closeRequested_ = true; }
    void setTextInput(bool on) override { host_.setTextInput(on); }
    void setCursor(const std::optional<CursorImage>& cursor) override { host_.setCursor(cursor); }
    void presentPlayfield(const render::Surface& /*surface*/) override {} // the frame's snapshot carries it
    void toggleFullscreen() override;
    void nextWindowScale() override;
    void musicSwitched(bool on) override { host_.musicSwitched(on); }
    void nameTyped(const std::string& name) override { host_.nameTyped(name); }
    void playerSettingsChanged(const PlayerSettings& settings) override { host_.playerSettingsChanged(settings); }
    bool speak(i18n::Language language) override { return host_.speak(language); }
    void allowScreenSaver(bool allowed) override { host_.allowScreenSaver(allowed); }
    ShareResult shareText(const std::string& text) override { return host_.shareText(text); }
    void logLine(const std::string& line) override { host_.logLine(line); }

    void handle(const HostEvent& event);
    Micros waitTime(Micros now) const;
    void show();

    Host& host_;
    Micros framePeriodUs_ = 16667;
    std::unique_ptr<GameWindow> gameWindow_;
    GamepadKeys pads_;
    std::vector<uint32_t> frame_; // the window as last composed, in the host's byte order
    const uint32_t* shownPlayfield_ = nullptr;
    Micros lastFrame_ = -1;
    bool redrawWhole_ = true;
    bool closeRequested_ = false;
};

} // namespace kobrlin
