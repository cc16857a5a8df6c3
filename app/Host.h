#pragma once
// What the game's loop needs of a platform: its clock, its events in a neutral form, a place to
// show the window's frames, and the window system's services. The desktop (Linux and Windows, on
// SDL) and the browser each have one host in platform/; the tests drive the loop with a fake.
// Window thread only.
#include "app/Gamepad.h"
#include "app/PlayerSettings.h"
#include "app/Ports.h"
#include "assets/CursorFile.h"
#include "base/Clock.h"
#include "ui/FrameCompositor.h"

#include <optional>
#include <string>
#include <vector>

namespace kobrlin {

// One event from the window system, as the loop takes it.
struct HostEvent {
    enum class Kind {
        quit,        // the window's close button or the system's quit
        focusGained, // the window got the keyboard focus
        focusLost,
        redraw, // what is on screen was lost (exposed, resized, a new renderer)
        mouseMove,
        mouseDown, // the left button
        mouseUp,
        key,     // a key went down (or repeats)
        text,    // typed text
        padDown, // a pad's button
        padUp,
        padGone, // a pad was pulled out
    };
    Kind kind = Kind::redraw;
    int x = 0, y = 0;    // the pointer, in window client pixels
    int key = -1;        // the virtual key (base/VirtualKeys.h)
    bool repeat = false; // the system's repeat of a held key
    std::string text;    // UTF-8
    int32_t pad = 0;     // tells pads apart
    PadButton button = PadButton::other;
};

class Host {
public:
    virtual ~Host() = default;

    // Microseconds since the host started; never goes back.
    virtual Micros now() = 0;
    // The next event, waiting at most waitUs for one (0: only what is queued); false when none
    // came. Events only the host cares about (audio devices, pads plugged in) stay inside it.
    virtual bool nextEvent(HostEvent& event, Micros waitUs) = 0;
    // The byte order present() takes.
    virtual ui::PixelOrder pixelOrder() const { return ui::PixelOrder::argb; }
    // Shows the window's frame (its whole size, opaque, in pixelOrder()); only the `dirty`
    // rectangles differ from the frame shown before.
    virtual void present(const uint32_t* frame, const std::vector<ui::ScreenRect>& dirty) = 0;

    // A modal error box of the host's own is up: the game waits and input belongs to the box.
    virtual bool errorBoxOpen() { return false; }
    // Forgets the input queued meanwhile.
    virtual void dropInput() {}
    // Audio out's upkeep, once a turn of the loop (device changes, the music's decoding).
    virtual void serviceAudio() {}
    // Stored files: keeps what the game wrote; called after a turn that handled events, as the
    // game saves only in answer to the player.
    virtual void keepFiles() {}

    // The window object's requests (app/Ports.h says what each means).
    virtual void showError(const std::string& text) = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void setTextInput(bool on) = 0;
    virtual void setCursor(const std::optional<CursorImage>& cursor) = 0;
    virtual void toggleFullscreen() {}
    virtual void nextWindowScale() {}
    virtual void musicSwitched(bool /*on*/) {}
    virtual void nameTyped(const std::string& /*name*/) {}
    virtual void playerSettingsChanged(const PlayerSettings& /*settings*/) {}
    virtual bool speak(i18n::Language /*language*/) { return false; }
    virtual void allowScreenSaver(bool /*allowed*/) {}
    virtual ShareResult shareText(const std::string& /*text*/) { return ShareResult::none; }
    virtual void logLine(const std::string& /*line*/) {}
};

} // namespace kobrlin
