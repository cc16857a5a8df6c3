#include "app/GameLoop.h"

#include "base/VirtualKeys.h"

#include <algorithm>

namespace kobrlin {

namespace {

constexpr Micros kIdleWaitUs = 100000;

// Switches and the pause must not flicker while their key is held.
bool ignoresRepeat(int key)
{
    return key == vk::f10 || key == vk::f11 || key == vk::m || key == vk::p || key == vk::pause;
}

} // namespace

GameLoop::GameLoop(Host& host, const Catalogue& catalogue, ui::TextRasterizer& text, audio::AudioSystem* audio,
                   uint32_t seed)
    : host_(host),
      gameWindow_(std::make_unique<GameWindow>(catalogue, static_cast<Services&>(*this), text, audio, seed)),
      frame_(static_cast<size_t>(ui::kClientWidth) * ui::kClientHeight, 0xff000000u)
{
}

GameLoop::~GameLoop() = default;

void GameLoop::create(bool musicOn, const std::string& lastName)
{
    gameWindow_->create();
    gameWindow_->setMusicSwitch(musicOn);
    gameWindow_->setLastName(lastName);
    gameWindow_->setDemoEnabled(true);
}

void GameLoop::windowShown(const std::string& failure, bool active, Micros framePeriodUs)
{
    if (framePeriodUs > 0)
        framePeriodUs_ = framePeriodUs;
    gameWindow_->windowShown(failure);
    if (active)
        gameWindow_->setActive(true);
    show();
}

void GameLoop::stop()
{
    gameWindow_->close();
}

void GameLoop::showError(const std::string& text)
{
    host_.showError(text);
    redrawWhole_ = true;
}

void GameLoop::toggleFullscreen()
{
    host_.toggleFullscreen();
    redrawWhole_ = true;
}

void GameLoop::nextWindowScale()
{
    host_.nextWindowScale();
    redrawWhole_ = true;
}

void GameLoop::handle(const HostEvent& e)
{
    using Kind = HostEvent::Kind;
    switch (e.kind) {
    case Kind::quit: closeRequested_ = true; break;
    case Kind::focusGained: gameWindow_->setActive(true); break;
    case Kind::focusLost:
        gameWindow_->setActive(false);
        // No release reaches a window without the focus: nothing may go on repeating.
        pads_.releaseAll();
        break;
    case Kind::redraw: redrawWhole_ = true; break;
    case Kind::mouseMove: gameWindow_->mouseMove(e.x, e.y); break;
    case Kind::mouseDown: gameWindow_->mouseDown(e.x, e.y); break;
    case Kind::mouseUp: gameWindow_->mouseUp(e.x, e.y); break;
    case Kind::key:
        if (e.key >= 0 && !(e.repeat && ignoresRepeat(e.key)))
            gameWindow_->keyDown(e.key);
        break;
    case Kind::text: gameWindow_->textInput(e.text); break;
    case Kind::padDown:
        if (auto key = pads_.press(e.pad, e.button, host_.now()))
            gameWindow_->padKey(*key);
        break;
    case Kind::padUp: pads_.release(e.pad, e.button); break;
    case Kind::padGone: pads_.removePad(e.pad); break;
    }
}

Micros GameLoop::waitTime(Micros now) const
{
    // A frame is due once per display refresh while the render tick runs (headless drivers do
    // not wait for the vertical blank, so the pace is kept here).
    Micros waitUs = kIdleWaitUs;
    if (gameWindow_->renderTickRunning()) {
        // Timer ticks due meanwhile are delivered with the next frame, late but in order.
        waitUs = lastFrame_ < 0 ? 0 : std::clamp<Micros>(lastFrame_ + framePeriodUs_ - now, 0, waitUs);
    } else if (auto due = gameWindow_->nextTimerDue()) {
        waitUs = std::clamp<Micros>(*due - now, 0, waitUs);
    }
    // A held pad button repeats on its own clock: wake for it.
    if (auto due = pads_.nextRepeat())
        waitUs = std::clamp<Micros>(*due - now, 0, waitUs);
    return waitUs;
}

bool GameLoop::step(bool wait)
{
    if (host_.errorBoxOpen()) {
        // The box is modal: the game waits (its clock drops what a long wait misses), the music
        // plays on, and what the player does meanwhile is the box's, not the game's.
        host_.dropInput();
        host_.serviceAudio();
        redrawWhole_ = true;
        return true;
    }
    HostEvent event;
    const Micros waitUs = wait && !redrawWhole_ ? waitTime(host_.now()) : 0;
    bool got = host_.nextEvent(event, waitUs);
    const bool hadEvents = got;
    gameWindow_->setInputClock(host_.now());
    while (got) {
        handle(event);
        got = host_.nextEvent(event, 0);
    }
    if (closeRequested_)
        return false;
    if (auto key = pads_.repeatDue(host_.now()))
        gameWindow_->padKey(*key);
    gameWindow_->advanceTo(host_.now());
    if (closeRequested_ || gameWindow_->closed())
        return false;
    const Micros now = host_.now();
    // The browser calls once per display frame: each call is a frame's turn.
    if (gameWindow_->renderTickRunning() && (!wait || lastFrame_ < 0 || now - lastFrame_ >= framePeriodUs_)) {
        // Keep to the refresh grid without drifting behind it.
        lastFrame_ = (lastFrame_ < 0 || now - lastFrame_ > 2 * framePeriodUs_) ? now : lastFrame_ + framePeriodUs_;
        gameWindow_->renderFrame();
    }
    show();
    host_.serviceAudio();
    if (hadEvents)
        host_.keepFiles();
    return true;
}

void GameLoop::show()
{
    ui::FrameSnapshot frame = gameWindow_->takeFrame();
    if (redrawWhole_)
        frame.dirty.assign(1, ui::kWindowRect);
    redrawWhole_ = false;
    if (frame.dirty.empty())
        return;
    const ui::PixelOrder order = host_.pixelOrder();
    for (const ui::ScreenRect& rect : frame.dirty)
        ui::composeFrame(frame, rect, order, frame_.data());
    if (frame.playfield)
        shownPlayfield_ = frame.playfield;
    host_.present(frame_.data(), frame.dirty);
}

} // namespace kobrlin
