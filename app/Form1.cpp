/*
 * Turns window events, timer ticks and frame requests into changes of one round state and one
 * control tree, and gives the outcome back as two image layers and a frame snapshot. A mouse
 * release resolves to an action and its click handler; a key passes down a fixed order of takers.
 * Ticks reach the round functions through fire, and those call back into this object to play
 * sounds, switch timers and show controls. Exceptions from ticks, clicks and rendering end in
 * guarded, so the caller carries on. FormCreate and then windowShown have to run before a
 * playfield can be drawn.
 */
#include "app/Form1.h"

#include "app/RoundScreens.h"
#include "app/Settings.h"
#include "base/DataPaths.h"
#include "base/GameError.h"

namespace kobrlin {

using ui::ControlId;

// The catalogue, services and text references are kept, so those objects must outlive this one.
// audio_ alone may be null and is tested before each use.
TForm1::TForm1(const Catalogue& catalogue, Services& services, ui::TextRasterizer& text, audio::AudioSystem* audio,
               uint32_t seed)
    : catalogue_(catalogue), services_(services), text_(text), audio_(audio), random_(seed), layers_(&catalogue, text)
{
    // The stored layout: the render tick, the catch zone and the clock run from creation on.
    timers_.enable(TimerId::control);
    timers_.enable(TimerId::Timer2);
}

TForm1::~TForm1() = default;

// An exception ends only the handler that threw: its remaining steps are skipped, changes already
// made stay, and guarded returns normally. The handler runs before guarded returns, so lambdas may
// capture the caller's locals by reference.
void TForm1::guarded(const std::function<void()>& handler)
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

// The steps share one guarded call, so an exception in one skips those after it.
void TForm1::FormCreate()
{
    guarded([&] {
        services_.setCursor(readCursorFile(data::kCursorPath));
        // Opened for this process only: nothing is installed into the user's fonts.
        text_.loadThorazin(data::kFontPath);
        controls_.touch();
        initBeforeSeed(state_);
        initAfterSeed(state_);
        nameBox_.takeControlText();
    });
}

// Only the first call counts. After a failure surface_ stays null for good: presentFrame then does
// nothing and takeFrame hands out no playfield.
void TForm1::windowShown(const std::string& failure)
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

void TForm1::setActive(bool active)
{
    active_ = active;
    if (audio_)
        audio_->setWindowActive(active);
    if (active && !activatedOnce_) {
        // Set before the music starts, so a start that throws is not tried again at the next
        // activation.
        activatedOnce_ = true;
        guarded([&] { music_.start(); }); // FormActivate
    }
}

// Repeated calls are harmless: closed_ lets the audio teardown run once at most.
void TForm1::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    if (audio_)
        audio_->teardown();
}

// --- RoundHost --------------------------------------------------------------------------------

void TForm1::playSound(const char* name)
{
    const Sound& sound = catalogue_.findSound(name);
    services_.soundStarted(sound.name);
    // The index is the distance from the start of the catalogue's sound array, so findSound must
    // return a reference into that same array, not to a copy. The third sound gives index 2.
    if (audio_)
        audio_->playSound(static_cast<size_t>(&sound - catalogue_.sounds().data()));
}

void TForm1::enableTimer(TimerId id)
{
    timers_.enable(id);
}
void TForm1::disableTimer(TimerId id)
{
    timers_.disable(id);
}

// The screen saver is allowed exactly while the render tick is off; togglePause later sets the
// permission by itself, without touching this flag.
void TForm1::setRenderTick(bool enabled)
{
    renderTickEnabled_ = enabled;
    services_.allowScreenSaver(!enabled);
}

// The control changes go through showControl so that hiding the dialog also drops the name box's
// focus. The dialog is filled in after them, so its own choice for the nosave button has the last
// word.
void TForm1::report(RoundEvent event)
{
    for (const ControlChange& change : controlChangesFor(event))
        showControl(change.control, change.shown);
    if (event == RoundEvent::ended)
        openGameOverDialog();
}

// The number of lives left is the index of the icon to hide: with 2 left, kLifeIcons[2] goes and
// the icons before it are not touched. Counts outside the array are ignored, and no icon is
// brought back here.
void TForm1::livesChanged(int32_t lives)
{
    if (lives >= 0 && static_cast<size_t>(lives) < kLifeIcons.size())
        showControl(kLifeIcons[static_cast<size_t>(lives)], false);
}

void TForm1::showControl(ControlId control, bool shown)
{
    controls_.setVisible(control, shown);
    if (!shown && control == ControlId::gameover)
        nameBox_.setFocus(false);
}

// Both bounds are inclusive, hence the minus one: a count of 5 would give 0 to 4. The generator
// keeps its state between calls, so the seed fixes the whole sequence.
int32_t TForm1::drawGiftType()
{
    return std::uniform_int_distribution<int32_t>(0, kGiftTypeCount - 1)(random_);
}

void TForm1::openGameOverDialog()
{
    controls_.setText(kFinalScoreLabel, render::decimal(state_.score));
    try {
        // Kept in the round state because Image8Click compares against this value when the player
        // confirms.
        state_.bestScore = highScores_.readBest();
    } catch (const std::exception& e) {
        // No record to compare with (out of memory included): the score is shown, nothing can
        // be saved, the player leaves with OK, and the round end goes on to stop the catch zone.
        controls_.setVisible(ControlId::nosave, false);
        nameBox_.setEnabled(false);
        services_.showError(errorBoxText(e.what()));
        return;
    }
    // One result decides the nosave button, the name box and the dialog's keys, so the three
    // cannot disagree. Without a new best there is nothing to save and the box stays disabled.
    const bool newBest = HighScores::isNewBest(state_.score, state_.bestScore);
    controls_.setVisible(ControlId::nosave, newBest);
    nameBox_.setEnabled(newBest);
    keys_.dialogOpened(newBest);
}

// --- FrameHost --------------------------------------------------------------------------------

void TForm1::showScore(int32_t score)
{
    controls_.setText(kScoreLabel, render::decimal(score));
}

// The label shows the tick count as it is, with no conversion to another unit.
void TForm1::showTimeLeft(int32_t clockTicks)
{
    controls_.setText(kTimeLeftLabel, render::decimal(clockTicks));
}

void TForm1::presentFrame()
{
    if (!surface_)
        return;
    // A revision above zero is how takeFrame knows that the surface holds a presented frame.
    ++playfieldRevision_;
    services_.presentPlayfield(*surface_);
}

// --- time -------------------------------------------------------------------------------------

void TForm1::fire(TimerId id)
{
    guarded([&] {
        switch (id) {
        case TimerId::control: controlTimer(state_, *this); break;
        case TimerId::Timer2: Timer2Timer(state_, *this); break;
        case TimerId::fall: fallTimer(state_, *this); break;
        case TimerId::nahoda: nahodaTimer(state_, *this); break;
        case TimerId::Timer1: Timer1Timer(state_, *this); break;
        case TimerId::timers: timersTimer(state_, *this); break;
        case TimerId::timera: timeraTimer(state_, *this); break;
        case TimerId::hint: hover_.hintDue(); break;
        case TimerId::count: break;
        }
    });
}

// A tick's handler may call enableTimer or disableTimer on this same engine while advance is still
// going through the due ticks.
void TForm1::advanceTo(Micros now)
{
    timers_.advance(now, [this](TimerId id) { fire(id); });
}

bool TForm1::deliverNextTick(Micros now)
{
    return timers_.advanceOne(now, [this](TimerId id) { fire(id); });
}

// surface_ is null before windowShown and after a failed one, so the render function has to accept
// a null surface. The finished frame comes back through presentFrame.
void TForm1::renderFrame()
{
    guarded([&] { render::DXTimer1Timer(state_, catalogue_, surface_.get(), *this); });
}

// --- input ------------------------------------------------------------------------------------

void TForm1::mouseMove(int x, int y)
{
    keys_.mouseTookOver();
    hover_.pointerAt(x, y);
    const int control = controls_.hitTest(x, y);
    // The hover object gets the sound as a callback and decides itself when to play it. The guard
    // is needed because the sound's lookup by name may throw.
    if (control >= 0)
        guarded([&] { hover_.movedOver(control, [&] { playSound("over"); }); });
    // A twin the move just showed now lies under the pointer, and its hint is the one to show.
    hover_.rest(controls_.hitTest(x, y));
}

// A press only remembers its control; the action waits for the release. Resting on -1 means no
// control, so no hint is due while the button is down.
void TForm1::mouseDown(int x, int y)
{
    hover_.pointerAt(x, y);
    pressedControl_ = controls_.hitTest(x, y);
    hover_.rest(-1);
}

// A click needs press and release on the same control: pressed on 7 and released on 9, nothing
// happens. The remembered control is cleared before the action runs, so a stray second release
// finds -1, which matches no control.
void TForm1::mouseUp(int x, int y)
{
    const int control = controls_.hitTest(x, y);
    const int pressed = pressedControl_;
    pressedControl_ = -1;
    if (control >= 0 && control == pressed)
        guarded([&] { runAction(ui::clickAction(static_cast<ControlId>(control))); });
}

// There is no guard here, so callers must provide one, as mouseUp does.
void TForm1::runAction(ui::Action action)
{
    using ui::Action;
    switch (action) {
    case Action::none: break;
    case Action::start: start2Click(); break;
    case Action::help: help2Click(); break;
    case Action::highScore: score2Click(); break;
    case Action::links: odkazy2Click(); break;
    case Action::exit: exit2Click(); break;
    case Action::helpOk: helpok2Click(); break;
    case Action::highScoreOk: okscore2Click(); break;
    case Action::linksOk: linksok2Click(); break;
    case Action::gameOverOk: Image8Click(); break;
    case Action::noSave: nosave2Click(); break;
    case Action::toMenu: menuClick(); break;
    case Action::slow: Image25Click(); break;
    case Action::fast: rychle2Click(); break;
    case Action::firstLink: openUrl(settings::kPublisherHomePage); break;
    case Action::secondLink: openUrl(settings::kSecondPage); break;
    // Go by the action, not the handler's name: zvukonClick turns the music off and zvukoffClick
    // turns it on.
    case Action::musicOff: zvukonClick(); break;
    case Action::musicOn: zvukoffClick(); break;
    case Action::focusEdit: nameBox_.setFocus(true); break;
    }
}

// The order of the tests is the order of precedence. The window keys work everywhere, and a dialog
// in front takes all the others, so P and M do nothing there. Pause and music are tested before
// the paused check, since otherwise a paused round could not be resumed by key.
void TForm1::keyDown(int virtualKey)
{
    if (virtualKey == vk::f11) {
        services_.toggleFullscreen();
        return;
    }
    if (virtualKey == vk::f10) {
        services_.nextWindowScale();
        return;
    }
    if (keys_.dialogInFront()) {
        guarded([&] { keys_.dialogKey(virtualKey); });
        return;
    }
    // The dialog went under the menu (its in-game button): the name box has lost the keyboard.
    nameBox_.setFocus(false);
    if (virtualKey == vk::p || virtualKey == vk::pause) {
        togglePause();
        return;
    }
    // M is the music switch's key, on the game screen where the switch can be clicked.
    if (virtualKey == vk::m && onGameScreen()) {
        toggleMusicSwitch();
        return;
    }
    if (pause_.paused())
        return; // Santa stands still with the rest of the round
    // Stays false on the game screen, where the menu is not asked, and also when menuKey throws;
    // in both cases the key goes on to FormKeyDown.
    bool menus = false;
    if (!onGameScreen())
        guarded([&] { menus = keys_.menuKey(virtualKey); });
    if (!menus)
        guarded([&] { FormKeyDown(state_, virtualKey); });
}

// In the dialog the name box has first choice of a pad key. One it declines takes the same way as
// a keyboard key.
void TForm1::padKey(int virtualKey)
{
    if (keys_.dialogInFront() && nameBox_.padKey(virtualKey))
        return;
    keyDown(virtualKey);
}

// The revision rises only when the pause really changed, which makes the over layer stale so that
// its pause picture is painted or removed.
void TForm1::togglePause()
{
    if (pause_.paused())
        pause_.resume(timers_);
    else if (roundRunning())
        pause_.pause(timers_);
    else
        return; // outside a round, and in the game-over dialog, there is nothing to pause
    services_.allowScreenSaver(pause_.paused());
    ++pauseRevision_;
}

void TForm1::textInput(const std::string& utf8)
{
    nameBox_.textInput(utf8);
}

// Uses the click handlers, so the key also plays the click sound. keyDown calls this without a
// guard, so it brings its own.
void TForm1::toggleMusicSwitch()
{
    guarded([&] {
        if (music_.on())
            zvukonClick();
        else
            zvukoffClick();
    });
}

// --- click handlers ---------------------------------------------------------------------------

void TForm1::start2Click()
{
    playSound("click");
    startRound(state_, *this);
}

void TForm1::help2Click()
{
    playSound("click");
    panels_.toggle(MenuPanel::help);
}

void TForm1::odkazy2Click()
{
    playSound("click");
    panels_.toggle(MenuPanel::links);
}

// The record is read again at each click, so a best score saved since then appears. The texts must
// be set after read, which supplies them.
void TForm1::score2Click()
{
    playSound("click");
    panels_.toggle(MenuPanel::highScore);
    highScores_.read();
    controls_.setText(ControlId::scoremenu, highScores_.recordScore());
    controls_.setText(ControlId::namemenu, highScores_.recordName());
}

void TForm1::exit2Click()
{
    playSound("click");
    services_.requestClose();
}

void TForm1::helpok2Click()
{
    playSound("click");
    panels_.close(MenuPanel::help);
}

void TForm1::okscore2Click()
{
    playSound("click");
    panels_.close(MenuPanel::highScore);
}

void TForm1::linksok2Click()
{
    playSound("click");
    panels_.close(MenuPanel::links);
}

// Saving comes first: if it throws, the dialog stays open with the name still in it.
void TForm1::Image8Click()
{
    playSound("click");
    highScores_.saveIfNewBest(state_.score, state_.bestScore, nameBox_.text());
    showControl(ControlId::gameover, false);
    controls_.setVisible(ControlId::main, true);
}

void TForm1::nosave2Click()
{
    playSound("click");
    showControl(ControlId::gameover, false);
    controls_.setVisible(ControlId::main, true);
}

// The pause ends before returnToMenu, so the timers are no longer held when that function switches
// them.
void TForm1::menuClick()
{
    playSound("click");
    if (pause_.paused()) {
        // Leaving a paused round leaves it as leaving a running one does.
        pause_.resume(timers_);
        ++pauseRevision_;
    }
    returnToMenu(state_, *this);
}

// Only the round state is passed, so choosing a speed cannot itself switch a timer or a control.
void TForm1::Image25Click()
{
    playSound("click");
    chooseSpeed(state_, Speed::slow);
}

void TForm1::rychle2Click()
{
    playSound("click");
    chooseSpeed(state_, Speed::fast);
}

void TForm1::zvukonClick()
{
    playSound("click");
    music_.turnOff();
}

void TForm1::zvukoffClick()
{
    playSound("click");
    music_.turnOn();
}

void TForm1::openUrl(const char* url)
{
    playSound("click");
    services_.openUrl(url);
}

// --- layers -----------------------------------------------------------------------------------

uint64_t TForm1::layersRevision() const
{
    // Sums the counters of everything the layers show; as long as each only rises, any change
    // gives a larger value. Controls at 2 and the others adding up to 5 give 2000006 + 5 + 1 =
    // 2000012. The added one keeps the result above zero at the start.
    return controls_.revision() * 1000003u + hover_.revision() + nameBox_.revision() + pauseRevision_ + 1;
}

const Image& TForm1::underLayer()
{
    return layers_.under(controls_);
}

// The overlay is gathered afresh from the hover, name box and pause objects at each call. Whatever
// is added to it must also count in layersRevision, or its change would go unnoticed.
const Image& TForm1::overLayer()
{
    ui::Overlay overlay;
    overlay.hintText = hover_.hintText();
    overlay.hintX = hover_.hintX();
    overlay.hintY = hover_.hintY();
    overlay.focusedEdit = nameBox_.focused() ? ui::indexOf(ControlId::Edit1) : -1;
    overlay.caretByte = nameBox_.caretByte();
    overlay.editSelected = nameBox_.focused() && nameBox_.allSelected();
    overlay.paused = pause_.paused();
    return layers_.over(controls_, overlay, layersRevision());
}

ui::FrameSnapshot TForm1::takeFrame()
{
    // Null until the first presented frame: a new surface with revision 0 gives null, after one
    // presentFrame it gives the pixels. They still belong to surface_.
    const uint32_t* playfield = surface_ && playfieldRevision_ ? surface_->pixels() : nullptr;
    return frames_.take(framePlan(), underLayer(), overLayer(), layersRevision(), playfield, playfieldRevision_);
}

} // namespace kobrlin
