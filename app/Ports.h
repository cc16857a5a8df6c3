#pragma once
// What the window object needs of the platform, as narrow interfaces. The game implements them
// on SDL; the scenario runner logs them. Called on the window thread only.
#include "app/PlayerSettings.h"
#include "assets/CursorFile.h"
#include "base/AssetIds.h"
#include "render/Surface.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kobrlin {

// How a share went: copied to the clipboard, handed to the system's share sheet, or not at all.
enum class ShareResult { none, copied, offered };

class Services {
public:
    virtual ~Services() = default;
    // The default error report; text already has its full stop where one belongs.
    virtual void showError(const std::string& text) = 0;
    virtual void openUrl(const std::string& url) = 0;
    // The window asks to close (exit button); the loop ends after the current event.
    virtual void requestClose() = 0;
    // Text input only while the name box holds the focus, so arrow keys otherwise reach the game.
    virtual void setTextInput(bool on) = 0;
    virtual void setCursor(const std::optional<CursorImage>& cursor) = 0;
    // Shows the frame just composed; the window keeps showing it until the next one.
    virtual void presentPlayfield(const render::Surface& surface) = 0;
    // Hooks for logging what is heard; the game needs none of them.
    virtual void soundStarted(SoundId /*sound*/) {}
    virtual void musicRequested(bool /*start*/) {}
    // F11: desktop fullscreen and back; F10: the next window scale. The game's key handler
    // never sees these keys.
    virtual void toggleFullscreen() {}
    virtual void nextWindowScale() {}
    // The player switched the music on or off (to be remembered for the next run).
    virtual void musicSwitched(bool /*on*/) {}
    // The player changed their volumes or turn keys (to be remembered for the next run).
    virtual void playerSettingsChanged(const PlayerSettings& /*settings*/) {}
    // The player chose another language: the platform switches the texts' catalogue and the
    // pictures to it and says true, or false where it cannot at once (the page reloads in it,
    // once the choice is kept). Throws GameError when the language's files are damaged.
    virtual bool speak(i18n::Language /*language*/) { return false; }
    // A record was saved under this name (to be remembered: the top ten's name for later rounds).
    virtual void nameTyped(const std::string& /*name*/) {}
    // The screensaver is allowed on the menu and held off during a round.
    virtual void allowScreenSaver(bool /*allowed*/) {}
    // A text for the player to pass on (a round's share): the phone's share sheet where there is
    // one, else the clipboard.
    virtual ShareResult shareText(const std::string& /*text*/) { return ShareResult::none; }
    // A line for the program's log (stderr on the desktop, the console on the page); never shown.
    virtual void logLine(const std::string& /*line*/) {}
};

} // namespace kobrlin
