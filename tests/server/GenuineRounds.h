#pragma once
// Genuine rounds for the server to judge: played by the bot through the scenario runner, in
// this process, recorded by the game and written as replay files. A round takes the bot
// well under a second of CPU; rounds are kept by seed, so a test program plays each once.
// Test thread only.
#include <cstdint>
#include <string>

namespace kobrlin::scores::test {

struct GenuineRound {
    std::string file; // the replay file's bytes
    int32_t score = 0;
    int32_t lives = 0;
    uint32_t seed = 0;
};

// The round the game deals from `seed` (as it does with a server's token), played to its end.
const GenuineRound& genuineRound(uint32_t seed);
// The same, played as the second round of a session (the first on another seed), so that it
// starts with what the first left behind: the local best, the catch zone's phase, ...
GenuineRound secondRound(uint32_t seed);

// The replay file with the line starting `prefix` (e.g. "end ") replaced by `line` and the
// checksum made right again, as a cheater with the file format at hand would.
std::string editedReplay(const std::string& file, const std::string& prefix, const std::string& line);
// The same with the first `from` anywhere in the file (before the checksum) made `to`.
std::string replacedInReplay(const std::string& file, const std::string& from, const std::string& to);

} // namespace kobrlin::scores::test
