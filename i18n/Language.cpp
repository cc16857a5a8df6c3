#include "i18n/Language.h"

#include <string>

namespace kobrlin::i18n {

namespace {

// "cs_CZ.UTF-8@euro", "cs-CZ", "CS" -> Czech; "C", "C.UTF-8", "POSIX" -> nothing said; another
// language -> its row, or others.
enum class Says { nothing, language, other };

struct Entry {
    Says says;
    std::optional<Language> language;
};

// Whether the space-separated `names` holds `name`.
bool listed(std::string_view names, std::string_view name)
{
    while (!names.empty()) {
        const size_t cut = names.find(' ');
        if (names.substr(0, cut) == name)
            return true;
        names = cut == std::string_view::npos ? std::string_view{} : names.substr(cut + 1);
    }
    return false;
}

Entry entryLanguage(std::string_view entry)
{
    const size_t end = entry.find_first_of("_-.@");
    std::string code(entry.substr(0, end));
    for (char& c : code)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (code.empty() || code == "c" || code == "posix")
        return {Says::nothing, std::nullopt};
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (listed(kLanguages[i].localeNames, code))
            return {Says::language, Language(i)};
    return {Says::other, std::nullopt};
}

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// Nothing when the list names no language at all.
std::optional<Language> listLanguage(std::string_view list)
{
    bool namesOther = false;
    while (!list.empty()) {
        const size_t cut = list.find_first_of(":,");
        std::string_view entry = list.substr(0, cut);
        list = cut == std::string_view::npos ? std::string_view{} : list.substr(cut + 1);
        while (!entry.empty() && blank(entry.front()))
            entry.remove_prefix(1);
        // A browser's weight (";q=0.8") says nothing about the language itself.
        entry = entry.substr(0, entry.find(';'));
        const Entry said = entryLanguage(entry);
        if (said.says == Says::language)
            return said.language;
        namesOther = namesOther || said.says == Says::other;
    }
    if (namesOther)
        return Language::en;
    return std::nullopt;
}

} // namespace

std::string_view languageCode(Language language)
{
    return language.row().code;
}

std::string languageCodes(std::string_view separator)
{
    std::string codes;
    for (const LanguageRow& row : kLanguages) {
        if (!codes.empty())
            codes += separator;
        codes += row.code;
    }
    return codes;
}

std::optional<Language> parseLanguageCode(std::string_view code)
{
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].code == code)
            return Language(i);
    return std::nullopt;
}

Language languageFromList(std::string_view list)
{
    return listLanguage(list).value_or(Language::cs);
}

Language languageFromEnvironment(const std::function<const char*(const char*)>& variable)
{
    // LANGUAGE is a list of preferences and, as gettext has it, one naming no language leaves
    // the choice to the locale; of the locale variables the first one set decides, "C" too.
    if (const char* list = variable("LANGUAGE"); list && *list)
        if (std::optional<Language> chosen = listLanguage(list))
            return *chosen;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value && *value)
            return languageFromList(value);
    }
    return Language::cs;
}

Language languageFromWindowsId(uint16_t primaryLanguage)
{
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].windowsLanguage == primaryLanguage)
            return Language(i);
    return Language::en;
}

} // namespace kobrlin::i18n
