#pragma once
// The game's one window object: owns the round variables, the timers, the control tree and
// the handlers of every event; reaches the platform only through Services, the text
// rasterizer and the audio system. The game and the scenario runner drive the same object.
// Window thread only.
//
// Every handler runs inside an error boundary: a GameError stops that handler, its message
// goes to Services::showError and the program goes on.
#include "app/Ports.h"
#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "base/VirtualKeys.h"
#include "game/GameState.h"
#include "game/Round.h"
#include "game/Timers.h"
#include "render/Composer.h"
#include "render/Surface.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/EditBox.h"
#include "ui/LineBuffer.h"
#include "ui/Text.h"
#include "ui/WindowPainter.h"

#include <functional>
#include <memory>
#include <random>

namespace kobrlin {

class TForm1 : private RoundHost, private render::FrameHost {
public:
    // audio may be null (no sound at all); seed is the random generator's seed.
    TForm1(const Catalogue& catalogue, Services& services, ui::TextRasterizer& text, audio::AudioSystem* audio,
           uint32_t seed);
    ~TForm1() override;

    // FormCreate: cursor, font, start values. Runs once, right after construction.
    void FormCreate();
    // The window is shown for the first time: the playfield surface is set up, unless the
    // platform could not make it (then `failure` is the message to report, once).
    void windowShown(const std::string& failure = {});
    // Activation changes; the first activation runs FormActivate.
    void setActive(bool active);
    // A close request, from the system or the exit button: FormClose.
    void FormClose();
    bool closed() const { return closed_; }

    // Input, in window client pixels.
    void mouseMove(int x, int y);
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);
    void keyDown(int virtualKey);
    void textInput(const std::string& utf8);

    // Delivers the timer ticks due up to `now` (microseconds since window creation).
    void advanceTo(Micros now);
    // Delivers only the earliest tick due by `now`; false when none is due.
    bool deliverNextTick(Micros now);
    std::optional<Micros> nextTimerDue() const { return timers_.nextDue(); }
    // One frame is wanted per display refresh while this holds.
    bool renderTickRunning() const { return renderTickEnabled_ && active_; }
    // The render tick, DXTimer1Timer.
    void renderFrame();

    // The window's layers, repainted when stale.
    const Image& underLayer();
    const Image& overLayer();
    uint64_t layersRevision() const;

    const GameState& state() const { return state_; }
    const TimerEngine& timers() const { return timers_; }
    bool renderTickEnabled() const { return renderTickEnabled_; }
    const ui::ControlTree& controls() const { return controls_; }
    bool hasPlayfield() const { return surface_ != nullptr; }
    bool hintShown() const
    {
        return !overlay_.hintText.empty() && hintControl_ >= 0 && controls_.isShown(hintControl_);
    }
    bool onGameScreen() const { return !controls_.isShown("main"); }
    // The music switch as the M key turns it: exactly a click on the switch's top picture.
    void toggleMusicSwitch();

private:
    // RoundHost
    void playSound(const char* name) override;
    void enableTimer(TimerId id) override;
    void disableTimer(TimerId id) override;
    void setRenderTick(bool enabled) override;
    void setVisible(const char* control, bool shown) override;
    void openGameOverDialog() override;
    int32_t drawGiftType() override;
    // FrameHost
    void setLabelText(const char* label, const std::string& text) override;
    void presentFrame() override;

    void guarded(const std::function<void()>& handler);
    void fire(TimerId id);
    void onMouseMove(int control);
    void onClick(int control);
    void runAction(ui::Action action);
    void setEditFocus(bool focused);
    void updateHint(int control);
    void syncEditControl();

    // Click handlers of the menu, panels, dialog and head-up row.
    void start2Click();
    void help2Click();
    void score2Click();
    void odkazy2Click();
    void exit2Click();
    void Image8Click();
    void nosave2Click();
    void menuClick();
    void zvukonClick();
    void zvukoffClick();
    void openUrl(const char* url);

    const Catalogue& catalogue_;
    Services& services_;
    ui::TextRasterizer& text_;
    audio::AudioSystem* audio_;
    std::mt19937 random_;

    GameState state_;
    TimerEngine timers_;
    ui::ControlTree controls_;
    ui::EditBox edit_;
    ui::LineBuffer body_;
    std::unique_ptr<render::Surface> surface_;
    ui::WindowPainter painter_;
    ui::Overlay overlay_;
    Image under_, over_;
    uint64_t underRevision_ = 0, overRevision_ = 0;
    uint64_t overlayRevision_ = 1;

    bool renderTickEnabled_ = true; // DXTimer1 runs from window creation
    bool active_ = false;
    bool activatedOnce_ = false;
    bool shownOnce_ = false;
    bool closed_ = false;
    bool editFocused_ = false;
    bool bestScoreRead_ = false; // the round end read the file; a save may follow
    int pressedControl_ = -1;
    int hintControl_ = -1;
    int pointerX_ = 0, pointerY_ = 0;
};

} // namespace kobrlin
