#include "app/GameWindow.h"

#include "app/RoundScreens.h"
#include "app/Settings.h"
#include "base/DataPaths.h"
#include "base/GameError.h"
#include "base/VirtualKeys.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>

namespace kobrlin {

using ui::ControlId;

namespace {

// A replay steps the timers in steps shorter than the stall limit, so that none is dropped
// where the recorded round dropped none.
constexpr Micros kReplayStepUs = 100000;
static_assert(kReplayStepUs < kStallLimitUs);
// The last frame of a replayed round stands this long before the window goes back.
constexpr Micros kReplayHoldUs = 2000000;

// Keys that are the window's, not the round's: a replay neither keeps nor plays them.
bool windowKey(int key)
{
    return key == vk::f10 || key == vk::f11 || key == vk::m;
}

} // namespace

GameWindow::GameWindow(const Catalogue& catalogue, Services& services, ui::TextRasterizer& text,
                       audio::AudioSystem* audio, uint32_t seed)
    : catalogue_(catalogue), services_(services), text_(text), audio_(audio), random_(seed), layers_(&catalogue, text)
{
    // The stored layout: the render tick, the catch zone and the clock run from creation on.
    timers_.enable(TimerId::catchZone);
    timers_.enable(TimerId::roundClock);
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
        initBeforeSeed(state_);
        initAfterSeed(state_);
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

// --- RoundHost --------------------------------------------------------------------------------

void GameWindow::playSound(SoundId sound)
{
    services_.soundStarted(sound);
    if (audio_)
        audio_->playSound(indexOf(sound));
}

void GameWindow::enableTimer(TimerId id)
{
    timers_.enable(id);
}
void GameWindow::disableTimer(TimerId id)
{
    timers_.disable(id);
}

void GameWindow::setRenderTick(bool enabled)
{
    renderTickEnabled_ = enabled;
    services_.allowScreenSaver(!enabled);
}

void GameWindow::report(RoundEvent event)
{
    if (playback_ && event == RoundEvent::ended) {
        // The replayed round's last frame stands; no dialog, no record.
        playback_->endedAt = timers_.now();
        return;
    }
    for (const ControlChange& change : controlChangesFor(event))
        showControl(change.control, change.shown);
    switch (event) {
    case RoundEvent::started:
        screens_.reset(playScreen_);
        if (!playback_) {
            if (const std::optional<uint32_t> seed = shared_.roundStarting())
                nextRoundSeed_ = seed;
            if (nextRoundSeed_) {
                random_.reseed(*nextRoundSeed_, 0);
                nextRoundSeed_.reset();
            }
            Recording r;
            r.origin = timers_.now();
            r.replay.seed = random_.seed();
            r.replay.draws = random_.taken();
            r.replay.start = state_;
            for (TimerId id : kRoundTimers)
                r.replay.timers[static_cast<size_t>(id)] = timers_.phase(id, r.origin);
            recording_ = std::move(r);
            if (pointerX_ >= 0)
                record(ReplayInputKind::pointer, pointerX_, pointerY_);
        }
        break;
    case RoundEvent::backToMenu:
        screens_.reset(menuScreen_);
        recording_.reset(); // a round left unfinished is no replay
        shared_.dialogLeft();
        if (playback_)
            playback_->leftRound = true;
        break;
    case RoundEvent::ended:
        if (recording_) {
            Replay replay = std::move(recording_->replay);
            replay.endAt = timers_.now() - recording_->origin;
            replay.score = state_.score;
            replay.lives = state_.lives;
            recording_.reset();
            roundFinished(replay);
        }
        screens_.push(gameOverScreen_);
        openGameOverDialog();
        break;
    }
}

void GameWindow::livesChanged(int32_t lives)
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

int32_t GameWindow::drawGiftType()
{
    return random_.drawType();
}

void GameWindow::roundFinished(const Replay& replay)
{
    lastRound_ = replay;
    keepRound(replay);
    shared_.roundFinished(replay);
}

void GameWindow::openGameOverDialog()
{
    controls_.setText(kFinalScoreLabel, render::decimal(state_.score));
    try {
        state_.bestScore = highScores_.readBest();
        if (const std::optional<std::string> problem = highScores_.takeProblem())
            services_.showError(errorBoxText(*problem));
    } catch (const std::exception& e) {
        // No record to compare with (out of memory included): the score is shown, nothing can
        // be saved, the player leaves with OK, and the round end goes on to stop the catch zone.
        controls_.setVisible(ControlId::noSaveButton, false);
        nameBox_.setEnabled(false);
        services_.showError(errorBoxText(e.what()));
        guarded([&] { archive_.recordCompared(false); });
        return;
    }
    const bool newBest = HighScores::isNewBest(state_.score, state_.bestScore);
    controls_.setVisible(ControlId::noSaveButton, newBest);
    if (!newBest)
        nameBox_.show(archive_.unnamedName()); // what the top ten will call this round
    nameBox_.setEnabled(newBest);
    keys_.dialogOpened(newBest);
    guarded([&] { archive_.recordCompared(newBest); });
}

// --- FrameHost --------------------------------------------------------------------------------

void GameWindow::showScore(int32_t score)
{
    controls_.setText(kScoreLabel, render::decimal(score));
}

void GameWindow::showTimeLeft(int32_t clockTicks)
{
    controls_.setText(kTimeLeftLabel, render::decimal(clockTicks));
}

void GameWindow::presentFrame()
{
    if (!surface_)
        return;
    ++playfieldRevision_;
    services_.presentPlayfield(*surface_);
}

// --- time -------------------------------------------------------------------------------------

void GameWindow::fire(TimerId id)
{
    guarded([&] {
        switch (id) {
        case TimerId::catchZone: checkCatchZone(state_, *this); break;
        case TimerId::roundClock: tickRoundClock(state_, *this); break;
        case TimerId::giftMotion: moveGift(state_, *this); break;
        case TimerId::giftDraw: drawNextGift(state_, *this); break;
        case TimerId::kickLock: releaseKickLock(state_, *this); break;
        case TimerId::popupFade: fadePopup(state_, *this); break;
        case TimerId::missFade: fadeMissSign(state_, *this); break;
        case TimerId::hint: hover_.hintDue(); break;
        case TimerId::count: break;
        }
    });
}

void GameWindow::advanceTo(Micros now)
{
    shared_.poll(now);
    if (playback_) {
        feedReplay(now);
        return;
    }
    // A jump this long drops ticks: the replay must jump the same way.
    if (recording_ && now - timers_.now() > kStallLimitUs) {
        ReplayInput jump;
        jump.kind = ReplayInputKind::jump;
        jump.from = timers_.now() - recording_->origin;
        jump.at = now - recording_->origin;
        recording_->replay.inputs.push_back(jump);
    }
    timers_.advance(now, [this](TimerId id) { fire(id); });
    startDemoIfDue(now);
}

bool GameWindow::deliverNextTick(Micros now)
{
    if (playback_) {
        feedReplay(now);
        return true;
    }
    return timers_.advanceOne(now, [this](TimerId id) { fire(id); }) || startDemoIfDue(now);
}

// --- replays ----------------------------------------------------------------------------------

void GameWindow::record(ReplayInputKind kind, int32_t a, int32_t b, const std::string& text)
{
    if (!recording_ || recording_->replay.inputs.size() >= kMaxReplayInputs)
        return;
    ReplayInput input;
    input.at = timers_.now() - recording_->origin;
    input.kind = kind;
    input.a = a;
    input.b = b;
    input.text = text.substr(0, 64);
    recording_->replay.inputs.push_back(std::move(input));
}

void GameWindow::playReplay(const Replay& replay, ReplayPurpose purpose)
{
    if (playback_ || closed_ || screens_.bottomId() != ScreenId::menu)
        return;
    Playback p;
    p.replay = replay;
    p.purpose = purpose;
    p.state = state_;
    p.seed = random_.seed();
    p.draws = random_.taken();
    p.scoreText = controls_[kScoreLabel].text;
    p.clockText = controls_[kTimeLeftLabel].text;
    for (TimerId id : kRoundTimers)
        p.timers[static_cast<size_t>(id)] = timers_.phase(id, timers_.now());
    p.keysPage = controls_[ControlId::keysCard].visible;
    p.highlight = keys_.highlighted();
    for (MenuPanel panel : {MenuPanel::help, MenuPanel::highScore, MenuPanel::links})
        if (panels_.isOpen(panel)) {
            p.panel = panel;
            closePanel(panel);
        }
    recording_.reset();
    playback_ = std::move(p);
    guarded([&] {
        startRound(state_, *this);
        // The round as the recording started it.
        Playback& started = *playback_;
        started.origin = timers_.now();
        state_ = started.replay.start;
        random_.reseed(started.replay.seed, started.replay.draws);
        for (TimerId id : kRoundTimers)
            timers_.setPhase(id, started.replay.timers[static_cast<size_t>(id)], started.origin);
        for (int32_t life = state_.lives; life < static_cast<int32_t>(kLifeIcons.size()); ++life)
            livesChanged(life);
    });
}

std::optional<ReplayPurpose> GameWindow::replayPurpose() const
{
    if (!playback_)
        return std::nullopt;
    return playback_->purpose;
}

std::optional<Micros> GameWindow::replayEndedAt() const
{
    if (!playback_)
        return std::nullopt;
    return playback_->endedAt;
}

void GameWindow::stopReplay()
{
    if (!playback_)
        return;
    Playback p = std::move(*playback_);
    playback_.reset();
    if (pause_.paused()) {
        pause_.resume(timers_);
        ++pauseRevision_;
    }
    guarded([&] { returnToMenu(state_, *this); });
    state_ = p.state;
    random_.reseed(p.seed, p.draws);
    for (TimerId id : kRoundTimers)
        timers_.setPhase(id, p.timers[static_cast<size_t>(id)], timers_.now());
    controls_.setText(kScoreLabel, p.scoreText);
    controls_.setText(kTimeLeftLabel, p.clockText);
    if (p.panel)
        togglePanel(*p.panel);
    if (p.panel == MenuPanel::help)
        showHelpPage(p.keysPage);
    keys_.restore(p.highlight);
}

void GameWindow::walkTimersTo(Micros until)
{
    while (playback_ && timers_.now() < until) {
        timers_.advance(std::min(until, timers_.now() + kReplayStepUs), [this](TimerId id) { fire(id); });
        if (playback_ && playback_->endedAt)
            break;
    }
}

void GameWindow::feedReplay(Micros now)
{
    while (playback_ && playback_->heldAt < 0 && !playback_->endedAt && !playback_->leftRound) {
        Playback& p = *playback_;
        if (p.next >= p.replay.inputs.size()) {
            walkTimersTo(now); // the round plays on to its end
            break;
        }
        const ReplayInput& input = p.replay.inputs[p.next];
        const Micros due = p.origin + (input.kind == ReplayInputKind::jump ? input.from : input.at);
        walkTimersTo(std::min(due, now));
        if (!playback_ || due > now || playback_->endedAt)
            break;
        ++p.next;
        if (input.kind == ReplayInputKind::jump)
            timers_.advance(p.origin + input.at, [this](TimerId id) { fire(id); });
        else
            deliverRecorded(input);
    }
    if (!playback_)
        return;
    if (playback_->leftRound) {
        stopReplay();
        return;
    }
    // Held, or over: the window's own timers (the hint, the fades) go on.
    if (timers_.now() < now)
        timers_.advance(now, [this](TimerId id) { fire(id); });
    if (playback_->endedAt && now - *playback_->endedAt >= kReplayHoldUs)
        stopReplay();
}

void GameWindow::deliverRecorded(const ReplayInput& input)
{
    feeding_ = true;
    switch (input.kind) {
    case ReplayInputKind::key:
        if (!windowKey(input.a))
            keyDown(input.a);
        break;
    case ReplayInputKind::padKey:
        if (!windowKey(input.a))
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
    Playback& p = *playback_;
    const bool pauseKey = virtualKey == vk::p || virtualKey == vk::pause;
    if (!pauseKey || p.purpose == ReplayPurpose::demo) {
        stopReplay();
        return;
    }
    if (p.endedAt)
        return;
    if (p.heldAt >= 0) {
        // The recording goes on from where it was held: its clock moves on by the hold.
        p.origin += timers_.now() - p.heldAt;
        p.heldAt = -1;
        pause_.resume(timers_);
        screens_.close(ScreenId::pause);
    } else if (!pause_.paused()) {
        p.heldAt = timers_.now();
        pause_.pause(timers_);
        screens_.push(pauseScreen_);
    } else {
        return; // the recorded round stands paused already
    }
    services_.allowScreenSaver(pause_.paused());
    ++pauseRevision_;
}

void GameWindow::renderFrame()
{
    guarded([&] { render::composeFrame(state_, catalogue_, surface_.get(), *this); });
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
    for (Screen* screen : std::initializer_list<Screen*>{&menuScreen_, &helpScreen_, &recordScreen_, &linksScreen_,
                                                         &playScreen_, &pauseScreen_, &gameOverScreen_}) {
        const std::span<const ui::Action> owned = screen->actions();
        if (std::find(owned.begin(), owned.end(), action) != owned.end()) {
            screen->act(action);
            return;
        }
    }
}

void GameWindow::keyDown(int virtualKey)
{
    inputArrived();
    if (vk::isModifier(virtualKey)) {
        // Shift, Ctrl or Alt alone ends the demo as any key does; elsewhere it is no key of the game's.
        if (playback_ && !feeding_ && playback_->purpose == ReplayPurpose::demo)
            guarded([&] { stopReplay(); });
        return;
    }
    if (playback_ && !feeding_ && virtualKey != vk::f10 && virtualKey != vk::f11) {
        guarded([&] { replayKey(virtualKey); });
        return;
    }
    if (!windowKey(virtualKey))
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
    if (!windowKey(virtualKey))
        record(ReplayInputKind::padKey, virtualKey);
    if (screens_.topId() == ScreenId::gameOver && nameBox_.padKey(virtualKey))
        return;
    dispatchKey(virtualKey);
}

void GameWindow::togglePause()
{
    if (pause_.paused()) {
        pause_.resume(timers_);
        screens_.close(ScreenId::pause);
    } else if (roundRunning()) {
        pause_.pause(timers_);
        screens_.push(pauseScreen_);
    } else {
        return; // outside a round, and in the game-over dialog, there is nothing to pause
    }
    services_.allowScreenSaver(pause_.paused());
    ++pauseRevision_;
}

void GameWindow::textInput(const std::string& utf8)
{
    inputArrived();
    if (playback_ && !feeding_)
        return;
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
    if (panel == MenuPanel::help && panels_.isOpen(panel))
        showHelpPage(false); // help opens on its text
    panelsChanged();
}

void GameWindow::showHelpPage(bool keys)
{
    const bool lit = controls_[ControlId::keysButtonLit].visible || controls_[ControlId::backButtonLit].visible;
    controls_.setVisible(ControlId::helpText, !keys && !touchSeen_);
    controls_.setVisible(ControlId::helpTextTouch, !keys && touchSeen_);
    controls_.setVisible(ControlId::keysCard, keys);
    controls_.setVisible(ControlId::keysButton, !keys);
    controls_.setVisible(ControlId::backButton, keys);
    controls_.setVisible(ControlId::keysButtonLit, !keys && lit);
    controls_.setVisible(ControlId::backButtonLit, keys && lit);
}

void GameWindow::touchSeen()
{
    if (std::exchange(touchSeen_, true))
        return;
    if (panels_.isOpen(MenuPanel::help) && !controls_[ControlId::keysCard].visible)
        showHelpPage(false);
}

void GameWindow::closePanel(MenuPanel panel)
{
    panels_.close(panel);
    panelsChanged();
}

void GameWindow::panelsChanged()
{
    for (PanelScreen* screen : {&helpScreen_, &recordScreen_, &linksScreen_}) {
        screens_.close(screen->id());
        if (panels_.isOpen(screen->panel()))
            screens_.push(*screen);
    }
}

void GameWindow::closeDialogToMenu()
{
    showControl(ControlId::gameOverDialog, false);
    controls_.setVisible(ControlId::menuScreen, true);
    screens_.reset(menuScreen_);
    // The twin lit before the round (START) still shows: the keys go on from it.
    keys_.adoptShownTwin();
}

// --- layers -----------------------------------------------------------------------------------

uint64_t GameWindow::layersRevision() const
{
    return controls_.revision() * 1000003u + hover_.revision() + nameBox_.revision() + pauseRevision_ +
           shared_.revision() + 1;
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
    overlay.paused = pause_.paused();
    overlay.demo = replayPurpose() == ReplayPurpose::demo;
    overlay.replay = replaying() && !overlay.demo;
    overlay.highlightedRow = highlightedRow();
    return layers_.over(controls_, overlay, layersRevision(), shared_.news(),
                        shared_.connected() ? &shared_.table() : nullptr);
}

ui::FrameSnapshot GameWindow::takeFrame()
{
    const uint32_t* playfield = surface_ && playfieldRevision_ ? surface_->pixels() : nullptr;
    return frames_.take(framePlan(), underLayer(), overLayer(), layersRevision(), playfield, playfieldRevision_);
}

} // namespace kobrlin
