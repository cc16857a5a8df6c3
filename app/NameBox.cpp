/*
 * Keys and typed text change the edit model first; syncControl then copies its text to the control
 * and raises the revision. Focus is the gate: without it, keys are refused and text is dropped.
 */
#include "app/NameBox.h"

#include "base/VirtualKeys.h"
#include "ui/PadNameEntry.h"

namespace kobrlin {

void NameBox::setFocus(bool focused)
{
    edit_.setFocused(focused);
    // Read back because a disabled model does not hold the focus; text input follows the real
    // result, and only when it changes.
    const bool now = edit_.focused();
    if (now != focused_) {
        focused_ = now;
        services_.setTextInput(now);
        ++revision_;
    }
}

void NameBox::setEnabled(bool enabled)
{
    controls_.setEnabled(ui::ControlId::nameBox, enabled);
    edit_.setEnabled(enabled);
}

bool NameBox::keyDown(int virtualKey)
{
    if (!focused_)
        return false;
    switch (virtualKey) {
    case vk::back: edit_.backspace(); break;
    case vk::del: edit_.del(); break;
    case vk::left: edit_.left(); break;
    case vk::right: edit_.right(); break;
    case vk::home: edit_.home(); break;
    case vk::end: edit_.end(); break;
    // Swallowed, so that a letter typed into the name is not also taken as a game key.
    default: return true;
    }
    syncControl();
    return true;
}

bool NameBox::padKey(int virtualKey)
{
    if (!focused_)
        return false;
    switch (virtualKey) {
    case vk::up: ui::padname::turnLetter(edit_, 1); break;
    case vk::down: ui::padname::turnLetter(edit_, -1); break;
    case vk::right: ui::padname::moveOn(edit_); break;
    case vk::left: ui::padname::moveBack(edit_); break;
    case vk::back: ui::padname::eraseLetter(edit_); break;
    // Unlike keyDown, a key not used here is handed back even while focused.
    default: return false;
    }
    syncControl();
    return true;
}

void NameBox::selectAll()
{
    edit_.selectAll();
    syncControl();
}

void NameBox::textInput(const std::string& utf8)
{
    if (!focused_)
        return;
    edit_.insertText(utf8);
    syncControl();
}

void NameBox::syncControl()
{
    controls_.setText(ui::ControlId::nameBox, edit_.text());
    ++revision_;
}

} // namespace kobrlin
