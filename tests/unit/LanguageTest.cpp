// Which language the player gets from what the system says.
#include "i18n/Language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kobrlin::i18n {
namespace {

// A name absent from the map is an unset variable, while an empty value is one set to nothing; the
// lookup below answers nullptr for the first and "" for the second.
struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    Language expected;
};

TEST(Language, FollowsTheLocaleVariablesInGettextOrder)
{
    // Czech is the answer when no language is named, English when one is named that the game
    // lacks. With "de:cs:en" the German entry is passed over and cs comes before en, so the result
    // is Czech. "fr:de" ends in English and does not fall through to the Czech LANG.
    const EnvironmentCase cases[] = {
        {{}, Language::cs},                                                          // nothing says a language
        {{{"LANG", "C"}}, Language::cs},                                             // the C locale
        {{{"LANG", "POSIX"}}, Language::cs},                                         //
        {{{"LANG", "C.UTF-8"}}, Language::cs},                                       //
        {{{"LANG", "cs_CZ.UTF-8"}}, Language::cs},                                   //
        {{{"LANG", "en_GB.UTF-8"}}, Language::en},                                   //
        {{{"LANG", "de_DE.UTF-8"}}, Language::en},                                   // any other language
        {{{"LANG", "cs_CZ.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::en},   // LC_MESSAGES before LANG
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "cs_CZ.UTF-8"}}, Language::cs}, // LC_ALL before both
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, Language::cs},                  // LC_ALL=C says C
        {{{"LANG", ""}, {"LC_MESSAGES", ""}}, Language::cs},                         // set but empty: unset
        {{{"LANGUAGE", "en"}, {"LC_ALL", "cs_CZ.UTF-8"}}, Language::en},             // LANGUAGE first
        {{{"LANGUAGE", "de:cs:en"}, {"LANG", "de_DE.UTF-8"}}, Language::cs},         // the first we have
        {{{"LANGUAGE", "fr:de"}, {"LANG", "cs_CZ.UTF-8"}}, Language::en},            // none we have
        {{{"LANGUAGE", ":"}, {"LANG", "en_US.UTF-8"}}, Language::en},                // a list naming nothing
        {{{"LANGUAGE", "C"}, {"LANG", "cs_CZ.UTF-8"}}, Language::cs},                //
        {{{"LANG", "cs_CZ.ISO-8859-2@euro"}}, Language::cs},                         //
        {{{"LANG", "CS"}}, Language::cs},                                            //
    };
    for (const EnvironmentCase& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables)
            shown += name + "=" + value + " ";
        SCOPED_TRACE(shown);
        // The lookup reads the case's map instead of the process environment, so cases cannot
        // affect each other. The returned pointers stay valid because the map outlives the call.
        const Language chosen = languageFromEnvironment([&](const char* name) -> const char* {
            auto it = c.variables.find(name);
            return it == c.variables.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(chosen, c.expected);
    }
}

TEST(Language, ReadsBrowserAndWindowsStyleTags)
{
    EXPECT_EQ(languageFromList("cs-CZ"), Language::cs);
    EXPECT_EQ(languageFromList("en-US,cs;q=0.8"), Language::en);
    // Slovak is passed over and the next entry counts, despite its leading space and its q suffix.
    // A list holding only "pl" gives English, while an empty one gives Czech.
    EXPECT_EQ(languageFromList("sk-SK, cs;q=0.9"), Language::cs);
    EXPECT_EQ(languageFromList("pl"), Language::en);
    EXPECT_EQ(languageFromList(""), Language::cs);
}

TEST(Language, OptionTakesOnlyTheTwoCodes)
{
    EXPECT_EQ(parseLanguageCode("cs"), Language::cs);
    EXPECT_EQ(parseLanguageCode("en"), Language::en);
    // The match is exact, so capitals are refused here although LANG=CS is accepted above.
    EXPECT_EQ(parseLanguageCode("EN"), std::nullopt);
    EXPECT_EQ(parseLanguageCode("de"), std::nullopt);
    EXPECT_EQ(parseLanguageCode(""), std::nullopt);
    EXPECT_EQ(languageCode(Language::en), "en");
    EXPECT_EQ(languageCode(Language::cs), "cs");
}

} // namespace
} // namespace kobrlin::i18n
