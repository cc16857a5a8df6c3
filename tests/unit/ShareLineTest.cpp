// The share of a round the server took: a short text that gives no gift away, the link that
// watches the round, and where the link starts from.
#include "app/ShareLine.h"

#include "i18n/Messages.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

// Checks the pieces of a shared round's link and text: watchLink joins a base and a round id,
// shareText puts that link under the round's facts, shareBaseOf picks the base, and
// roundOfFragment reads the id back from a page's fragment. One well-formed id of 32 hex digits
// serves throughout. The interface language is global state that shareText reads, so the case that
// switches it has to switch it back.
constexpr const char* kId = "0123456789abcdef0123456789abcdef";

TEST(ShareLine, TheWatchLinkIsTheBaseWithTheRoundsFragment)
{
    struct Case {
        const char* base;
        const char* link;
    };
    // A bare host gains a slash, a query stays ahead of the fragment, and a fragment already there
    // is replaced, so #round=ffff doesn't end up in the link twice.
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/#round="},
        {"https://kobrlin.example/", "https://kobrlin.example/#round="},
        {"https://kobrlin.example/hra/index.html?seed=4", "https://kobrlin.example/hra/index.html?seed=4#round="},
        {"https://kobrlin.example/#round=ffff", "https://kobrlin.example/#round="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(watchLink(c.base, kId), std::string(c.link) + kId) << c.base;
}

TEST(ShareLine, TheTextTellsDayScoreLivesAndEachHousesKicksAsMarks)
{
    // The score is passed through, not summed from the kicks: those below add up to 150 - 20 +
    // 2500 = 2630, yet the text says 1760.
    SharedRoundFacts round{kId, "2027-01-03", 1760, 2, {}};
    for (int i = 0; i < 3; ++i)
        round.kicks.add(KickDirection::left, 50);
    round.kicks.add(KickDirection::left, -20);
    // 25 kicks overrun the row of marks: kMaxHouseMarks squares are drawn and the rest become
    // "+5", which puts the cap at 20. A house without kicks shows "-".
    for (int i = 0; i < 25; ++i)
        round.kicks.add(KickDirection::up, 100);
    const std::string text = shareText(round, "http://127.0.0.1:8080");
    const std::string green = "\U0001F7E9", red = "\U0001F7E5";
    std::string many;
    for (int i = 0; i < kMaxHouseMarks; ++i)
        many += green;
    EXPECT_EQ(text, "Kobrlin! 2027-01-03\n"
                    "skóre 1760 · životy 2\n"
                    "\U0001F475 " +
                        green + green + green + red +
                        "\n"
                        "\U0001F9D1 -\n"
                        "\U0001F491 " +
                        many + "+5\nhttp://127.0.0.1:8080/#round=" + kId);
}

TEST(ShareLine, TheTextSpeaksThePlayersLanguage)
{
    i18n::setLanguage(i18n::Language::en);
    const std::string text = shareText({kId, "2027-01-03", 300, 0, {}}, "https://kobrlin.example/");
    // Back to Czech before the check, since the expected text in the test above is Czech.
    i18n::setLanguage(i18n::Language::cs);
    EXPECT_NE(text.find("score 300 · lives 0\n"), std::string::npos) << text;
}

TEST(ShareLine, TheLinkBaseIsShareUrlElseTheScoreServersAddress)
{
    EXPECT_EQ(shareBaseOf("https://kobrlin.example/hra/", "http://127.0.0.1:8080"), "https://kobrlin.example/hra/");
    EXPECT_EQ(shareBaseOf("", "http://127.0.0.1:8080"), "http://127.0.0.1:8080");
    // A refused share address falls back to the score server's, just as an empty one does.
    for (const char* bad : {"javascript:alert(1)", "https://a b/", "https://a/\"x", "ftp://a/", "https://a/<x>"})
        EXPECT_EQ(shareBaseOf(bad, "http://127.0.0.1:8080"), "http://127.0.0.1:8080") << bad;
    EXPECT_EQ(shareBaseOf("", ""), "");
    EXPECT_EQ(shareBaseOf(std::string(300, 'h'), ""), "");
}

TEST(ShareLine, OnlyARoundsIdIsTakenFromThePagesFragment)
{
    EXPECT_EQ(roundOfFragment(std::string("#round=") + kId), kId);
    // The fragment has to match as a whole: a good id followed by "&x" is refused, and so is a
    // good id under another key.
    for (const std::string& bad : {std::string(""), std::string("#round="), std::string("#round=") + kId + "&x",
                                   std::string("#round=../../api"), std::string("#seed=") + kId})
        EXPECT_FALSE(roundOfFragment(bad)) << bad;
}

} // namespace
} // namespace kobrlin
