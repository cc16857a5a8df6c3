#pragma once
// The certificate authorities an https score server is checked against when the settings name
// none: on Linux libcurl's own (the system's bundle), on Windows Schannel's (the system's
// store). Wine's Schannel checks nothing by itself: there, the host's bundle through drive Z:.
// Any thread.
#include <string>

namespace kobrlin::platform {

// A PEM file to check against, or empty: the TLS library's own authorities.
std::string systemAuthoritiesFile();

} // namespace kobrlin::platform
