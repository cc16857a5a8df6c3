#include "app/Form1.h"

#include "app/Settings.h"
#include "base/DataPaths.h"
#include "base/GameError.h"

#include <cstdio>

namespace kobrlin {

TForm1::TForm1(const Catalogue& catalogue, Services& services, ui::TextRasterizer& text, audio::AudioSystem* audio,
               uint32_t seed)
    : catalogue_(catalogue), services_(services), text_(text), audio_(audio), random_(seed), painter_(&catalogue, text)
{
    // The stored layout: the render tick, the catch zone and the clock run from creation on.
    timers_.enable(TimerId::control);
    timers_.enable(TimerId::Timer2);
}

TForm1::~TForm1() = default;

void TForm1::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const GameError& e) {
        services_.showError(errorBoxText(e.what()));
    } catch (const std::exception& e) {
        services_.showError(errorBoxText(e.what()));
    }
}

void TForm1::FormCreate()
{
    guarded([&] {
        services_.setCursor(readCursorFile(data::kCursorPath));
        // Opened for this process only: nothing is installed into the user's fonts.
        text_.loadThorazin(data::kFontPath);
        controls_.touch();
        initBeforeSeed(state_);
        initAfterSeed(state_);
        edit_.setText(controls_["Edit1"].text);
    });
}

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
        activatedOnce_ = true;
        guarded([&] { // FormActivate
            services_.musicRequested(true);
            if (audio_)
                audio_->startMusic();
        });
    }
}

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

void TForm1::setRenderTick(bool enabled)
{
    renderTickEnabled_ = enabled;
    services_.allowScreenSaver(!enabled);
}

void TForm1::setVisible(const char* control, bool shown)
{
    controls_.setVisible(control, shown);
    if (!shown && std::string_view(control) == "gameover")
        setEditFocus(false);
}

int32_t TForm1::drawGiftType()
{
    return std::uniform_int_distribution<int32_t>(0, kGiftTypeCount - 1)(random_);
}

void TForm1::openGameOverDialog()
{
    controls_.setText("Label3", render::decimal(state_.score));
    bestScoreRead_ = false;
    try {
        body_.loadFromFile(data::kHighScorePath);
        state_.bestScore = ui::toInteger(body_.line(0));
        bestScoreRead_ = true;
    } catch (const GameError& e) {
        // No record to compare with: the score is shown, nothing can be saved, the player
        // leaves with OK, and the round end goes on to stop the catch zone.
        controls_.setVisible("nosave", false);
        controls_.setEnabled("Edit1", false);
        edit_.setEnabled(false);
        services_.showError(errorBoxText(e.what()));
        return;
    }
    const bool newBest = state_.score >= state_.bestScore;
    controls_.setVisible("nosave", newBest);
    controls_.setEnabled("Edit1", newBest);
    edit_.setEnabled(newBest);
}

// --- FrameHost --------------------------------------------------------------------------------

void TForm1::setLabelText(const char* label, const std::string& text)
{
    controls_.setText(label, text);
}

void TForm1::presentFrame()
{
    if (surface_)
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
        case TimerId::hint: {
            timers_.disable(TimerId::hint);
            if (hintControl_ >= 0 && controls_.isShown(hintControl_)) {
                overlay_.hintText = controls_.at(hintControl_).hint;
                overlay_.hintX = pointerX_;
                overlay_.hintY = pointerY_ + 20;
                ++overlayRevision_;
            }
            break;
        }
        case TimerId::count: break;
        }
    });
}

void TForm1::advanceTo(Micros now)
{
    timers_.advance(now, [this](TimerId id) { fire(id); });
}

bool TForm1::deliverNextTick(Micros now)
{
    return timers_.advanceOne(now, [this](TimerId id) { fire(id); });
}

void TForm1::renderFrame()
{
    guarded([&] { render::DXTimer1Timer(state_, catalogue_, surface_.get(), *this); });
}

// --- input ------------------------------------------------------------------------------------

void TForm1::updateHint(int control)
{
    if (control == hintControl_)
        return;
    hintControl_ = control;
    timers_.disable(TimerId::hint);
    if (!overlay_.hintText.empty()) {
        overlay_.hintText.clear();
        ++overlayRevision_;
    }
    if (control >= 0 && !controls_.at(control).hint.empty())
        timers_.enable(TimerId::hint);
}

void TForm1::mouseMove(int x, int y)
{
    pointerX_ = x;
    pointerY_ = y;
    const int control = controls_.hitTest(x, y);
    if (control >= 0)
        guarded([&] { onMouseMove(control); });
    // A twin the move just showed now lies under the pointer, and its hint is the one to show.
    updateHint(controls_.hitTest(x, y));
}

void TForm1::onMouseMove(int control)
{
    const std::string& name = controls_.at(control).name;
    if (const ui::ButtonPair* pair = ui::pairWithNormal(name)) {
        playSound("over");
        controls_.setVisible(pair->twin, true);
        for (const char* other : pair->alsoHides)
            controls_.setVisible(other, false);
    } else if (const ui::ClearingControl* clearing = ui::clearingControl(name)) {
        for (const char* twin : clearing->hides)
            controls_.setVisible(twin, false);
    }
}

void TForm1::mouseDown(int x, int y)
{
    pointerX_ = x;
    pointerY_ = y;
    pressedControl_ = controls_.hitTest(x, y);
    updateHint(-1);
}

void TForm1::mouseUp(int x, int y)
{
    const int control = controls_.hitTest(x, y);
    const int pressed = pressedControl_;
    pressedControl_ = -1;
    if (control >= 0 && control == pressed)
        guarded([&] { onClick(control); });
}

void TForm1::onClick(int control)
{
    runAction(ui::clickAction(controls_.at(control).name));
}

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
    case Action::helpOk:
        playSound("click");
        controls_.setVisible("napoveda", false);
        break;
    case Action::highScoreOk:
        playSound("click");
        controls_.setVisible("hiskore", false);
        break;
    case Action::linksOk:
        playSound("click");
        controls_.setVisible("links", false);
        break;
    case Action::gameOverOk: Image8Click(); break;
    case Action::noSave: nosave2Click(); break;
    case Action::toMenu: menuClick(); break;
    case Action::slow: // Image25Click
        playSound("click");
        chooseSpeed(state_, Speed::slow);
        break;
    case Action::fast: // rychle2Click
        playSound("click");
        chooseSpeed(state_, Speed::fast);
        break;
    case Action::firstLink: openUrl(settings::kPublisherHomePage); break;
    case Action::secondLink: openUrl(settings::kSecondPage); break;
    case Action::musicOff: zvukonClick(); break;
    case Action::musicOn: zvukoffClick(); break;
    case Action::focusEdit: setEditFocus(true); break;
    }
}

void TForm1::setEditFocus(bool focused)
{
    edit_.setFocused(focused);
    const bool now = edit_.focused();
    if (now != editFocused_) {
        editFocused_ = now;
        services_.setTextInput(now);
        ++overlayRevision_;
    }
}

void TForm1::syncEditControl()
{
    controls_.setText("Edit1", edit_.text());
    ++overlayRevision_;
}

void TForm1::keyDown(int virtualKey)
{
    if (virtualKey == vk::f11) {
        services_.toggleFullscreen();
        return;
    }
    if (editFocused_) {
        // The name box holds the focus: the window does not see the key.
        switch (virtualKey) {
        case vk::back: edit_.backspace(); break;
        case vk::del: edit_.del(); break;
        case vk::left: edit_.left(); break;
        case vk::right: edit_.right(); break;
        case vk::home: edit_.home(); break;
        case vk::end: edit_.end(); break;
        default: return;
        }
        syncEditControl();
        return;
    }
    // M is the music switch's key, on the game screen where the switch can be clicked.
    if (virtualKey == vk::m && onGameScreen()) {
        toggleMusicSwitch();
        return;
    }
    guarded([&] { FormKeyDown(state_, virtualKey); });
}

void TForm1::textInput(const std::string& utf8)
{
    if (!editFocused_)
        return;
    edit_.insertText(utf8);
    syncEditControl();
}

void TForm1::toggleMusicSwitch()
{
    guarded([&] {
        if (controls_["zvukon"].visible)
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
    controls_.setVisible("hiskore", false);
    controls_.setVisible("links", false);
    controls_.setVisible("napoveda", !controls_["napoveda"].visible);
}

void TForm1::odkazy2Click()
{
    playSound("click");
    controls_.setVisible("napoveda", false);
    controls_.setVisible("hiskore", false);
    controls_.setVisible("links", !controls_["links"].visible);
}

void TForm1::score2Click()
{
    playSound("click");
    controls_.setVisible("hiskore", !controls_["hiskore"].visible);
    controls_.setVisible("napoveda", false);
    controls_.setVisible("links", false);
    body_.loadFromFile(data::kHighScorePath);
    controls_.setText("scoremenu", body_.line(0));
    controls_.setText("namemenu", body_.line(1));
}

void TForm1::exit2Click()
{
    playSound("click");
    services_.requestClose();
}

void TForm1::Image8Click()
{
    playSound("click");
    if (bestScoreRead_ && state_.score >= state_.bestScore) {
        body_.setLine(0, render::decimal(state_.score));
        body_.setLine(1, edit_.text());
        body_.saveToFile(data::kHighScorePath);
    }
    setVisible("gameover", false);
    controls_.setVisible("main", true);
}

void TForm1::nosave2Click()
{
    playSound("click");
    setVisible("gameover", false);
    controls_.setVisible("main", true);
}

void TForm1::menuClick()
{
    playSound("click");
    returnToMenu(state_, *this);
}

void TForm1::zvukonClick()
{
    playSound("click");
    controls_.setVisible("zvukon", false);
    controls_.setVisible("zvukoff", true);
    services_.musicRequested(false);
    if (audio_)
        audio_->stopMusic();
}

void TForm1::zvukoffClick()
{
    playSound("click");
    controls_.setVisible("zvukoff", false);
    controls_.setVisible("zvukon", true);
    services_.musicRequested(true);
    if (audio_)
        audio_->startMusic();
}

void TForm1::openUrl(const char* url)
{
    playSound("click");
    services_.openUrl(url);
}

// --- layers -----------------------------------------------------------------------------------

uint64_t TForm1::layersRevision() const
{
    return controls_.revision() * 1000003u + overlayRevision_;
}

const Image& TForm1::underLayer()
{
    if (underRevision_ != controls_.revision()) {
        painter_.paintUnder(controls_, under_);
        underRevision_ = controls_.revision();
    }
    return under_;
}

const Image& TForm1::overLayer()
{
    const uint64_t revision = layersRevision();
    if (overRevision_ != revision) {
        ui::Overlay overlay = overlay_;
        overlay.focusedEdit = editFocused_ ? controls_.find("Edit1") : -1;
        overlay.caretByte = edit_.caretByteOffset();
        if (hintControl_ >= 0 && !controls_.isShown(hintControl_))
            overlay.hintText.clear();
        painter_.paintOver(controls_, overlay, over_);
        overRevision_ = revision;
    }
    return over_;
}

} // namespace kobrlin
