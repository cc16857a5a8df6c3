#pragma once
// The player's input as it reaches the window: the pointer over the buttons (their twins and
// hints), a click (press and release on one control) as that control's action, a key or a
// pad's button for the screen on top (F10 and F11 the window's own), typed text for the name
// box. Each input of a round is recorded; a replay's recorded inputs come back through here as
// the player's did, while the player's own only stop or hold the replay. Window thread only.
#include "app/Ports.h"
#include "base/AssetIds.h"
#include "game/Replay.h"
#include "ui/Buttons.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kobrlin {

class HoverTwins;
class KeyNavigation;
class NameBox;
class WindowReplay;
namespace ui {
class ControlTree;
}

// What the input's routing asks of the window around it.
class InputHost {
public:
    // Any input at all (the demo's half minute starts again).
    virtual void inputArrived() = 0;
    virtual void record(ReplayInputKind kind, int32_t a, int32_t b, const std::string& text) = 0;
    virtual void guarded(const std::function<void()>& handler) = 0;
    virtual void playSound(SoundId sound) = 0;
    virtual void runAction(ui::Action action) = 0;
    // A key as the round hears it (the player's turn keys as arrows while it runs).
    virtual int roundKey(int virtualKey) = 0;
    // A key for the screen on top; whether that is the game-over dialog.
    virtual void screenKey(int virtualKey) = 0;
    virtual bool dialogOnTop() const = 0;
    // A click where no control takes it (a row of the shared card, the menu's share line); true
    // when it was taken.
    virtual bool clickTaken(int x, int y) = 0;
    // No control takes the pointer here (a card lies over it).
    virtual bool covered(int x, int y) const = 0;

protected:
    ~InputHost() = default;
};

class WindowInput {
public:
    WindowInput(InputHost& host, Services& services, ui::ControlTree& controls, HoverTwins& hover, KeyNavigation& keys,
                NameBox& nameBox, WindowReplay& replay)
        : host_(host), services_(services), controls_(controls), hover_(hover), keys_(keys), nameBox_(nameBox),
          replay_(replay)
    {
    }

    void mouseMove(int x, int y);
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);
    void keyDown(int virtualKey);
    void padKey(int virtualKey);
    void textInput(const std::string& utf8);
    // A replay's recorded input, as the player's was.
    void replayed(const ReplayInput& input);
    // A recorded input is being delivered.
    bool feeding() const { return feeding_; }
    // Where the pointer last stood; x < 0: nowhere yet.
    int pointerX() const { return pointerX_; }
    int pointerY() const { return pointerY_; }

private:
    void dispatchKey(int virtualKey);
    // The player's own input while a replay plays.
    bool watching() const;

    InputHost& host_;
    Services& services_;
    ui::ControlTree& controls_;
    HoverTwins& hover_;
    KeyNavigation& keys_;
    NameBox& nameBox_;
    WindowReplay& replay_;
    bool feeding_ = false;
    bool swallowMouseUp_ = false; // the press that stopped a replay
    int pointerX_ = -1, pointerY_ = -1;
    int pressedControl_ = -1;
};

} // namespace kobrlin
