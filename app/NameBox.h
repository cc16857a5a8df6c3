#pragma once
// The name box Edit1 of the game-over dialog as the window runs it: the text model, the
// keyboard focus (text input is on exactly while the box holds it) and the keys it takes.
// While it holds the focus every key but F11 goes to the box and none to the game.
// Window thread only.
//
// Invariant: the control's text is the model's text after every change.
#include "app/Ports.h"
#include "ui/Controls.h"
#include "ui/EditBox.h"

#include <cstdint>
#include <string>

namespace kobrlin {

class NameBox {
public:
    NameBox(ui::ControlTree& controls, Services& services) : controls_(controls), services_(services) {}

    // create: the model takes the text the layout gives the control.
    void takeControlText() { edit_.setText(controls_[ui::ControlId::nameBox].text); }
    // The name a round that is not a record is kept under, shown in the greyed box.
    void show(const std::string& name)
    {
        edit_.setText(name);
        syncControl();
    }
    void setFocus(bool focused);
    bool focused() const { return focused_; }
    // A disabled box keeps its text and cannot be clicked into or hold the focus.
    void setEnabled(bool enabled);

    // A key while the box holds the focus; false when it does not (the key is the game's).
    bool keyDown(int virtualKey);
    // A controller's key while the box holds the focus (the D-pad turns and moves through
    // letters, X takes one away); false for the keys it leaves to the dialog.
    bool padKey(int virtualKey);
    // The dialog opens for a record: the old name is selected, so typing replaces it.
    void selectAll();
    bool allSelected() const { return edit_.allSelected(); }
    void textInput(const std::string& utf8);

    const std::string& text() const { return edit_.text(); }
    size_t caretByte() const { return edit_.caretByteOffset(); }
    // Bumped whenever the focus, the text or the caret changed.
    uint64_t revision() const { return revision_; }

private:
    void syncControl();

    ui::ControlTree& controls_;
    Services& services_;
    ui::EditBox edit_;
    bool focused_ = false;
    uint64_t revision_ = 0;
};

} // namespace kobrlin
