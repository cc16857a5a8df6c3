#pragma once
// The model of the name box `Edit1`: one line of UTF-8 text, a caret, focus and enabled
// flags. Drawing and key routing are the platform's; this holds what the box means.
// Window thread only.
//
// Invariants: the text is valid UTF-8 of at most maxLength() code points, each one that
// Windows-1250 can hold (so the name is as many bytes in the high-score file), and holds no
// control characters (C0, DEL, C1, U+2028, U+2029), so it can never break the two-line
// high-score file; the caret lies between 0 and the text's length in code points. The only
// selection is the whole text (what the dialog offers on opening): typing replaces it, Backspace
// and Delete clear it, a caret movement ends it.
#include "base/PlayerName.h"
#include "i18n/Messages.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kobrlin::ui {

// What the name box holds before the player types a name (in Czech; the window shows it
// through tr()).
// TRANSLATORS: the name box's first text, saved as the holder's name when left as it is.
inline constexpr std::string_view kDefaultName = N_("jmeno");

class EditBox {
public:
    static constexpr size_t kMaxLength = kMaxNameLength;

    explicit EditBox(std::string_view text = kDefaultName);

    const std::string& text() const { return text_; }
    // Replaces the text (filtered and cut like typed text); the caret goes to its end.
    void setText(std::string_view utf8);
    size_t length() const { return length_; }
    size_t maxLength() const { return kMaxLength; }

    // Caret in code points from the start of the text.
    size_t caret() const { return caret_; }
    // Byte offset of the caret in text(), for measuring the text before it when drawing.
    size_t caretByteOffset() const;
    // Clamped to the text's length and ends the selection; works while disabled too (it edits
    // nothing).
    void setCaret(size_t position);

    // The editing operations do nothing while the box is disabled.
    // Inserts at the caret, skipping invalid UTF-8, control characters and characters
    // outside Windows-1250, and stops at the length limit. Returns the number of characters
    // inserted.
    size_t insertText(std::string_view utf8);
    void backspace();
    void del();
    void left();
    void right();
    void home();
    void end();

    // Selects the whole text, caret at its end; nothing to select in an empty or disabled box.
    void selectAll();
    bool allSelected() const { return allSelected_; }

    bool focused() const { return focused_; }
    void setFocused(bool focused)
    {
        focused_ = focused && enabled_;
        allSelected_ = allSelected_ && focused_;
    }
    bool enabled() const { return enabled_; }
    // A disabled box keeps its text but cannot hold the focus.
    void setEnabled(bool enabled);

private:
    size_t byteOffsetOf(size_t position) const;
    // Clears the text if it is selected; true when it was.
    bool dropSelection();

    std::string text_;
    size_t length_ = 0;
    size_t caret_ = 0;
    bool focused_ = false;
    bool enabled_ = true;
    bool allSelected_ = false;
};

} // namespace kobrlin::ui
