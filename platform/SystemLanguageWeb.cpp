#include "platform/SystemLanguage.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace kobrlin::platform {

namespace {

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

} // namespace

i18n::Language systemLanguage()
{
    char* list = kobrlinPageLanguages();
    const std::string languages = list ? list : "";
    std::free(list);
    return i18n::languageFromList(languages);
}

} // namespace kobrlin::platform
