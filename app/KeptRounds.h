#pragma once
// The window's side of the kept rounds: a finished round kept, the name a record took, the
// high-score panel's record lines and top ten, a top-ten row played again, and the menu's demo
// after half a minute idle (the best kept round, else the one the game ships with). Window
// thread only.
//
// Invariant: a demo that could not play is not tried again until enabled anew.
#include "app/DemoTimer.h"
#include "app/ReplayPlayback.h"
#include "app/RoundArchive.h"
#include "base/Clock.h"
#include "game/Replay.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kobrlin {

class Catalogue;
class HighScores;
class Services;
namespace ui {
class ControlTree;
}

// What the kept rounds ask of the window around them.
class RoundsHost {
public:
    virtual void guarded(const std::function<void()>& handler) = 0;
    virtual void showError(const std::string& text) = 0;
    virtual void playReplay(const Replay& replay, ReplayPurpose purpose) = 0;
    // The demo may start: the window in front, on the menu, no replay playing.
    virtual bool demoMayStart() const = 0;

protected:
    ~RoundsHost() = default;
};

class KeptRounds {
public:
    KeptRounds(RoundsHost& host, Services& services, ui::ControlTree& controls, HighScores& highScores,
               const Catalogue& catalogue)
        : host_(host), services_(services), controls_(controls), highScores_(highScores), catalogue_(catalogue)
    {
    }

    RoundArchive& archive() { return archive_; }
    const RoundArchive& archive() const { return archive_; }

    // A finished round of the player's.
    void keep(const Replay& replay);
    void recordNamed(const std::string& name);
    // The high-score panel's record lines and top ten, as they stand in the files now.
    void showHighScores();
    void playTopTenRound(size_t rank);

    // The demo, when enabled, counts its half minute from `now`.
    void setDemoEnabled(bool enabled, Micros now);
    // An input at `now`.
    void inputArrived(Micros now) { demo_.input(now); }
    // The earlier of `due` (the timers') and the demo's time, never before `now`.
    std::optional<Micros> nextDue(std::optional<Micros> due, Micros now) const;
    // Starts the demo when it is due at `now`; true when it did.
    bool startDemoIfDue(Micros now);

private:
    void showTopTen();
    bool demoCanStart() const { return demoEnabled_ && host_.demoMayStart(); }

    RoundsHost& host_;
    Services& services_;
    ui::ControlTree& controls_;
    HighScores& highScores_;
    const Catalogue& catalogue_;
    RoundArchive archive_;
    DemoTimer demo_;
    bool demoEnabled_ = false;
};

} // namespace kobrlin
