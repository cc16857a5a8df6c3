#include "platform/SystemLanguage.h"

#include <windows.h>

namespace kobrlin::platform {

i18n::Language systemLanguage()
{
    // The language of the user's menus and dialogs, not the formats of their region.
    return i18n::languageFromWindowsId(PRIMARYLANGID(GetUserDefaultUILanguage()));
}

} // namespace kobrlin::platform
