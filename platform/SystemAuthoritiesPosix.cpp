/*
 * Names no file on any call, leaving libcurl its own authorities.
 */
#include "platform/SystemAuthorities.h"

namespace kobrlin::platform {

std::string systemAuthoritiesFile()
{
    return {};
}

} // namespace kobrlin::platform
