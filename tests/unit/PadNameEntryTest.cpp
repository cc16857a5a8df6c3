#include "ui/PadNameEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace kobrlin::ui {
namespace {

using namespace padname;

// The dialog as it opens for a record: the old name selected.
EditBox openedBox(std::string_view text = "jmeno")
{
    EditBox box(text);
    box.setFocused(true);
    box.selectAll();
    return box;
}

// Plays a string of pad presses: u/d up and down, r/l right and left, x erase.
void play(EditBox& box, std::string_view presses)
{
    for (char p : presses) {
        switch (p) {
        case 'u': turnLetter(box, 1); break;
        case 'd': turnLetter(box, -1); break;
        case 'r': moveOn(box); break;
        case 'l': moveBack(box); break;
        case 'x': eraseLetter(box); break;
        default: FAIL() << "unknown press " << p;
        }
    }
}

TEST(PadNameEntry, SpellsANameLetterByLetter)
{
    EditBox box = openedBox();
    play(box, "u"); // the selected name gives way to the first letter
    EXPECT_EQ(box.text(), "A");
    EXPECT_EQ(box.caret(), 0u);
    play(box, "uu"
              "r"
              "dd"
              "r"
              "uuuuuuuuuuuuu");
    EXPECT_EQ(box.text(), "C-M");
    EXPECT_EQ(box.caret(), 2u);
}

TEST(PadNameEntry, LettersWrapRoundTheAlphabetBothWays)
{
    EditBox box = openedBox();
    play(box, "d");
    EXPECT_EQ(box.text(), ".");
    play(box, "u");
    EXPECT_EQ(box.text(), "A");
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        play(box, "u");
    EXPECT_EQ(box.text(), "A");
}

TEST(PadNameEntry, TurnsTheLetterUnderTheCaretOfAKeptName)
{
    EditBox box = openedBox("jmeno");
    play(box, "l"
              "u"
              "r"
              "r"
              "d"
              "r"
              "r"
              "r"); // caret to the start, j up to K, e down to D
    EXPECT_EQ(box.text(), "KmDno");
    EXPECT_EQ(box.caret(), 5u); // the empty slot after the name
    play(box, "u");
    EXPECT_EQ(box.text(), "KmDnoA");
    EditBox accented("ř");
    accented.setFocused(true);
    accented.home();
    play(accented, "u");
    EXPECT_EQ(accented.text(), "A");
}

TEST(PadNameEntry, AFullBoxKeepsTheCaretOnItsLastLetter)
{
    EditBox box = openedBox("ABCDEFGHIJKLMNO");
    play(box, "r"); // from the selection: the last letter, not the slot past the end
    EXPECT_EQ(box.caret(), 14u);
    play(box, "r"
              "u");
    EXPECT_EQ(box.text(), "ABCDEFGHIJKLMNP");
    EXPECT_EQ(box.caret(), 14u);
}

TEST(PadNameEntry, EraseTakesTheLetterUnderTheCaretOrTheOneBeforeAnEmptySlot)
{
    EditBox box = openedBox("AB");
    play(box, "x");
    EXPECT_EQ(box.text(), "");
    box.setText("ABC");
    play(box, "x"); // caret past the end
    EXPECT_EQ(box.text(), "AB");
    play(box, "l"
              "x");
    EXPECT_EQ(box.text(), "A");
    EXPECT_EQ(box.caret(), 1u);
}

TEST(PadNameEntry, ADisabledBoxIsLeftAlone)
{
    EditBox box("jmeno");
    box.setEnabled(false);
    play(box, "ulrdx");
    EXPECT_EQ(box.text(), "jmeno");
}

} // namespace
} // namespace kobrlin::ui
