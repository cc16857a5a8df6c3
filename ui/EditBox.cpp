/*
 * Keeps the text as UTF-8 bytes but counts its length and caret in code points, so byteOffsetOf
 * turns a position into a byte offset before text is inserted, erased or measured. New text from
 * setText and insertText passes through one filter, which also reports how many characters it
 * took. The editing calls settle the selection first, then change the text and keep length_ and
 * caret_ in step with it.
 */
#include "ui/EditBox.h"

#include "base/PlayerName.h"
#include "base/Utf8.h"

#include <cstdint>

namespace kobrlin::ui {

namespace {

// The acceptable characters of `utf8`, at most `room` of them, re-encoded.
std::string filtered(std::string_view utf8, size_t room, size_t& taken)
{
    return nameCharacters(utf8, room, taken);
}

bool isContinuation(char c)
{
    // Continuation bytes have the form 10xxxxxx: of the two bytes of "é", 0xC3 masks to 0xC0 and
    // 0xA9 to 0x80.
    return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

} // namespace

EditBox::EditBox(std::string_view text)
{
    setText(text);
}

void EditBox::setText(std::string_view utf8)
{
    text_ = filtered(utf8, kMaxLength, length_);
    caret_ = length_;
    allSelected_ = false;
}

void EditBox::selectAll()
{
    allSelected_ = enabled_ && length_ > 0;
    caret_ = length_;
}

bool EditBox::dropSelection()
{
    // The result tells backspace and del that clearing the selection was their whole effect, so
    // they erase nothing more.
    if (!allSelected_)
        return false;
    allSelected_ = false;
    text_.clear();
    length_ = 0;
    caret_ = 0;
    return true;
}

size_t EditBox::byteOffsetOf(size_t position) const
{
    // The text is valid UTF-8, so counting lead bytes counts code points.
    size_t offset = 0;
    // In "aéb" position 2 is byte 3, since "é" fills bytes 1 and 2. The position after the last
    // character falls through to the text's size.
    for (size_t seen = 0; offset < text_.size(); ++offset) {
        if (isContinuation(text_[offset]))
            continue;
        if (seen == position)
            return offset;
        ++seen;
    }
    return text_.size();
}

size_t EditBox::caretByteOffset() const
{
    return byteOffsetOf(caret_);
}

void EditBox::setCaret(size_t position)
{
    allSelected_ = false;
    caret_ = position < length_ ? position : length_;
}

size_t EditBox::insertText(std::string_view utf8)
{
    if (!enabled_)
        return 0;
    size_t taken = 0;
    // Typing over the selection replaces it; nothing typable leaves it as it was.
    std::string piece = filtered(utf8, kMaxLength - (allSelected_ ? 0 : length_), taken);
    if (taken == 0)
        return 0;
    // Must precede the insertion: it empties the text and puts the caret at 0, where the piece
    // then goes.
    dropSelection();
    text_.insert(byteOffsetOf(caret_), piece);
    length_ += taken;
    caret_ += taken;
    return taken;
}

void EditBox::backspace()
{
    if (!enabled_ || dropSelection() || caret_ == 0)
        return;
    // Erasing between two character offsets removes a multi-byte character whole.
    size_t from = byteOffsetOf(caret_ - 1);
    text_.erase(from, byteOffsetOf(caret_) - from);
    --caret_;
    --length_;
}

void EditBox::del()
{
    if (!enabled_ || dropSelection() || caret_ == length_)
        return;
    size_t from = byteOffsetOf(caret_);
    text_.erase(from, byteOffsetOf(caret_ + 1) - from);
    --length_;
}

void EditBox::left()
{
    // Left collapses the selection to the start; Right leaves the caret at the end, where
    // selectAll put it.
    if (enabled_ && allSelected_) {
        allSelected_ = false;
        caret_ = 0;
    } else if (enabled_ && caret_ > 0)
        --caret_;
}

void EditBox::right()
{
    if (enabled_ && allSelected_)
        allSelected_ = false;
    else if (enabled_ && caret_ < length_)
        ++caret_;
}

void EditBox::home()
{
    if (enabled_) {
        caret_ = 0;
        allSelected_ = false;
    }
}

void EditBox::end()
{
    if (enabled_) {
        caret_ = length_;
        allSelected_ = false;
    }
}

void EditBox::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled_) {
        // Enabling the box again restores neither focus nor selection.
        focused_ = false;
        allSelected_ = false;
    }
}

} // namespace kobrlin::ui
