#pragma once
// The player's language as the system says it: the locale variables on Linux, the user's UI
// language on Windows, the page's preferred languages in the browser (where the page passes its
// choice as --lang, made by the same table and rule). Chosen at build time.
// Any thread; read once at start.
#include "i18n/Language.h"

namespace kobrlin::platform {

i18n::Language systemLanguage();

} // namespace kobrlin::platform
