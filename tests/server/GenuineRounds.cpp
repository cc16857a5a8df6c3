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

const GenuineRound& genuineRound(uint32_t seed)
{
    static std::map<uint32_t, GenuineRound> rounds;
    if (auto it = rounds.find(seed); it != rounds.end())
        return it->second;
    // The runner plays in the working folder, which needs the game's data file.
    std::filesystem::create_directories("data");
    std::filesystem::copy_file(KOBRLIN_SOURCE_DIR "/tests/scenarios/data/default.dat", "data/data.dat",
                               std::filesystem::copy_options::overwrite_existing);
    static const Catalogue catalogue;
    ui::NullTextRasterizer text;
    std::ostringstream log;
    scenario::Runner runner(catalogue, text, nullptr, 1, log);
    runner.window().setNextRoundSeed(seed);
    bot::Bot bot(runner, "Bot");
    const bot::RoundReport report = bot.playRound();
    const std::optional<Replay>& replay = runner.window().lastRound();
    if (!report.ended || !replay)
        throw std::runtime_error("the bot's round did not end: " + report.problem + "\n" + log.str());
    GenuineRound round{writeReplay(*replay), replay->score, replay->lives, replay->seed};
    return rounds.emplace(seed, std::move(round)).first->second;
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

} // namespace kobrlin::scores::test
