#include "app/GameWindow.h"

#include "app/RoundScreens.h"
#include "app/Settings.h"
#include "audio/Mixer.h"
#include "base/DataPaths.h"
#include "base/Decimal.h"
#include "base/GameError.h"
#include "base/VirtualKeys.h"
#include "game/ReplayCheck.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>

namespace kobrlin {

using ui::ControlId;

GameWindow::GameWindow(const Catalogue& catalogue, Services& services, ui::TextRasterizer& text,
                       audio::AudioSystem* audio, uint32_t seed)
    : catalogue_(catalogue), services_(services), text_(text), audio_(audio), engine_(seed, *this),
      layers_(&catalogue, text)
{
}

GameWindow::~GameWindow() = default;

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
        nameBox_.takeControlText();
        archive_.setDefaultName(nameBox_.text());
    });
}

void GameWindow::windowShown(const std::string& failure)
{
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (!failure.empty()) {
        services_.showError(errorBoxText(failure));
        return;
    }
    surface_ = std::make_unique<render::Surface>();
    render::fillSurface(*surface_, 0);
}

void GameWindow::setActive(bool active)
{
    active_ = active;
    if (audio_)
        audio_->setWindowActive(active);
    if (active && !activatedOnce_) {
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
    if (playback_ && event == RoundEvent::ended) {
        // The replayed round's last frame stands; no dialog, no record.
        playback_->roundEnded(engine_.now());
        return;
    }
    for (const ControlChange& change : controlChangesFor(event))
        showControl(change.control, change.shown);
    switch (event) {
    case RoundEvent::started:
        screens_.reset(allScreens_[ScreenId::round]);
        if (!playback_) {
            dealRound();
            if (nextRoundSeed_) {
                engine_.reseed(*nextRoundSeed_, 0);
                nextRoundSeed_.reset();
            }
            recorder_.begin(engine_);
            if (pointerX_ >= 0)
                record(ReplayInputKind::pointer, pointerX_, pointerY_);
        }
        break;
    case RoundEvent::backToMenu:
        screens_.reset(allScreens_[ScreenId::menu]);
        recorder_.cancel();
        shared_.dialogLeft();
        if (playback_)
            playback_->roundLeft();
        break;
    case RoundEvent::ended:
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

void GameWindow::lifeLost(int32_t lives)
{
    if (lives >= 0 && static_cast<size_t>(lives) < kLifeIcons.size())
        showControl(kLifeIcons[static_cast<size_t>(lives)], false);
}

void GameWindow::showControl(ControlId control, bool shown)
{
    controls_.setVisible(control, shown);
    if (!shown && control == ControlId::gameOverDialog) {
        nameBox_.setFocus(false);
        shared_.dialogLeft();
    }
}

void GameWindow::roundFinished(const Replay& replay)
{
    lastRound_ = replay;
    keepRound(replay);
    shared_.roundFinished(replay);
    dailyRoundEnded(state().score);
}

// --- FrameHost --------------------------------------------------------------------------------

void GameWindow::showScore(int32_t score)
{
    controls_.setText(kScoreLabel, decimal(score));
}

void GameWindow::showTimeLeft(int32_t clockTicks)
{
    controls_.setText(kTimeLeftLabel, decimal(clockTicks));
}

void GameWindow::presentFrame()
{
    if (!surface_)
        return;
    ++playfieldRevision_;
    services_.presentPlayfield(*surface_);
}

// --- time -------------------------------------------------------------------------------------

void GameWindow::advanceTo(Micros now)
{
    shared_.poll(now);
    daily_.poll();
    showDailyLines();
    if (playback_) {
        feedReplay(now);
        return;
    }
    recorder_.clockStep(engine_.now(), now);
    engine_.advance(now);
    startDemoIfDue(now);
}

bool GameWindow::deliverNextTick(Micros now)
{
    if (playback_) {
        feedReplay(now);
        return true;
    }
    return engine_.advanceOne(now) || startDemoIfDue(now);
}

// --- replays ----------------------------------------------------------------------------------

void GameWindow::record(ReplayInputKind kind, int32_t a, int32_t b, const std::string& text)
{
    recorder_.input(engine_.now(), kind, a, b, text);
}

void GameWindow::playReplay(const Replay& replay, ReplayPurpose purpose)
{
    if (playback_ || closed_ || screens_.bottomId() != ScreenId::menu)
        return;
    BeforeReplay& b = beforeReplay_;
    b.round = engine_.startPoint(engine_.now());
    b.scoreText = controls_[kScoreLabel].text;
    b.clockText = controls_[kTimeLeftLabel].text;
    b.keysPage = panels_.keysPageShown();
    b.highlight = keys_.highlighted();
    b.panel.reset();
    for (MenuPanel panel : {MenuPanel::help, MenuPanel::highScore, MenuPanel::links})
        if (panels_.isOpen(panel)) {
            b.panel = panel;
            closePanel(panel);
        }
    recorder_.cancel();
    playback_.emplace(replay, purpose);
    guarded([&] {
        // The round as the recording started it.
        engine_.startFrom(playback_->replay());
        playback_->started(engine_.now());
        for (int32_t life = state().lives; life < static_cast<int32_t>(kLifeIcons.size()); ++life)
            lifeLost(life);
    });
}

std::optional<ReplayPurpose> GameWindow::replayPurpose() const
{
    if (!playback_)
        return std::nullopt;
    return playback_->purpose();
}

std::optional<Micros> GameWindow::replayEndedAt() const
{
    if (!playback_)
        return std::nullopt;
    return playback_->endedAt();
}

void GameWindow::stopReplay()
{
    if (!playback_)
        return;
    playback_.reset();
    if (engine_.paused()) {
        engine_.resume();
        ++pauseRevision_;
    }
    guarded([&] { engine_.backToMenu(); });
    const BeforeReplay& b = beforeReplay_;
    engine_.restore(b.round, engine_.now());
    controls_.setText(kScoreLabel, b.scoreText);
    controls_.setText(kTimeLeftLabel, b.clockText);
    if (b.panel)
        togglePanel(*b.panel);
    if (b.panel == MenuPanel::help)
        panels_.showHelpPage(b.keysPage);
    keys_.restore(b.highlight);
}

void GameWindow::feedReplay(Micros now)
{
    const bool inStall = playback_->feed(now, engine_, [this](const ReplayInput& input) { deliverRecorded(input); });
    if (!playback_)
        return;
    if (playback_->leftRound()) {
        stopReplay();
        return;
    }
    // Held, or over: the window's own timers (the hint, the fades) go on.
    if (!inStall && engine_.now() < now)
        engine_.advance(now);
    if (playback_->over(now))
        stopReplay();
}

void GameWindow::deliverRecorded(const ReplayInput& input)
{
    feeding_ = true;
    switch (input.kind) {
    case ReplayInputKind::key:
        if (!isWindowKey(input.a))
            keyDown(input.a);
        break;
    case ReplayInputKind::padKey:
        if (!isWindowKey(input.a))
            padKey(input.a);
        break;
    case ReplayInputKind::pointer:
        // Where the pointer already stood: nothing moved onto anything, so nothing sounds.
        pointerX_ = input.a;
        pointerY_ = input.b;
        hover_.pointerAt(input.a, input.b);
        break;
    case ReplayInputKind::mouseMove: mouseMove(input.a, input.b); break;
    case ReplayInputKind::mouseDown: mouseDown(input.a, input.b); break;
    case ReplayInputKind::mouseUp: mouseUp(input.a, input.b); break;
    case ReplayInputKind::text: textInput(input.text); break;
    case ReplayInputKind::jump: break;
    }
    feeding_ = false;
}

void GameWindow::replayKey(int virtualKey)
{
    ReplayPlayback& p = *playback_;
    const bool pauseKey = virtualKey == vk::p || virtualKey == vk::pause;
    if (!pauseKey || p.purpose() == ReplayPurpose::demo) {
        stopReplay();
        return;
    }
    if (p.endedAt())
        return;
    if (p.held()) {
        p.release(engine_.now());
        engine_.resume();
        screens_.close(ScreenId::pause);
    } else if (!engine_.paused()) {
        p.hold(engine_.now());
        engine_.pause();
        screens_.push(allScreens_[ScreenId::pause]);
    } else {
        return; // the recorded round stands paused already
    }
    services_.allowScreenSaver(engine_.paused());
    ++pauseRevision_;
}

void GameWindow::renderFrame()
{
    guarded([&] { render::composeFrame(state(), catalogue_, surface_.get(), *this); });
}

// --- input ------------------------------------------------------------------------------------

void GameWindow::mouseMove(int x, int y)
{
    inputArrived();
    if (playback_ && !feeding_)
        return;
    pointerX_ = x;
    pointerY_ = y;
    record(ReplayInputKind::mouseMove, x, y);
    keys_.mouseTookOver();
    hover_.pointerAt(x, y);
    const int control = underSharedCard(x, y) ? -1 : controls_.hitTest(x, y);
    if (control >= 0)
        guarded([&] { hover_.movedOver(control, [&] { playSound(SoundId::hover); }); });
    // A twin the move just showed now lies under the pointer, and its hint is the one to show.
    hover_.rest(controls_.hitTest(x, y));
}

void GameWindow::mouseDown(int x, int y)
{
    inputArrived();
    if (playback_ && !feeding_) {
        swallowMouseUp_ = true;
        stopReplay();
        return;
    }
    record(ReplayInputKind::mouseDown, x, y);
    hover_.pointerAt(x, y);
    pressedControl_ = controls_.hitTest(x, y);
    hover_.rest(-1);
}

void GameWindow::mouseUp(int x, int y)
{
    inputArrived();
    if (swallowMouseUp_ && !feeding_) {
        swallowMouseUp_ = false;
        return;
    }
    if (playback_ && !feeding_)
        return;
    record(ReplayInputKind::mouseUp, x, y);
    const int control = underSharedCard(x, y) ? -1 : controls_.hitTest(x, y);
    const int pressed = pressedControl_;
    pressedControl_ = -1;
    if (control >= 0 && control == pressed)
        guarded([&] { runAction(ui::clickAction(static_cast<ControlId>(control))); });
}

void GameWindow::runAction(ui::Action action)
{
    // A replay plays the round, not the watcher's music switch.
    if (feeding_ && (action == ui::Action::musicOff || action == ui::Action::musicOn))
        return;
    // A button's action is its screen's wherever the button is clicked.
    if (Screen* screen = allScreens_.owner(action))
        screen->act(action);
}

void GameWindow::keyDown(int virtualKey)
{
    inputArrived();
    if (vk::isModifier(virtualKey)) {
        // Shift, Ctrl or Alt alone ends the demo as any key does; elsewhere it is no key of the game's.
        if (playback_ && !feeding_ && playback_->purpose() == ReplayPurpose::demo)
            guarded([&] { stopReplay(); });
        return;
    }
    if (playback_ && !feeding_ && virtualKey != vk::f10 && virtualKey != vk::f11) {
        guarded([&] { replayKey(virtualKey); });
        return;
    }
    // The player's turn keys reach the round (and its recording) as the arrows they stand for.
    if (roundRunning() && !engine_.paused())
        virtualKey = asRoundKey(settingsPanel_.settings(), virtualKey);
    if (!isWindowKey(virtualKey))
        record(ReplayInputKind::key, virtualKey);
    dispatchKey(virtualKey);
}

void GameWindow::dispatchKey(int virtualKey)
{
    if (virtualKey == vk::f11) {
        services_.toggleFullscreen();
        return;
    }
    if (virtualKey == vk::f10) {
        services_.nextWindowScale();
        return;
    }
    // The dialog went under the menu (its in-game button): the name box has lost the keyboard.
    if (screens_.topId() != ScreenId::gameOver)
        nameBox_.setFocus(false);
    guarded([&] { screens_.top().key(virtualKey); });
}

void GameWindow::padKey(int virtualKey)
{
    inputArrived();
    if (playback_ && !feeding_) {
        guarded([&] { replayKey(virtualKey); });
        return;
    }
    if (!isWindowKey(virtualKey))
        record(ReplayInputKind::padKey, virtualKey);
    if (screens_.topId() == ScreenId::gameOver && nameBox_.padKey(virtualKey))
        return;
    dispatchKey(virtualKey);
}

void GameWindow::togglePause()
{
    if (engine_.paused()) {
        engine_.resume();
        screens_.close(ScreenId::pause);
    } else if (roundRunning()) {
        engine_.pause();
        screens_.push(allScreens_[ScreenId::pause]);
    } else {
        return; // outside a round, and in the game-over dialog, there is nothing to pause
    }
    services_.allowScreenSaver(engine_.paused());
    ++pauseRevision_;
}

void GameWindow::leaveRound()
{
    if (engine_.paused()) {
        // Leaving a paused round leaves it as leaving a running one does.
        engine_.resume();
        ++pauseRevision_;
    }
    engine_.backToMenu();
}

void GameWindow::textInput(const std::string& utf8)
{
    inputArrived();
    if (playback_ && !feeding_)
        return;
    if (utf8.empty())
        return; // nothing typed: nothing for a replay to read
    record(ReplayInputKind::text, 0, 0, utf8);
    nameBox_.textInput(utf8);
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
        screens_.close(id);
        if (panels_.isOpen(screen.panel()))
            screens_.push(screen);
    }
    // The shared card beside the high-score panel: fetched again as the panel opens, its first page.
    const bool recordOpen = panels_.isOpen(MenuPanel::highScore);
    if (recordOpen && !std::exchange(recordPanelWasOpen_, true)) {
        shared_.refresh(archive_.unnamedName());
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

static_assert(PlayerSettings::kFullVolume == audio::kVolumeSteps);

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
    layers_.setTurnKeys({s.turnLeftKey, s.turnRightKey});
}

void GameWindow::playerSettingsChanged()
{
    applyPlayerSettings();
    services_.playerSettingsChanged(settingsPanel_.settings());
}

void GameWindow::closeDialogToMenu()
{
    showControl(ControlId::gameOverDialog, false);
    controls_.setVisible(ControlId::menuScreen, true);
    screens_.reset(allScreens_[ScreenId::menu]);
    // The twin lit before the round (START) still shows: the keys go on from it.
    keys_.adoptShownTwin();
}

// --- layers -----------------------------------------------------------------------------------

uint64_t GameWindow::layersRevision() const
{
    return controls_.revision() * 1000003u + hover_.revision() + nameBox_.revision() + pauseRevision_ +
           shared_.revision() + settingsPanel_.revision() + 1;
}

const Image& GameWindow::underLayer()
{
    return layers_.under(controls_);
}

const Image& GameWindow::overLayer()
{
    ui::Overlay overlay;
    overlay.hintText = hover_.hintText();
    overlay.hintX = hover_.hintX();
    overlay.hintY = hover_.hintY();
    overlay.focusedEdit = nameBox_.focused() ? ui::indexOf(ControlId::nameBox) : -1;
    overlay.caretByte = nameBox_.caretByte();
    overlay.editSelected = nameBox_.focused() && nameBox_.allSelected();
    overlay.paused = engine_.paused();
    overlay.touch = panels_.seenTouch();
    overlay.demo = replayPurpose() == ReplayPurpose::demo;
    overlay.replay = replaying() && !overlay.demo;
    overlay.highlightedRow = highlightedRow();
    std::optional<ui::SettingsView> settings;
    if (controls_.isShown(ControlId::settingsCard)) {
        const int lit = highlighted();
        const auto& places = ui::kSettingsPlaceControls;
        const auto place = std::find(places.begin(), places.end(), static_cast<ControlId>(lit));
        settings =
            settingsPanel_.view(lit >= 0 && place != places.end() ? static_cast<int>(place - places.begin()) : -1);
    }
    return layers_.over(controls_, overlay, layersRevision(), shared_.news(),
                        shared_.connected() ? &shared_.pageRows() : nullptr, settings ? &*settings : nullptr,
                        shared_.pageCaption(), highlighted() == ui::indexOf(ControlId::boardPage));
}

ui::FrameSnapshot GameWindow::takeFrame()
{
    const uint32_t* playfield = surface_ && playfieldRevision_ ? surface_->pixels() : nullptr;
    return frames_.take(framePlan(), underLayer(), overLayer(), layersRevision(), playfield, playfieldRevision_);
}

} // namespace kobrlin
