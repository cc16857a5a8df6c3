#pragma once
// Naming a record with a game controller, on the name box's model: the D-pad's up and down
// turn the letter under the caret through an alphabet, right moves on to the next letter, left
// back, X takes the letter away. A text still selected as the dialog opened is replaced by the
// first letter turned. Window thread only.
//
// Invariant (besides the box's own): the caret never rests on a slot that cannot take a letter,
// so a full box keeps it on its last letter.
#include "ui/EditBox.h"

#include <string_view>

namespace kobrlin::ui::padname {

// What up turns through, in order; down goes the other way. Lower-case letters typed on a
// keyboard turn from their capital.
inline constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";

// step +1: up, -1: down. An empty slot at the end takes a new letter.
void turnLetter(EditBox& box, int step);
void moveOn(EditBox& box);
void moveBack(EditBox& box);
void eraseLetter(EditBox& box);

} // namespace kobrlin::ui::padname
