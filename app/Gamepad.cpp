/*
 * Turns controller buttons into virtual keys and paces the repeat of a held one. press answers
 * with the key at once and fills the single repeat slot; repeatDue is then polled with the clock
 * until a release, a lost pad or releaseAll empties the slot.
 */
#include "app/Gamepad.h"

#include "base/VirtualKeys.h"

namespace kobrlin {

std::optional<int> padButtonKey(PadButton button)
{
    switch (button) {
    case PadButton::dpadLeft:
    case PadButton::leftShoulder: return vk::left;
    case PadButton::dpadRight:
    case PadButton::rightShoulder: return vk::right;
    case PadButton::dpadUp: return vk::up;
    case PadButton::dpadDown: return vk::down;
    case PadButton::a: return vk::enter;
    case PadButton::b: return vk::escape;
    case PadButton::x: return vk::back;
    case PadButton::start: return vk::pause;
    default: return std::nullopt;
    }
}

bool padButtonRepeats(PadButton button)
{
    switch (button) {
    case PadButton::dpadLeft:
    case PadButton::dpadRight:
    case PadButton::dpadUp:
    case PadButton::dpadDown:
    case PadButton::leftShoulder:
    case PadButton::rightShoulder: return true;
    default: return false;
    }
}

std::optional<int> GamepadKeys::press(int32_t pad, PadButton button, Micros now)
{
    const std::optional<int> key = padButtonKey(button);
    // A button without repeat leaves the slot alone, so a held D-pad goes on repeating while A is
    // pressed.
    if (!key || !padButtonRepeats(button))
        return key;
    repeating_ = Held{pad, button, *key};
    nextRepeat_ = now + kPadRepeatDelayUs;
    return key;
}

void GamepadKeys::release(int32_t pad, PadButton button)
{
    // Pad and button must both match: letting go of an older button must not stop the newer one's
    // repeat.
    if (repeating_ && repeating_->pad == pad && repeating_->button == button)
        repeating_.reset();
}

void GamepadKeys::removePad(int32_t pad)
{
    if (repeating_ && repeating_->pad == pad)
        repeating_.reset();
}

void GamepadKeys::releaseAll()
{
    repeating_.reset();
}

std::optional<int> GamepadKeys::repeatDue(Micros now)
{
    if (!repeating_ || now < nextRepeat_)
        return std::nullopt;
    // Counting from the due time, not from now, keeps late polls from slowing the pace: due at
    // 500000 and polled at 510000, the next is 533000. Polled at 600000, 533000 has passed, so the
    // next is 633000.
    nextRepeat_ += kPadRepeatPeriodUs;
    if (nextRepeat_ <= now)
        nextRepeat_ = now + kPadRepeatPeriodUs;
    return repeating_->key;
}

std::optional<Micros> GamepadKeys::nextRepeat() const
{
    if (!repeating_)
        return std::nullopt;
    return nextRepeat_;
}

} // namespace kobrlin
