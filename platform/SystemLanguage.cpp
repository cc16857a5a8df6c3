#include "platform/SystemLanguage.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdlib>
#include <string>
#else
#include <cstdlib>
#endif

namespace kobrlin::platform {

#if defined(_WIN32)

i18n::Language systemLanguage()
{
    // The language of the user's menus and dialogs, not the formats of their region.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CZECH ? i18n::Language::cs : i18n::Language::en;
}

#elif defined(__EMSCRIPTEN__)

// navigator.languages, most preferred first, as "cs-CZ,en" (navigator.language where the list
// is missing); the caller frees the copy.
EM_JS(char*, kobrlinPageLanguages, (), {
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages.join(',')
                                                                     : (navigator.language || "");
    const length = lengthBytesUTF8(list) + 1;
    const copy = _malloc(length);
    stringToUTF8(list, copy, length);
    return copy;
});

i18n::Language systemLanguage()
{
    char* list = kobrlinPageLanguages();
    const std::string languages = list ? list : "";
    std::free(list);
    return i18n::languageFromList(languages);
}

#else

i18n::Language systemLanguage()
{
    return i18n::languageFromEnvironment([](const char* name) { return std::getenv(name); });
}

#endif

} // namespace kobrlin::platform
