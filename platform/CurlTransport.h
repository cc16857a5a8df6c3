#pragma once
// The score client's HTTP on the desktop: libcurl (Debian's; built from Debian's sources for
// Windows), one easy handle kept alive per transport. Only http and https, no redirects, no
// proxy but the one the environment names, no compressed answers; a deadline for the whole
// request and a least speed; headers and body capped in bytes. Used from one worker thread;
// cancel() from any.
#include "app/ScoresClient.h"

#include <chrono>
#include <memory>
#include <string>

namespace kobrlin::platform {

struct HttpLimits {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds deadline{15000}; // the whole request, connection to last byte
    long leastBytesPerSecond = 64;             // slower than this for `slowFor`: given up
    std::chrono::seconds slowFor{5};
    size_t maxHeaderBytes = 16384;
};

// A transport to `baseUrl` (http(s)://host[:port]). `caFile`: a PEM file of the certificate
// authorities an https server must chain to, in place of the system's; empty: the system's.
std::unique_ptr<ScoresTransport> curlTransport(const std::string& baseUrl, HttpLimits limits = {},
                                               std::string caFile = {});

} // namespace kobrlin::platform
