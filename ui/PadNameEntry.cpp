/*
 * Edits a name one letter at a time through the calls of an EditBox, with no state besides the
 * box. turnLetter changes the letter at the caret and leaves the caret there, so repeated turns
 * run through the alphabet in place; moveOn and moveBack choose the slot.
 */
#include "ui/PadNameEntry.h"

#include <string>

namespace kobrlin::ui::padname {

namespace {

// The letter at the caret as one byte of the alphabet's, or npos for anything else.
size_t alphabetIndex(const EditBox& box)
{
    const size_t at = box.caretByteOffset();
    if (box.caret() >= box.length())
        return std::string_view::npos;
    // The caret counts characters and the text is bytes, hence the offset. At the end there is no
    // byte to read, so that case has left already.
    char c = box.text()[at];
    if (static_cast<unsigned char>(c) >= 0x80)
        return std::string_view::npos;
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return kAlphabet.find(c);
}

} // namespace

void turnLetter(EditBox& box, int step)
{
    if (!box.enabled() || step == 0)
        return;
    const auto n = static_cast<long>(kAlphabet.size());
    if (box.allSelected())
        box.backspace(); // clears the selected text
    const size_t caret = box.caret();
    const size_t index = alphabetIndex(box);
    // With no known letter at the caret, up starts at "A" and down at the last character, ".".
    long next = step > 0 ? 0 : n - 1;
    if (index != std::string_view::npos)
        next = ((static_cast<long>(index) + step) % n + n) % n;
    if (caret < box.length()) {
        // Deleting first makes room for the new letter in a full box.
        box.del();
    } else if (box.length() >= box.maxLength()) {
        return;
    }
    box.insertText(std::string(1, kAlphabet[static_cast<size_t>(next)]));
    box.setCaret(caret);
}

void moveOn(EditBox& box)
{
    if (!box.enabled())
        return;
    if (box.allSelected()) {
        box.right();
        if (box.length() >= box.maxLength())
            box.setCaret(box.length() - 1);
        return;
    }
    const size_t caret = box.caret();
    // With 10 letters of at most 10, the caret stops at 9, on the last letter.
    if (caret < box.length() && (caret + 1 < box.length() || box.length() < box.maxLength()))
        box.right();
}

void moveBack(EditBox& box)
{
    box.left();
}

void eraseLetter(EditBox& box)
{
    if (!box.enabled())
        return;
    // At the end no letter is under the caret, so the one before it goes.
    if (box.allSelected() || box.caret() < box.length())
        box.del();
    else
        box.backspace();
}

} // namespace kobrlin::ui::padname
