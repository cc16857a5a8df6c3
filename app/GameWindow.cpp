/*
 * Joins the round engine to everything around it: screens, controls, sound, replays, high scores,
 * the daily round and the player's settings. Time enters through advanceTo(), which drives either
 * the engine or a running replay, and the engine reports back through the listener methods, where
 * happened() changes controls and the screen stack. Keys go to the top screen, while a button's
 * action goes to the screen that owns it. Handlers that may throw run inside guarded(), so an
 * error ends in a message box. create() comes first, then windowShown() and setActive().
 */
#include "app/GameWindow.h"

#include "app/RoundScreens.h"
#include "app/Settings.h"
#include "audio/Mixer.h"
#include "base/DataPaths.h"
#include "base/Decimal.h"
#include "base/GameError.h"
#include "base/VirtualKeys.h"
#include "game/ReplayCheck.h"
#include "i18n/Messages.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>

namespace kobrlin {

using ui::ControlId;

GameWindow::GameWindow(const Catalogue& catalogue, Services& services, ui::TextRasterizer& text,
                       audio::AudioSystem* audio, uint32_t seed)
    : catalogue_(catalogue), services_(services), text_(text), audio_(audio), engine_(seed, *this)
{
}

GameWindow::~GameWindow() = default;

// What the handler did before it threw stays done; only the rest of it is skipped. A nested call
// therefore lets the outer handler go on after the inner one failed.
void GameWindow::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const GameError& e) {
        services_.showError(errorBoxText(e.what()));
    } catch (const std::exception& e) {
        services_.showError(errorBoxText(e.what()));
    } catch (...) {
        services_.showError(errorBoxText("Unknown exception"));
    }
}

void GameWindow::create()
{
    guarded([&] {
        services_.setCursor(readCursorFile(data::kCursorPath));
        // Opened for this process only: nothing is installed into the user's fonts.
        text_.loadThorazin(data::kFontPath);
        controls_.touch();
        engine_.setUp();
        // The box must hold the control's text before the archive takes its default name from it.
        // An error in an earlier step skips these too.
        nameBox_.takeControlText();
        rounds_.archive().setDefaultName(nameBox_.text());
        showDailyLines(); // from the first frame on
    });
}

void GameWindow::windowShown(const std::string& failure)
{
    if (shownOnce_)
        return;
    // Set before the failure is looked at, so a failure is reported once and a later call does not
    // try for a playfield again.
    shownOnce_ = true;
    if (!failure.empty()) {
        services_.showError(errorBoxText(failure));
        return;
    }
    frames_.makePlayfield();
}

void GameWindow::setActive(bool active)
{
    active_ = active;
    if (audio_)
        audio_->setWindowActive(active);
    if (active && !activatedOnce_) {
        // Set before the start, so music that fails to start is reported once and not tried again
        // at each return of the focus.
        activatedOnce_ = true;
        guarded([&] { music_.start(); });
    }
}

void GameWindow::close()
{
    if (closed_)
        return;
    closed_ = true;
    shared_.dialogLeft();
    if (audio_)
        audio_->teardown();
}

// --- RoundListener ----------------------------------------------------------------------------

void GameWindow::playSound(SoundId sound)
{
    // Told even when there is no audio system, so the services learn of the sound either way.
    services_.soundStarted(sound);
    if (audio_)
        audio_->playSound(indexOf(sound));
}

void GameWindow::renderTickChanged(bool running)
{
    services_.allowScreenSaver(!running);
}

void GameWindow::otherTimerDue(TimerId id)
{
    if (id == TimerId::hint)
        hover_.hintDue();
}

void GameWindow::happened(RoundEvent event)
{
    // A replay drives the same engine and so raises the same events. Its end returns before the
    // control changes, which would otherwise bring up the dialog.
    ReplayPlayback* playback = replay_.playing();
    if (playback && event == RoundEvent::ended) {
        // The replayed round's last frame stands; no dialog, no record.
        playback->roundEnded(engine_.now());
        return;
    }
    // Goes through showControl() rather than straight to the controls, so that hiding the dialog
    // also frees the name box and tells shared_.
    for (const ControlChange& change : controlChangesFor(event))
        showControl(change.control, change.shown);
    switch (event) {
    case RoundEvent::started:
        screens_.reset(allScreens_[ScreenId::round]);
        // A replayed round keeps its own seed and is not recorded, so none of the player's set-up
        // runs for it.
        if (!playback)
            playerRoundStarted();
        break;
    case RoundEvent::backToMenu:
        screens_.reset(allScreens_[ScreenId::menu]);
        recorder_.cancel();
        shared_.dialogLeft();
        if (playback)
            playback->roundLeft();
        break;
    case RoundEvent::ended:
        // The round is kept before opened() below, which tells the archive how the score compared
        // with the record.
        if (const std::optional<Replay> replay = recorder_.finish(engine_))
            roundFinished(*replay);
        // The round that runs from start-up ends unseen under the menu: its dialog reads the
        // record but is never up, so it takes no keys and hands no comparison on.
        if (screens_.bottomId() == ScreenId::round)
            screens_.push(allScreens_[ScreenId::gameOver]);
        allScreens_.as<GameOverScreen>(ScreenId::gameOver).opened(screens_.has(ScreenId::gameOver));
        break;
    }
}

void GameWindow::playerRoundStarted()
{
    dealRound();
    // A seed set for the next round serves one round only. It must be in place before the recorder
    // begins, so that the recording starts from the generator the round really uses.
    if (nextRoundSeed_) {
        engine_.reseed(*nextRoundSeed_, 0);
        nextRoundSeed_.reset();
    }
    roundKicks_ = {};
    recorder_.begin(engine_);
    // A mouse at rest sends no move, so its place is recorded as the first input. A negative x
    // means no pointer position is known yet.
    if (input_.pointerX() >= 0)
        record(ReplayInputKind::pointer, input_.pointerX(), input_.pointerY(), {});
}

void GameWindow::kicked(KickDirection house, int32_t points)
{
    if (!replay_.active())
        roundKicks_.add(house, points);
}

void GameWindow::lifeLost(int32_t lives)
{
    // The number of lives is the index of the icon to hide: 2 hides kLifeIcons[2]. Numbers outside
    // the array change nothing.
    if (lives >= 0 && static_cast<size_t>(lives) < kLifeIcons.size())
        showControl(kLifeIcons[static_cast<size_t>(lives)], false);
}

void GameWindow::showControl(ControlId control, bool shown)
{
    controls_.setVisible(control, shown);
    // The dialog can go by a round event or by closeDialogToMenu(); both pass here, so the
    // keyboard never stays with a hidden name box.
    if (!shown && control == ControlId::gameOverDialog) {
        nameBox_.setFocus(false);
        shared_.dialogLeft();
    }
}

void GameWindow::roundFinished(const Replay& replay)
{
    lastRound_ = replay;
    rounds_.keep(replay);
    shared_.roundFinished(replay, roundKicks_);
    // The score comes from the live engine state, not from the replay, so this must run before
    // another round starts.
    dailyRoundEnded(state().score);
}

// --- time -------------------------------------------------------------------------------------

void GameWindow::advanceTo(Micros now)
{
    // The polls run during a replay too. The lines are shown after them, so a new ticket or best
    // score is on the menu the same turn.
    shared_.poll(now);
    daily_.poll();
    showDailyLines();
    pollWatch(now);
    if (replay_.active()) {
        replay_.feed(now);
        return;
    }
    // Needs the engine's time from before the step, so it must come ahead of advance().
    recorder_.clockStep(engine_.now(), now);
    engine_.advance(now);
    rounds_.startDemoIfDue(now);
}

bool GameWindow::deliverNextTick(Micros now)
{
    if (replay_.active()) {
        replay_.feed(now);
        return true;
    }
    // The demo is considered only when the engine had no tick to deliver. During a replay the
    // answer above is always true.
    return engine_.advanceOne(now) || rounds_.startDemoIfDue(now);
}

std::optional<Micros> GameWindow::nextTimerDue() const
{
    return rounds_.nextDue(engine_.nextDue(), engine_.now());
}

// --- replays ---------------------------------------------------------------------------------

void GameWindow::playReplay(const Replay& replay, ReplayPurpose purpose)
{
    // The bottom screen is tested, not the top one, so a panel open over the menu does not prevent
    // a replay.
    if (replay_.active() || closed_ || screens_.bottomId() != ScreenId::menu)
        return;
    if (!catalogue_.complete()) {
        // The replay is captured by value, as the caller's may be gone when the files arrive. The
        // call then passes the tests above again, so it is dropped if the player has left the menu
        // meanwhile.
        whenFilesIn([this, replay, purpose] { playReplay(replay, purpose); });
        return;
    }
    recorder_.cancel();
    replay_.play(replay, purpose);
}

// --- files that come after start-up ----------------------------------------------------------

void GameWindow::whenFilesIn(std::function<void()> action)
{
    // There is one waiting slot: a later request replaces an earlier one, and one that can run at
    // once clears it, so an old wish cannot start afterwards.
    if (catalogue_.complete()) {
        waiting_ = nullptr;
        action();
        return;
    }
    waiting_ = std::move(action);
}

void GameWindow::filesArrived()
{
    // Pictures that came show at once.
    frames_.picturesChanged();
    controls_.touch();
    if (!catalogue_.complete() || !waiting_)
        return;
    // The slot is emptied before the action runs, since the action may itself ask to wait again.
    const std::function<void()> action = std::exchange(waiting_, nullptr);
    guarded(action);
}

void GameWindow::renderFrame()
{
    guarded([&] { render::composeFrame(state(), catalogue_, frames_.playfield(), frames_); });
}

// --- input ------------------------------------------------------------------------------------

int GameWindow::roundKey(int virtualKey)
{
    // The player's own key choices count only while a round runs unpaused. Elsewhere a key keeps
    // its plain meaning, as 'S' does on the menu.
    return roundRunning() && !engine_.paused() ? asRoundKey(settingsPanel_.settings(), virtualKey) : virtualKey;
}

void GameWindow::screenKey(int virtualKey)
{
    // shareRound() is tried only for S on the bare menu. If it shares nothing, the key goes on to
    // the menu like any other.
    if (virtualKey == 'S' && screens_.topId() == ScreenId::menu && shareRound())
        return;
    // The dialog went under the menu (its in-game button): the name box has lost the keyboard.
    if (screens_.topId() != ScreenId::gameOver)
        nameBox_.setFocus(false);
    guarded([&] { screens_.top().key(virtualKey); });
}

// toggleMusicSwitch() comes through here as well, so both the key and the button are held back
// while a replay feeds input. An action no screen owns does nothing.
void GameWindow::runAction(ui::Action action)
{
    // A replay plays the round, not the watcher's music switch.
    if (input_.feeding() && (action == ui::Action::musicOff || action == ui::Action::musicOn))
        return;
    // A button's action is its screen's wherever the button is clicked.
    if (Screen* screen = allScreens_.owner(action))
        screen->act(action);
}

void GameWindow::togglePause()
{
    if (engine_.paused())
        engine_.resume();
    else if (roundRunning())
        engine_.pause();
    else
        return; // outside a round, and in the game-over dialog, there is nothing to pause
    // Asks the engine for its state rather than assuming that the pause or resume took effect.
    pauseShown(engine_.paused());
}

void GameWindow::pauseShown(bool paused)
{
    if (paused)
        screens_.push(allScreens_[ScreenId::pause]);
    else
        screens_.close(ScreenId::pause);
    services_.allowScreenSaver(paused);
    frames_.pauseChanged();
}

void GameWindow::leaveRound()
{
    if (engine_.paused()) {
        // Leaving a paused round leaves it as leaving a running one does.
        engine_.resume();
        frames_.pauseChanged();
    }
    // The pause screen needs no closing here: the backToMenu event makes happened() reset the
    // stack to the menu.
    engine_.backToMenu();
}

void GameWindow::toggleMusicSwitch()
{
    guarded([&] { runAction(music_.on() ? ui::Action::musicOff : ui::Action::musicOn); });
}

// --- screens --------------------------------------------------------------------------------

void GameWindow::togglePanel(MenuPanel panel)
{
    panels_.toggle(panel);
    panelsChanged();
}

void GameWindow::closePanel(MenuPanel panel)
{
    panels_.close(panel);
    panelsChanged();
}

void GameWindow::panelsChanged()
{
    for (ScreenId id : {ScreenId::helpPanel, ScreenId::recordPanel, ScreenId::linksPanel}) {
        auto& screen = allScreens_.as<PanelScreen>(id);
        // Each panel is closed and pushed again in the fixed order of this list, so with several
        // open the links panel lies above the records, and those above the help.
        screens_.close(id);
        if (panels_.isOpen(screen.panel()))
            screens_.push(screen);
    }
    // The shared card beside the high-score panel: fetched again as the panel opens, its first page.
    const bool recordOpen = panels_.isOpen(MenuPanel::highScore);
    // True only as the panel goes from closed to open; toggling another panel beside it fetches
    // nothing and keeps the page.
    if (recordOpen && !std::exchange(recordPanelWasOpen_, true)) {
        shared_.refresh(rounds_.archive().unnamedName());
        shared_.firstPage();
    }
    recordPanelWasOpen_ = recordOpen;
    controls_.setVisible(ControlId::boardPage, recordOpen && shared_.connected());
    // The settings card comes and goes with the help.
    const bool settings = panels_.isOpen(MenuPanel::help);
    if (!settings)
        settingsPanel_.hidden();
    controls_.setVisible(ControlId::settingsCard, settings);
}

// applyPlayerSettings() hands the volumes to the audio system unscaled, so both scales must have
// the same top.
static_assert(PlayerSettings::kFullVolume == audio::kVolumeSteps);

// Takes settings in without passing them back to the services or changing the language;
// playerSettingsChanged() does both.
void GameWindow::setPlayerSettings(const PlayerSettings& settings)
{
    settingsPanel_.set(settings);
    applyPlayerSettings();
}

void GameWindow::applyPlayerSettings()
{
    const PlayerSettings& s = settingsPanel_.settings();
    if (audio_)
        audio_->setVolumes(s.musicVolume, s.effectsVolume);
    frames_.setTurnKeys({s.turnLeftKey, s.turnRightKey});
}

void GameWindow::playerSettingsChanged()
{
    speakChosenLanguage();
    applyPlayerSettings(); // paints both layers again, in the language now spoken
    services_.playerSettingsChanged(settingsPanel_.settings());
}

void GameWindow::speakChosenLanguage()
{
    const std::optional<i18n::Language> chosen = settingsPanel_.takeChosenLanguage();
    if (!chosen || *chosen == i18n::language())
        return;
    // Read before the switch, because afterwards tr() gives the name in the new language and the
    // old default could no longer be recognised.
    const std::string wasDefault = i18n::tr(ui::kDefaultName);
    bool spoken = false;
    try {
        spoken = services_.speak(*chosen);
    } catch (const std::exception&) {
        // The choice is put back to the language in use and the error passed on, which also skips
        // the rest of playerSettingsChanged(), so the failed choice is not handed to the services.
        PlayerSettings kept = settingsPanel_.settings(); // the language that still speaks
        kept.language = i18n::language();
        settingsPanel_.set(kept);
        throw;
    }
    if (!spoken)
        return; // the platform starts again in it, once the choice is kept
    // The controls change language first, since the name box then takes its text from them. A name
    // the player typed differs from the old default and stays.
    controls_.speak(wasDefault);
    if (nameBox_.text() == wasDefault)
        nameBox_.takeControlText();
    rounds_.archive().setDefaultName(i18n::tr(ui::kDefaultName));
}

void GameWindow::closeDialogToMenu()
{
    // Hidden through showControl() so the name box gives up the keyboard. GameOverScreen::act()
    // has read the name before it calls this.
    showControl(ControlId::gameOverDialog, false);
    controls_.setVisible(ControlId::menuScreen, true);
    screens_.reset(allScreens_[ScreenId::menu]);
    // The twin lit before the round (START) still shows: the keys go on from it.
    keys_.adoptShownTwin();
}

} // namespace kobrlin
