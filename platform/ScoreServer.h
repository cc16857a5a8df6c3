#pragma once
// The shared high-score table on this platform: on the desktop (Linux and Windows) a
// kobrlin-scores client for the settings' scores_url (app/ScoresClient over
// platform/CurlTransport), in the browser the page's own host through fetch().
// Made and dropped on the window thread; the window reaches it only as a SharedScores.
#include "app/SharedScores.h"

#include <memory>
#include <string>

namespace kobrlin::platform {

// A client for `scoresUrl`, or null: none set (the default), an address not of the form
// http(s)://host[:port] (said once on stderr), or no client on this platform. `caFile`, when
// not empty, names the certificate authorities an https server must chain to instead of the
// system's. Dropping it waits a moment for a round still being sent.
std::unique_ptr<SharedScores> openScoreServer(const std::string& scoresUrl, const std::string& caFile = {});

} // namespace kobrlin::platform
