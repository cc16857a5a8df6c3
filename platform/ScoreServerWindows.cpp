#include "platform/ScoreServer.h"

#include <cstdio>

namespace kobrlin::platform {

// The Windows build has no HTTP client yet: its rounds stay the local table's.
std::unique_ptr<SharedScores> openScoreServer(const std::string& scoresUrl)
{
    if (!scoresUrl.empty())
        std::fprintf(stderr, "kobrlin: settings: this build has no score server client; scores_url is ignored\n");
    return nullptr;
}

} // namespace kobrlin::platform
