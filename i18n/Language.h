#pragma once
// The game's two languages and how the player's one is found from what the system says.
// Pure functions, any thread.
#include <functional>
#include <optional>
#include <string_view>

namespace kobrlin::i18n {

// Czech is the game's own language and the default; English is for everybody else.
enum class Language { cs, en };

std::string_view languageCode(Language language);

// "cs" or "en", as `--lang` takes it; nothing for anything else.
std::optional<Language> parseLanguageCode(std::string_view code);

// A list of locale names or language tags, most preferred first, separated by ':' or ','
// ("cs_CZ.UTF-8", "en-GB:cs", "de:en"): the first entry in Czech or English decides; a list
// that names only other languages means English; "C", "POSIX" or nothing at all means Czech.
Language languageFromList(std::string_view list);

// The POSIX way: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not
// empty decides, read through `variable` (nullptr for an unset one).
Language languageFromEnvironment(const std::function<const char*(const char*)>& variable);

} // namespace kobrlin::i18n
