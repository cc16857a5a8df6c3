// Which language the player gets from what the system says, and the language table every
// place reads.
#include "i18n/Language.h"
#include "base/Embedded.h"
#include "i18n/MoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace kobrlin::i18n {
namespace {

// The languages the game does not have are Japanese and Korean here, far from the ones it may
// gain next.
struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    Language expected;
};

TEST(Language, FollowsTheLocaleVariablesInGettextOrder)
{
    const EnvironmentCase cases[] = {
        {{}, Language::cs},                                                          // nothing says a language
        {{{"LANG", "C"}}, Language::cs},                                             // the C locale
        {{{"LANG", "POSIX"}}, Language::cs},                                         //
        {{{"LANG", "C.UTF-8"}}, Language::cs},                                       //
        {{{"LANG", "cs_CZ.UTF-8"}}, Language::cs},                                   //
        {{{"LANG", "en_GB.UTF-8"}}, Language::en},                                   //
        {{{"LANG", "ja_JP.UTF-8"}}, Language::en},                                   // any other language
        {{{"LANG", "cs_CZ.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::en},   // LC_MESSAGES before LANG
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "cs_CZ.UTF-8"}}, Language::cs}, // LC_ALL before both
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, Language::cs},                  // LC_ALL=C says C
        {{{"LANG", ""}, {"LC_MESSAGES", ""}}, Language::cs},                         // set but empty: unset
        {{{"LANGUAGE", "en"}, {"LC_ALL", "cs_CZ.UTF-8"}}, Language::en},             // LANGUAGE first
        {{{"LANGUAGE", "ja:cs:en"}, {"LANG", "ja_JP.UTF-8"}}, Language::cs},         // the first we have
        {{{"LANGUAGE", "ko:ja"}, {"LANG", "cs_CZ.UTF-8"}}, Language::en},            // none we have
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
    EXPECT_EQ(languageFromList("ja-JP, cs;q=0.9"), Language::cs);
    EXPECT_EQ(languageFromList("ko"), Language::en);
    EXPECT_EQ(languageFromList(""), Language::cs);
}

TEST(Language, OptionTakesOnlyALanguageCode)
{
    EXPECT_EQ(parseLanguageCode("cs"), Language::cs);
    EXPECT_EQ(parseLanguageCode("en"), Language::en);
    EXPECT_EQ(parseLanguageCode("EN"), std::nullopt);
    EXPECT_EQ(parseLanguageCode("ja"), std::nullopt);
    EXPECT_EQ(parseLanguageCode(""), std::nullopt);
    EXPECT_EQ(languageCode(Language::en), "en");
    EXPECT_EQ(languageCode(Language::cs), "cs");
    EXPECT_EQ(languageCodes(), "cs|en|sk|pl|de");
    EXPECT_EQ(languageCodes(" or "), "cs or en or sk or pl or de");
}

TEST(Language, WindowsUiLanguageFindsItsRowElseEnglish)
{
    EXPECT_EQ(languageFromWindowsId(0x05), Language::cs); // LANG_CZECH
    EXPECT_EQ(languageFromWindowsId(0x09), Language::en); // LANG_ENGLISH
    EXPECT_EQ(languageFromWindowsId(0x11), Language::en); // LANG_JAPANESE
    EXPECT_EQ(languageFromWindowsId(0x00), Language::en); // LANG_NEUTRAL
}

// Slovak, Polish and German are chosen by the same rules as the first two: the first of the
// system's entries that the game speaks wins, whatever its region.
TEST(Language, ChoosesSlovakPolishAndGermanByTheSameRules)
{
    constexpr Language sk = languageWithCode("sk"), pl = languageWithCode("pl"), de = languageWithCode("de");
    EXPECT_EQ(languageFromList("sk_SK.UTF-8"), sk);
    EXPECT_EQ(languageFromList("pl_PL.ISO-8859-2"), pl);
    EXPECT_EQ(languageFromList("de_AT.UTF-8@euro"), de);
    EXPECT_EQ(languageFromList("ja:de_CH:cs"), de);             // a LANGUAGE list: the first we have
    EXPECT_EQ(languageFromList("sk-SK,cs;q=0.9,en;q=0.8"), sk); // a browser's list
    EXPECT_EQ(languageFromList("en-GB,pl"), Language::en);
    const std::map<std::string, std::string> env{{"LANGUAGE", "pl"}, {"LANG", "cs_CZ.UTF-8"}};
    EXPECT_EQ(languageFromEnvironment([&](const char* name) {
                  const auto it = env.find(name);
                  return it == env.end() ? nullptr : it->second.c_str();
              }),
              pl);
    EXPECT_EQ(languageFromWindowsId(0x1B), sk); // LANG_SLOVAK
    EXPECT_EQ(languageFromWindowsId(0x15), pl); // LANG_POLISH
    EXPECT_EQ(languageFromWindowsId(0x07), de); // LANG_GERMAN
    EXPECT_EQ(parseLanguageCode("de"), de);
}

std::set<std::string_view> twinNames(std::span<const PictureTwin> twins)
{
    std::set<std::string_view> names;
    for (const PictureTwin& twin : twins)
        names.insert(twin.name);
    return names;
}

// A language is its row, its catalogue and its pictures: each row names what the build embeds,
// and a twin for every lettered picture (the English ones are the list of those).
TEST(LanguageTable, EveryLanguageHasItsCatalogueAndATwinOfEveryLetteredPicture)
{
    std::set<std::string_view> codes;
    std::set<uint16_t> windowsIds;
    std::set<std::string_view> catalogues;
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        const LanguageRow& row = kLanguages[i];
        SCOPED_TRACE(row.code);
        EXPECT_TRUE(codes.insert(row.code).second);
        EXPECT_TRUE(windowsIds.insert(row.windowsLanguage).second);
        EXPECT_EQ(parseLanguageCode(row.code), Language(i));
        EXPECT_EQ(languageFromList(std::string(row.code) + "-XX"), Language(i));
        EXPECT_EQ(languageFromWindowsId(row.windowsLanguage), Language(i));
        if (Language(i) == Language::cs) {
            EXPECT_TRUE(row.catalogue.empty() && row.spriteTwins.empty() && row.pictureTwins.empty());
            continue;
        }
        catalogues.insert(row.catalogue);
        ASSERT_FALSE(embeddedAsset(row.catalogue).empty()) << row.catalogue;
        EXPECT_GT(MoFile(embeddedAsset(row.catalogue)).size(), 0u);
        EXPECT_EQ(twinNames(row.spriteTwins), twinNames(Language::en.row().spriteTwins));
        EXPECT_EQ(twinNames(row.pictureTwins), twinNames(Language::en.row().pictureTwins));
        for (const auto twins : {row.spriteTwins, row.pictureTwins})
            for (const PictureTwin& twin : twins)
                EXPECT_FALSE(embeddedAsset(twin.file).empty()) << twin.file;
    }
    // Every twin the generators wrote (assets/pictures/<code>/, assets/sprites/<code>/) is the one
    // its row shows: a row pointing at the Czech file where the language has its own would show
    // Czech words.
    for (const LanguageRow& row : kLanguages) {
        SCOPED_TRACE(row.code);
        std::set<std::string> listed, written;
        for (const auto twins : {row.spriteTwins, row.pictureTwins})
            for (const PictureTwin& twin : twins)
                listed.insert(std::string(twin.file));
        for (const char* folder : {"pictures", "sprites"}) {
            const std::filesystem::path dir =
                std::filesystem::path(KOBRLIN_SOURCE_DIR) / "assets" / folder / std::string(row.code);
            if (std::filesystem::is_directory(dir))
                for (const auto& file : std::filesystem::directory_iterator(dir))
                    written.insert(std::string(folder) + "/" + std::string(row.code) + "/" +
                                   file.path().filename().string());
        }
        for (const std::string& file : written)
            EXPECT_EQ(listed.count(file), 1u) << file << " is written but its row shows another";
    }
    // Every compiled po/<code>.po belongs to a row.
    for (const std::string_view path : embeddedAssetPaths())
        if (path.starts_with("messages/"))
            EXPECT_EQ(catalogues.count(path), 1u) << path;
}

} // namespace
} // namespace kobrlin::i18n
