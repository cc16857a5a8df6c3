#include "platform/SystemAuthorities.h"

#include <windows.h>

namespace kobrlin::platform {

std::string systemAuthoritiesFile()
{
    // Wine's ntdll alone has this export; a Windows without it checks through its own store.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version"))
        return {};
    // Debian's and most hosts' bundle; with no drive Z: nothing can be checked, and libcurl refuses
    // the server rather than take it unchecked.
    return "Z:/etc/ssl/certs/ca-certificates.crt";
}

} // namespace kobrlin::platform
