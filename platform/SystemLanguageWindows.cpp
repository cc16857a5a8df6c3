#include "platform/SystemLanguage.h"

#include <windows.h>

namespace kobrlin::platform {

i18n::Language systemLanguage()
{
    // The language of the user's menus and dialogs, not the formats of their region.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CZECH ? i18n::Language::cs : i18n::Language::en;
}

} // namespace kobrlin::platform
