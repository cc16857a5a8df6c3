// The name box: typing in code points, the 15-character limit, and no character that could
// break the two-line high-score file or that its code page, Windows-1250, cannot hold.
#include "ui/EditBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace kobrlin::ui {
namespace {

// Independent of the box's own decoder: true for well-formed UTF-8 (no overlongs, no
// surrogates, nothing past U+10FFFF); counts code points and rejects control characters.
bool isCleanUtf8(const std::string& s, size_t& codePoints)
{
    // The loop header counts a character after it has been accepted, while i moves on by its byte
    // length. On a false return the count is only partial.
    codePoints = 0;
    for (size_t i = 0; i < s.size(); ++codePoints) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = b(i);
        uint32_t cp;
        size_t n;
        // The lead byte gives the length n and the upper bits of the code point. A continuation
        // byte in this place, or F8 and above, matches no branch and fails.
        if (c < 0x80)
            cp = c, n = 1;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, n = 2;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, n = 3;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, n = 4;
        else
            return false;
        // Comes before the loop that reads the continuation bytes, so a sequence cut off by the
        // end of the string is never read past it.
        if (i + n > s.size())
            return false;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        for (size_t k = 1; k < n; ++k) {
            if ((b(i + k) & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (b(i + k) & 0x3F);
        }
        // Smallest code point that needs n bytes, indexed by n. C0 AF decodes to 0x2F, which is
        // below 0x80 and therefore overlong.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // These are valid UTF-8 but still not allowed in a name. Whether Windows-1250 has the
        // character is not looked at here.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029)
            return false;
        i += n;
    }
    return true;
}

TEST(EditBox, StartsWithTheDefaultName)
{
    EditBox box;
    EXPECT_EQ(box.text(), "jmeno");
    EXPECT_EQ(box.length(), 5u);
    EXPECT_EQ(box.caret(), 5u);
    EXPECT_TRUE(box.enabled());
    EXPECT_FALSE(box.focused());
}

// One call of insertText on a box that starts with before. Both caret fields count characters, not
// bytes. The texts are std::string because one case types a NUL byte. The name becomes part of the
// test's name, so it must be unique and free of spaces.
struct InsertCase {
    const char* name;
    std::string before;
    size_t caret;
    std::string typed;
    std::string after;
    size_t caretAfter;
};

class EditBoxInsert : public testing::TestWithParam<InsertCase> {};

TEST_P(EditBoxInsert, InsertsOnlyCleanCharactersUpToTheLimit)
{
    const InsertCase& c = GetParam();
    EditBox box(c.before);
    box.setCaret(c.caret);
    const size_t inserted = box.insertText(c.typed);
    EXPECT_EQ(box.text(), c.after);
    EXPECT_EQ(box.caret(), c.caretAfter);
    // The return value counts the characters that really went in, measured against a second box
    // holding the starting text.
    EXPECT_EQ(inserted, box.length() - EditBox(c.before).length());
}

using namespace std::string_literals;
// The 15 characters exactly fill the box although they take 30 bytes; a limit counted in bytes
// would have stopped after 7 of them.
const std::string kFifteenCzech = "\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4"
                                  "\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D"; // "č" fifteen times, 30 bytes

// A hex escape swallows every hex digit after it, so literals are split wherever a letter such as
// a, b or c follows. In StopsInTheMiddle ten digits leave five places: abcde goes in at 5, fgh is
// refused and the caret ends at 10. In DroppedCharactersDoNotCount the three controls use no
// place, e takes the fifteenth and f is refused. CutOffThenAscii requires that a broken sequence
// does not take the next letter with it.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditBoxInsert,
    testing::Values(InsertCase{"AtTheEnd", "Eva", 3, "n", "Evan", 4}, InsertCase{"AtTheStart", "va", 0, "E", "Eva", 1},
                    InsertCase{"InTheMiddle", "Ea", 1, "v", "Eva", 2},
                    InsertCase{"AfterMultiByte", "\xC5\x98\xC3\xAD", 1, "x", "\xC5\x98x\xC3\xAD", 2},
                    InsertCase{"ThreeByteEuroKept", "a", 1, "\xE2\x82\xAC", "a\xE2\x82\xAC", 2},
                    InsertCase{"FourByteCharacterRefused", "a", 1, "\xF0\x9F\x8E\x85", "a", 1},
                    InsertCase{"OutsideWindows1250Refused", "", 0, "\xC3\xB1\xE4\xB8\xAD\xC3\xB8\xC5\x91", "\xC5\x91",
                               1}, // ñ 中 ø refused, ő kept
                    InsertCase{"LineBreaksDropped", "", 0, "Ad\r\nam\n\r", "Adam", 4},
                    InsertCase{"TabAndEscapeDropped", "", 0,
                               "a\tb\x1B"
                               "c",
                               "abc", 3},
                    InsertCase{"NulDropped", "", 0, "a\0b"s, "ab", 2},
                    InsertCase{"DelDropped", "", 0,
                               "a\x7F"
                               "b",
                               "ab", 2},
                    InsertCase{"C1NextLineDropped", "", 0,
                               "a\xC2\x85"
                               "b\xC2\x9F",
                               "ab", 2},
                    InsertCase{"LineAndParagraphSeparatorsDropped", "", 0,
                               "a\xE2\x80\xA8"
                               "b\xE2\x80\xA9",
                               "ab", 2},
                    InsertCase{"NoBreakSpaceKept", "", 0,
                               "a\xC2\xA0"
                               "b",
                               "a\xC2\xA0"
                               "b",
                               3},
                    InsertCase{"LoneContinuationDropped", "", 0,
                               "a\x80"
                               "b",
                               "ab", 2},
                    InsertCase{"CutOffSequenceDropped", "", 0, "a\xE2\x82", "a", 1},
                    InsertCase{"CutOffThenAscii", "", 0,
                               "\xE2\x82"
                               "a",
                               "a", 1},
                    InsertCase{"OverlongSlashDropped", "", 0,
                               "\xC0\xAF"
                               "a\xE0\x80\xAF",
                               "a", 1},
                    InsertCase{"SurrogateDropped", "", 0,
                               "\xED\xA0\x80"
                               "a",
                               "a", 1},
                    InsertCase{"BeyondUnicodeDropped", "", 0,
                               "\xF4\x90\x80\x80"
                               "a\xF8\x88\x80\x80\x80",
                               "a", 1},
                    InsertCase{"LastCodePointRefused", "", 0, "\xF4\x8F\xBF\xBF", "", 0},
                    InsertCase{"StopsAtFifteen", "0123456789", 10, "abcdefgh", "0123456789abcde", 15},
                    InsertCase{"StopsInTheMiddle", "0123456789", 5, "abcdefgh", "01234abcde56789", 10},
                    InsertCase{"FullBoxTakesNothing", "0123456789abcde", 3, "x", "0123456789abcde", 3},
                    InsertCase{"LimitCountsCharactersNotBytes", "", 0, kFifteenCzech + "\xC4\x8D", kFifteenCzech, 15},
                    InsertCase{"DroppedCharactersDoNotCount", "0123456789abcd", 14,
                               "\r\n\x01"
                               "e"
                               "f",
                               "0123456789abcde", 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditBox, DeletingRemovesWholeCharacters)
{
    EditBox box("a\xC5\x99"
                "b\xE2\x82\xAC"); // a ř b €
    // The caret stands between ř and b, so one backspace has to take both bytes of ř and move the
    // caret back by one.
    box.setCaret(2);
    box.backspace();
    EXPECT_EQ(box.text(), "ab\xE2\x82\xAC");
    EXPECT_EQ(box.caret(), 1u);
    box.right();
    box.del();
    EXPECT_EQ(box.text(), "ab");
    EXPECT_EQ(box.length(), 2u);
    box.del(); // at the end: nothing
    box.home();
    box.backspace(); // at the start: nothing
    EXPECT_EQ(box.text(), "ab");
    box.del();
    EXPECT_EQ(box.text(), "b");
    // The caret is in front of b: backspace finds nothing, the first delete removes b and the
    // second meets an empty box.
    box.backspace();
    box.del();
    box.del();
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.caret(), 0u);
}

TEST(EditBox, CaretMovesByCharactersAndStaysInside)
{
    EditBox box("\xC5\x98"
                "a\xE2\x82\xAC"); // Ř a €: 2 + 1 + 3 bytes
    const size_t byteOffsets[] = {0, 2, 3, 6};
    box.home();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(box.caret(), i);
        EXPECT_EQ(box.caretByteOffset(), byteOffsets[i]);
        box.right();
    }
    EXPECT_EQ(box.caret(), 3u) << "right stops at the end";
    // Four steps over three characters, so the last one pushes against the start.
    box.left(), box.left(), box.left(), box.left();
    EXPECT_EQ(box.caret(), 0u) << "left stops at the start";
    box.end();
    EXPECT_EQ(box.caretByteOffset(), 6u);
    box.setCaret(99);
    EXPECT_EQ(box.caret(), 3u);
}

TEST(EditBox, SetTextFiltersCutsAndPutsTheCaretAtTheEnd)
{
    EditBox box;
    // The line break takes up no places: of the 18 valid characters around it the first 15 stay,
    // which cuts Dlouha to Dlo.
    box.setText("Eva\r\nNovakova-Dlouha\xFF");
    EXPECT_EQ(box.text(), "EvaNovakova-Dlo");
    EXPECT_EQ(box.caret(), 15u);
    box.setText("");
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.caret(), 0u);
}

TEST(EditBox, DisabledBoxKeepsItsTextAndTakesNoFocus)
{
    EditBox box("Eva");
    box.setFocused(true);
    box.setEnabled(false);
    EXPECT_FALSE(box.focused());
    box.setFocused(true);
    EXPECT_FALSE(box.focused());

    EXPECT_EQ(box.insertText("x"), 0u);
    box.backspace();
    // Needed before the delete, which at the end of the text would do nothing even in an enabled
    // box; from the start it would have a letter to remove.
    box.home();
    box.del();
    EXPECT_EQ(box.text(), "Eva");
    EXPECT_EQ(box.caret(), 3u);

    box.setEnabled(true);
    box.setFocused(true);
    EXPECT_TRUE(box.focused());
    box.backspace();
    EXPECT_EQ(box.text(), "Ev");
}

// Random bytes and random keys never leave the box holding anything the file cannot take.
TEST(EditBox, RandomEditingKeepsTheInvariants)
{
    // The fixed seed repeats the same sequence on every run, so a reported step can be reached
    // again. Adding or moving a draw changes the steps after it.
    std::mt19937 random(2024);
    EditBox box;
    for (int step = 0; step < 20000; ++step) {
        switch (random() % 9) {
        case 0: {
            // Zero to five bytes, about a quarter of them controls below 0x20 and the rest 0x80 to
            // 0xFF, which mostly form broken sequences.
            std::string bytes(random() % 6, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random() % 4 == 0 ? random() % 0x20 : 0x80 + random() % 0x80);
            box.insertText(bytes);
            break;
        }
        case 1: box.insertText("\xC5\x99"); break;
        case 2: box.backspace(); break;
        case 3: box.del(); break;
        case 4: box.left(); break;
        case 5: box.right(); break;
        // Goes up to 19, past the longest text the box can hold, so clamping is exercised too.
        case 6: box.setCaret(random() % 20); break;
        case 7: box.selectAll(); break;
        default: box.insertText("ab\ncd"); break;
        }
        size_t codePoints = 0;
        ASSERT_TRUE(isCleanUtf8(box.text(), codePoints)) << "step " << step;
        ASSERT_EQ(codePoints, box.length());
        ASSERT_LE(box.length(), EditBox::kMaxLength);
        ASSERT_LE(box.caret(), box.length());
        ASSERT_LE(box.caretByteOffset(), box.text().size());
    }
}

// The dialog opens with the whole name selected: the first key decides what becomes of it.
TEST(EditBoxSelection, FirstKeyReplacesClearsOrKeepsTheSelectedText)
{
    struct Case {
        const char* name;
        std::function<void(EditBox&)> key;
        const char* text;
        size_t caret;
    };
    // A line break leaves nothing to insert once it is filtered, so it must not delete the
    // selected text either. The arrows and home keep the text, drop the selection and put the
    // caret at the end they point to.
    const std::vector<Case> cases{
        {"typing replaces", [](EditBox& b) { b.insertText("Ola"); }, "Ola", 3},
        {"untypable keeps", [](EditBox& b) { b.insertText("\n"); }, "jmeno", 5},
        {"backspace clears", [](EditBox& b) { b.backspace(); }, "", 0},
        {"delete clears", [](EditBox& b) { b.del(); }, "", 0},
        {"left keeps, caret first", [](EditBox& b) { b.left(); }, "jmeno", 0},
        {"right keeps, caret last", [](EditBox& b) { b.right(); }, "jmeno", 5},
        {"home keeps", [](EditBox& b) { b.home(); }, "jmeno", 0},
        {"long typing is cut", [](EditBox& b) { b.insertText("abcdefghijklmnopq"); }, "abcdefghijklmno", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBox box;
        box.setFocused(true);
        box.selectAll();
        ASSERT_TRUE(box.allSelected());
        c.key(box);
        EXPECT_EQ(box.text(), c.text);
        EXPECT_EQ(box.caret(), c.caret);
        // Only the key that inserts nothing leaves the selection on. The expectation hangs on the
        // case's name, so renaming that case means changing this string as well.
        EXPECT_EQ(box.allSelected(), std::string(c.name) == "untypable keeps");
        if (box.length() < EditBox::kMaxLength) { // after the first key, typing inserts at the caret
            box.insertText("x");
            // After "Ola" the x lands at 3, the smaller of 3 and 4 - 1. In the untypable case the
            // name is still selected, so x replaces it: the length becomes 1 and the smaller of 5
            // and 0 is 0.
            EXPECT_EQ(box.text().find('x'), std::min(c.caret, box.length() - 1));
        }
    }
}

TEST(EditBoxSelection, NothingSelectedInAnEmptyOrDisabledBoxOrAfterLosingFocus)
{
    EditBox empty("");
    // An empty text must not count as fully selected, although no character is left out.
    empty.selectAll();
    EXPECT_FALSE(empty.allSelected());
    EditBox disabled;
    disabled.setEnabled(false);
    disabled.selectAll();
    EXPECT_FALSE(disabled.allSelected());
    EditBox blurred;
    blurred.setFocused(true);
    blurred.selectAll();
    blurred.setFocused(false);
    EXPECT_FALSE(blurred.allSelected());
    // With the selection gone, typing appends at the caret instead of replacing the name. It also
    // works without focus; only a disabled box refuses it.
    blurred.insertText("!");
    EXPECT_EQ(blurred.text(), "jmeno!");
}

} // namespace
} // namespace kobrlin::ui
