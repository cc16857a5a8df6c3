#pragma once
// The player's language, a row of the language table (i18n/LanguageTable.h), and how it is found
// from what the system says. Pure functions, any thread.
#include "i18n/LanguageTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin::i18n {

class Language {
public:
    constexpr explicit Language(size_t row) : row_(static_cast<uint8_t>(row)) {}
    // The two the rules name: the game's own (the default) and the one for everybody else.
    static const Language cs;
    static const Language en;

    constexpr const LanguageRow& row() const { return kLanguages[row_]; }
    friend constexpr bool operator==(Language, Language) = default;

private:
    uint8_t row_;
};

// The row with `code`; a code without a row does not compile.
consteval Language languageWithCode(std::string_view code)
{
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].code == code)
            return Language(i);
    throw "no such language in kLanguages";
}

inline constexpr Language Language::cs = languageWithCode(kGameLanguage);
inline constexpr Language Language::en = languageWithCode(kOthersLanguage);

std::string_view languageCode(Language language);

// Every code of the table, as a usage line lists them: "cs|en|sk|pl|de".
std::string languageCodes(std::string_view separator = "|");

// A code of the table, as `--lang` takes it; nothing for anything else.
std::optional<Language> parseLanguageCode(std::string_view code);

// A list of locale names or language tags, most preferred first, separated by ':' or ','
// ("cs_CZ.UTF-8", "en-GB:cs", "de:en"): the first entry in a language of the table decides; a
// list that names only others means English; "C", "POSIX" or nothing at all means Czech.
Language languageFromList(std::string_view list);

// The POSIX way: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not
// empty decides, read through `variable` (nullptr for an unset one).
Language languageFromEnvironment(const std::function<const char*(const char*)>& variable);

// The language a run starts in: `--lang` for that run, else the one the player chose in the game
// (settings.ini's language=), else the system's.
constexpr Language startLanguage(std::optional<Language> asked, std::optional<Language> chosen, Language system)
{
    return asked ? *asked : chosen ? *chosen : system;
}

// The row after (or, with `by` -1, before) `language`, round the table.
constexpr Language nextLanguage(Language language, int by = 1)
{
    const int count = static_cast<int>(kLanguages.size());
    for (int i = 0; i < count; ++i)
        if (Language(static_cast<size_t>(i)) == language)
            return Language(static_cast<size_t>(((i + by) % count + count) % count));
    return language;
}

// Windows' primary language id of the user's UI language: its row, English for any other.
Language languageFromWindowsId(uint16_t primaryLanguage);

} // namespace kobrlin::i18n
