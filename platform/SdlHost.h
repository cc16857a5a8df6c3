#pragma once
// What the desktop's host and the browser's share on SDL: start-up (SDL, the catalogue, the sound,
// the text, the remembered settings, the window and its icon), the clock, the events in the
// loop's form, the pads, the cursor and the text input. Each host adds how it shows frames, its
// error box, its links, fullscreen and how it runs (platform/DesktopHost.cpp, platform/WebHost.cpp).
// Window thread only.
#include "app/GameLoop.h"
#include "app/Host.h"
#include "app/SharedScores.h"
#include "app/UserSettings.h"
#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "i18n/Language.h"
#include "platform/SdlGamepad.h"
#include "platform/SdlText.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace kobrlin::platform {

class SdlHost : public Host {
public:
    ~SdlHost() override;

    // Starts SDL and the game in its start-up language (i18n::startLanguage over `asked`, the
    // remembered choice and the system's) and shows the menu; false when the game cannot run,
    // with the process exit code in exitCode().
    bool start(std::optional<i18n::Language> asked);
    // Closes the window object, the sound and SDL.
    void shutdown();
    int exitCode() const { return exitCode_; }
    GameLoop& loop() { return *loop_; }
    bool started() const { return loop_ != nullptr; }

    // Host
    Micros now() override;
    bool nextEvent(HostEvent& event, Micros waitUs) override;
    void setTextInput(bool on) override { on ? SDL_StartTextInput() : SDL_StopTextInput(); }
    void setCursor(const std::optional<CursorImage>& cursor) override;
    void musicSwitched(bool /*on*/) override { remember(); }
    void nameTyped(const std::string& /*name*/) override { remember(); }
    void playerSettingsChanged(const PlayerSettings& /*settings*/) override { remember(); }
    // The desktop speaks the chosen language at once: the texts' catalogue and the pictures' twins.
    bool speak(i18n::Language language) override;
    void allowScreenSaver(bool allowed) override { allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver(); }
    // The desktop has no share sheet: the clipboard.
    ShareResult shareText(const std::string& text) override
    {
        return SDL_SetClipboardText(text.c_str()) == 0 ? ShareResult::copied : ShareResult::none;
    }
    void logLine(const std::string& line) override;

protected:
    virtual void setHints() {}
    // The random generator's seed: the time of day, as the game always took it.
    virtual uint32_t seed();
    // The link base a shared round's link starts from (the page: its own address).
    virtual std::string shareBase(const UserSettings& settings) const;
    virtual std::unique_ptr<audio::AudioOutput> openAudioOutput() = 0;
    virtual audio::MusicDecoding musicDecoding() const = 0;
    // The largest whole-number scale the window may have.
    virtual int largestScale() = 0;
    // Makes what shows the frames, once the window is shown; false with the message to report.
    virtual bool createRenderer(std::string& failure) = 0;
    virtual void destroyRenderer() {}
    // The loop waits for an event this long at most (> 0 ms).
    virtual bool waitForEvent(SDL_Event& e, int timeoutMs) = 0;
    // Events only this host handles (audio devices, lost textures); the loop hears of them too.
    virtual void handleOwn(const SDL_Event& /*e*/) {}
    // The window has the keyboard focus from the start.
    virtual bool focusedAtStart() = 0;
    // Stores the settings the player can change, when they changed.
    void remember();

    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
    int scale_ = 1;
    std::unique_ptr<Catalogue> catalogue_;
    std::unique_ptr<audio::AudioSystem> audio_;

private:
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlGamepads> pads_;
    std::unique_ptr<SettingsStore> settingsStore_;
    std::unique_ptr<RememberedSettings> settings_;
    std::unique_ptr<SharedScores> scoreServer_; // null unless settings.ini names one; outlives the loop
    std::unique_ptr<GameLoop> loop_;
    SDL_Cursor* cursor_ = nullptr;
    Uint64 start_ = 0;
    int exitCode_ = 0;
};

} // namespace kobrlin::platform
