/*
 * Plays a recorded round in the window's own round engine and afterwards puts the window back.
 * Starting saves the numbers, panel, help page and highlight, then hands the round to the
 * recording. Each feed delivers due inputs, advances the round and stops at the end, and a key
 * either holds the round or stops it. Whether a replay runs is told by the playback's presence
 * alone, so feed and key need one to be active.
 */
#include "app/WindowReplay.h"

#include "app/KeyNavigation.h"
#include "app/RoundScreens.h"
#include "base/VirtualKeys.h"
#include "ui/Controls.h"

#include <initializer_list>

namespace kobrlin {

std::optional<ReplayPurpose> WindowReplay::purpose() const
{
    if (!playback_)
        return std::nullopt;
    return playback_->purpose();
}

std::optional<Micros> WindowReplay::endedAt() const
{
    if (!playback_)
        return std::nullopt;
    return playback_->endedAt();
}

void WindowReplay::play(const Replay& replay, ReplayPurpose purpose)
{
    if (playback_)
        return;
    Before& b = before_;
    // Saved before the panels close and the recording takes the round over, since both change what
    // is saved here.
    b.round = round_.startPoint(round_.now());
    b.scoreText = controls_[kScoreLabel].text;
    b.clockText = controls_[kTimeLeftLabel].text;
    b.keysPage = panels_.keysPageShown();
    b.highlight = keys_.highlighted();
    b.panel.reset();
    for (MenuPanel panel : {MenuPanel::help, MenuPanel::highScore, MenuPanel::links})
        if (panels_.isOpen(panel)) {
            b.panel = panel;
            stage_.closePanel(panel);
        }
    playback_.emplace(replay, purpose);
    stage_.guarded([&] {
        // The round as the recording started it.
        round_.startFrom(playback_->replay());
        playback_->started(round_.now());
        // Hides the icons from the recorded life count upwards: with 2 lives, index 2 and above
        // go, while 0 and 1 are left alone.
        for (int32_t life = round_.state().lives; life < static_cast<int32_t>(kLifeIcons.size()); ++life)
            controls_.setVisible(kLifeIcons[static_cast<size_t>(life)], false);
    });
}

void WindowReplay::stop()
{
    if (!playback_)
        return;
    // Cleared first, so the calls below already see no replay active and a nested stop returns at
    // once.
    playback_.reset();
    if (round_.paused()) {
        round_.resume();
        stage_.pauseLeft();
    }
    stage_.guarded([&] { round_.backToMenu(); });
    const Before& b = before_;
    // Comes after backToMenu, so the saved round and labels have the last word over what leaving
    // the round set.
    round_.restore(b.round, round_.now());
    controls_.setText(kScoreLabel, b.scoreText);
    controls_.setText(kTimeLeftLabel, b.clockText);
    if (b.panel)
        stage_.togglePanel(*b.panel);
    if (b.panel == MenuPanel::help)
        panels_.showHelpPage(b.keysPage);
    keys_.restore(b.highlight);
    stage_.replayEnded();
}

void WindowReplay::feed(Micros now)
{
    const bool inStall = playback_->feed(now, round_, [this](const ReplayInput& input) { stage_.deliver(input); });
    // A delivered input can end the replay through the stage, so the playback is looked up again
    // before use.
    if (!playback_)
        return;
    if (playback_->leftRound()) {
        stop();
        return;
    }
    // Held, or over: the window's own timers (the hint, the fades) go on.
    if (!inStall && round_.now() < now)
        round_.advance(now);
    if (playback_->over(now))
        stop();
}

void WindowReplay::key(int virtualKey)
{
    ReplayPlayback& p = *playback_;
    const bool pauseKey = virtualKey == vk::p || virtualKey == vk::pause;
    if (!pauseKey || p.purpose() == ReplayPurpose::demo) {
        stop();
        return;
    }
    if (p.endedAt())
        return;
    // Only a pause made by the player's hold is released here. A pause that belongs to the
    // recording stays, or the round would run on while its recorded inputs still expect it paused.
    if (p.held()) {
        p.release(round_.now());
        round_.resume();
    } else if (!round_.paused()) {
        p.hold(round_.now());
        round_.pause();
    } else {
        return; // the recorded round stands paused already
    }
    stage_.pauseShown(round_.paused());
}

} // namespace kobrlin
