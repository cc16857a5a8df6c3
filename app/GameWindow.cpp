#include "app/GameWindow.h"

#include "app/RoundScreens.h"
#include "app/Settings.h"
#include "base/DataPaths.h"
#include "base/GameError.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace kobrlin {

using ui::ControlId;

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
    for (const ControlChange& change : controlChangesFor(event))
        showControl(change.control, change.shown);
    switch (event) {
    case RoundEvent::started: screens_.reset(playScreen_); break;
    case RoundEvent::backToMenu: screens_.reset(menuScreen_); break;
    case RoundEvent::ended:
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
    if (!shown && control == ControlId::gameOverDialog)
        nameBox_.setFocus(false);
}

int32_t GameWindow::drawGiftType()
{
    return std::uniform_int_distribution<int32_t>(0, kGiftTypeCount - 1)(random_);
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
    timers_.advance(now, [this](TimerId id) { fire(id); });
    startDemoIfDue(now);
}

bool GameWindow::deliverNextTick(Micros now)
{
    return timers_.advanceOne(now, [this](TimerId id) { fire(id); }) || startDemoIfDue(now);
}

void GameWindow::renderFrame()
{
    guarded([&] { render::composeFrame(state_, catalogue_, surface_.get(), *this); });
}

// --- input ------------------------------------------------------------------------------------

void GameWindow::mouseMove(int x, int y)
{
    inputArrived();
    keys_.mouseTookOver();
    hover_.pointerAt(x, y);
    const int control = controls_.hitTest(x, y);
    if (control >= 0)
        guarded([&] { hover_.movedOver(control, [&] { playSound(SoundId::hover); }); });
    // A twin the move just showed now lies under the pointer, and its hint is the one to show.
    hover_.rest(controls_.hitTest(x, y));
}

void GameWindow::mouseDown(int x, int y)
{
    inputArrived();
    hover_.pointerAt(x, y);
    pressedControl_ = controls_.hitTest(x, y);
    hover_.rest(-1);
}

void GameWindow::mouseUp(int x, int y)
{
    inputArrived();
    const int control = controls_.hitTest(x, y);
    const int pressed = pressedControl_;
    pressedControl_ = -1;
    if (control >= 0 && control == pressed)
        guarded([&] { runAction(ui::clickAction(static_cast<ControlId>(control))); });
}

void GameWindow::runAction(ui::Action action)
{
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
    if (screens_.topId() == ScreenId::gameOver && nameBox_.padKey(virtualKey))
        return;
    keyDown(virtualKey);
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
    controls_.setVisible(ControlId::helpText, !keys);
    controls_.setVisible(ControlId::keysCard, keys);
    controls_.setVisible(ControlId::keysButton, !keys);
    controls_.setVisible(ControlId::backButton, keys);
    controls_.setVisible(ControlId::keysButtonLit, !keys && lit);
    controls_.setVisible(ControlId::backButtonLit, keys && lit);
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
}

// --- layers -----------------------------------------------------------------------------------

uint64_t GameWindow::layersRevision() const
{
    return controls_.revision() * 1000003u + hover_.revision() + nameBox_.revision() + pauseRevision_ + 1;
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
    overlay.highlightedRow = highlightedRow();
    return layers_.over(controls_, overlay, layersRevision());
}

ui::FrameSnapshot GameWindow::takeFrame()
{
    const uint32_t* playfield = surface_ && playfieldRevision_ ? surface_->pixels() : nullptr;
    return frames_.take(framePlan(), underLayer(), overLayer(), layersRevision(), playfield, playfieldRevision_);
}

} // namespace kobrlin
