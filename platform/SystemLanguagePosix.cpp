/*
 * Hands languageFromEnvironment a getenv lookup, which returns null for unset variables.
 */
#include "platform/SystemLanguage.h"

#include <cstdlib>

namespace kobrlin::platform {

i18n::Language systemLanguage()
{
    return i18n::languageFromEnvironment([](const char* name) { return std::getenv(name); });
}

} // namespace kobrlin::platform
