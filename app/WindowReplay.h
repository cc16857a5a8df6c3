#pragma once
// A recorded round played on the window's game screen, and the window put back as it stood
// before: the menu's panel and help page, the keys' highlight, the round's numbers behind the
// menu, the round variables and the generator. The player's keys while it plays: pause holds
// a watched round, any other key ends it (any key at all ends the demo). Window thread only.
//
// Invariant: at most one replay plays; while it does, the round is the recording's.
#include "app/MenuPanels.h"
#include "app/ReplayPlayback.h"
#include "game/Replay.h"
#include "game/RoundEngine.h"

#include <functional>
#include <optional>
#include <string>

namespace kobrlin {

class KeyNavigation;
namespace ui {
class ControlTree;
}

// What a replay asks of the window it plays in.
class ReplayStage {
public:
    virtual void guarded(const std::function<void()>& handler) = 0;
    virtual void togglePanel(MenuPanel panel) = 0;
    virtual void closePanel(MenuPanel panel) = 0;
    // The round was paused or resumed (`paused`): the pause screen comes or goes with it.
    virtual void pauseShown(bool paused) = 0;
    // The pause sign left with a paused round that was left.
    virtual void pauseLeft() = 0;
    // A recorded input, delivered as the player's was.
    virtual void deliver(const ReplayInput& input) = 0;
    // The replay is over and the window back as it stood.
    virtual void replayEnded() = 0;

protected:
    ~ReplayStage() = default;
};

class WindowReplay {
public:
    WindowReplay(ReplayStage& stage, RoundEngine& round, ui::ControlTree& controls, MenuPanels& panels,
                 KeyNavigation& keys)
        : stage_(stage), round_(round), controls_(controls), panels_(panels), keys_(keys)
    {
    }

    // The playback while a replay plays; null otherwise.
    ReplayPlayback* playing() { return playback_ ? &*playback_ : nullptr; }
    bool active() const { return playback_.has_value(); }
    std::optional<ReplayPurpose> purpose() const;
    std::optional<Micros> endedAt() const;

    // Plays `replay` from where the window stands (the caller has checked it may); nothing
    // while one plays.
    void play(const Replay& replay, ReplayPurpose purpose);
    void stop();
    // The timers' ticks due up to `now`, with the recorded inputs among them.
    void feed(Micros now);
    // A key of the player's while the replay plays.
    void key(int virtualKey);

private:
    ReplayStage& stage_;
    RoundEngine& round_;
    ui::ControlTree& controls_;
    MenuPanels& panels_;
    KeyNavigation& keys_;
    std::optional<ReplayPlayback> playback_;
    // The window as it stood before the replay, to go back to.
    struct Before {
        RoundStartPoint round;
        std::optional<MenuPanel> panel;
        bool keysPage = false;            // the help panel showed the keys card
        std::optional<int> highlight;     // the keys' highlight
        std::string scoreText, clockText; // the game screen's numbers, behind the menu
    } before_;
};

} // namespace kobrlin
