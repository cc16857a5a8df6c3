// What the error box shows: the full-stop rule, and texts cut to a readable length.
#include "base/GameError.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

// message goes into errorBoxText() and shown is what must come out. The name becomes the test's
// suffix, so googletest needs it unique and free of spaces and punctuation.
struct BoxCase {
    const char* name;
    std::string message;
    std::string shown;
};

// googletest finds this by argument-dependent lookup when it prints a parameter. Only the name is
// written, so the case with a message of over a million digits does not flood the output.
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class ErrorBox : public testing::TestWithParam<BoxCase> {};

TEST_P(ErrorBox, ShowsTheMessageAsTheRulesSay)
{
    EXPECT_EQ(errorBoxText(GetParam().message), GetParam().shown);
}

const std::string kEllipsis = "\u2026";

// One character under the limit plus its full stop fits exactly; one character more and the
// ellipsis takes the last place. The quoted number keeps its quote and kMaxErrorBoxChars - 2
// digits, which with the ellipsis makes the limit again.
INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorBox,
    testing::Values(BoxCase{"LetterGetsAFullStop", "Cannot open file data/data.dat", "Cannot open file data/data.dat."},
                    BoxCase{"BracketGetsNone", "List index out of bounds (1)", "List index out of bounds (1)"},
                    BoxCase{"Empty", "", ""},
                    BoxCase{"LongestUncut", std::string(kMaxErrorBoxChars - 1, 'x'),
                            std::string(kMaxErrorBoxChars - 1, 'x') + "."},
                    BoxCase{"FullStopMakesItTooLong", std::string(kMaxErrorBoxChars, 'x'),
                            std::string(kMaxErrorBoxChars - 1, 'x') + kEllipsis},
                    BoxCase{"HundredMegabyteLine", "'" + std::string(1u << 20, '9') + "' is not a valid integer value",
                            "'" + std::string(kMaxErrorBoxChars - 2, '9') + kEllipsis},
                    // Two-byte characters: 299 of them kept whole, none cut in two.
                    BoxCase{"CutsBetweenCharacters", std::string(2 * kMaxErrorBoxChars, 'a') + "\u010D",
                            std::string(kMaxErrorBoxChars - 1, 'a') + kEllipsis},
                    BoxCase{"CountsCharactersNotBytes",
                            [] {
                                // std::string(count, char) repeats a single byte, so a two-byte
                                // character has to be appended in a loop.
                                std::string s;
                                for (size_t i = 0; i < kMaxErrorBoxChars - 1; ++i)
                                    s += "\u010D";
                                return s;
                            }(),
                            [] {
                                std::string s;
                                for (size_t i = 0; i < kMaxErrorBoxChars - 1; ++i)
                                    s += "\u010D";
                                return s + ".";
                            }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CutText, StrayBytesCountAsOneCharacterEach)
{
    // Continuation bytes without a lead byte count singly: four are over the limit of three, so
    // two stay before the ellipsis. In the next check the lone lead byte is the third character,
    // so the text fits uncut.
    EXPECT_EQ(cutText("\x80\x80\x80\x80", 3), "\x80\x80" + kEllipsis);
    EXPECT_EQ(cutText("ab\xC4", 3), "ab\xC4");
}

} // namespace
} // namespace kobrlin
