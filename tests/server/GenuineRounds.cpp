#include "tests/server/GenuineRounds.h"

#include "assets/Catalogue.h"
#include "game/Replay.h"
#include "tools/bot/Bot.h"
#include "ui/Text.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

namespace kobrlin::scores::test {

namespace {

// The bot plays rounds of these seeds one after the other in one window; the last one's replay.
GenuineRound play(std::initializer_list<uint32_t> seeds)
{
    // The runner plays in the working folder, which needs the game's data file.
    std::filesystem::create_directories("data");
    std::filesystem::copy_file(KOBRLIN_SOURCE_DIR "/tests/scenarios/data/default.dat", "data/data.dat",
                               std::filesystem::copy_options::overwrite_existing);
    static const Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner(catalogue, text, nullptr, 1, log);
    bot::Bot bot(runner, "Bot");
    for (uint32_t seed : seeds) {
        runner.window().setNextRoundSeed(seed);
        const bot::RoundReport report = bot.playRound();
        if (!report.ended || !runner.window().lastRound())
            throw std::runtime_error("the bot's round did not end: " + report.problem + "\n" + log.str());
    }
    const Replay& replay = *runner.window().lastRound();
    return GenuineRound{writeReplay(replay), replay.score, replay.lives, replay.seed};
}

} // namespace

const GenuineRound& genuineRound(uint32_t seed)
{
    static std::map<uint32_t, GenuineRound> rounds;
    if (auto it = rounds.find(seed); it != rounds.end())
        return it->second;
    return rounds.emplace(seed, play({seed})).first->second;
}

GenuineRound secondRound(uint32_t seed)
{
    return play({seed ^ 0x1234u, seed});
}

std::string editedReplay(const std::string& file, const std::string& prefix, const std::string& line)
{
    std::istringstream in(file);
    std::string out, text;
    while (std::getline(in, text)) {
        if (text.rfind("check ", 0) == 0)
            break;
        out += (text.rfind(prefix, 0) == 0 ? line : text) + "\n";
    }
    char check[16];
    std::snprintf(check, sizeof check, "%08x", crc32(out));
    return out + "check " + check + "\n";
}

std::string replacedInReplay(const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = file;
    const size_t at = text.find(from);
    if (at == std::string::npos || at > text.rfind("check "))
        throw std::runtime_error("no '" + from + "' in the replay");
    text.replace(at, from.size(), to);
    return editedReplay(text, "check ", "");
}

} // namespace kobrlin::scores::test
