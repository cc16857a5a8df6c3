#include "i18n/Language.h"

#include <string>

namespace kobrlin::i18n {

namespace {

enum class Says { nothing, czech, english, other };

// "cs_CZ.UTF-8@euro", "cs-CZ", "CS" -> Czech; "C", "C.UTF-8", "POSIX" -> nothing.
Says entryLanguage(std::string_view entry)
{
    const size_t end = entry.find_first_of("_-.@");
    std::string code(entry.substr(0, end));
    for (char& c : code)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (code.empty() || code == "c" || code == "posix")
        return Says::nothing;
    if (code == "cs")
        return Says::czech;
    if (code == "en")
        return Says::english;
    return Says::other;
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
        switch (entryLanguage(entry)) {
        case Says::czech: return Language::cs;
        case Says::english: return Language::en;
        case Says::other: namesOther = true; break;
        case Says::nothing: break;
        }
    }
    if (namesOther)
        return Language::en;
    return std::nullopt;
}

} // namespace

std::string_view languageCode(Language language)
{
    return language == Language::en ? "en" : "cs";
}

std::optional<Language> parseLanguageCode(std::string_view code)
{
    if (code == "cs")
        return Language::cs;
    if (code == "en")
        return Language::en;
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

} // namespace kobrlin::i18n
