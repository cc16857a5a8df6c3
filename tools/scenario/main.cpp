// kobrlin-scenario [--seed N] [--lang CODE] [--record FILE] [SCRIPT]: plays a script against the
// game on a virtual clock, in Czech unless told otherwise (the system's language is not looked
// at). kobrlin-scenario --verify FILE: plays a replay headless and prints its result.
#include "tools/scenario/Scenario.h"

#include "app/ReplayCheck.h"
#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "base/FileSystem.h"
#include "base/SafeSave.h"
#include "i18n/Messages.h"
#include "platform/SdlText.h"
#include "platform/Seed.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

// The language codes come from the language table, so the usage text follows it.
void printUsage()
{
    std::fprintf(
        stderr, "usage: kobrlin-scenario [--seed N] [--lang %s] [--record FILE] [--version] [SCRIPT] | --verify FILE\n",
        kobrlin::i18n::languageCodes().c_str());
}

// One line on stdout, or the reason on stderr and status 1.
int verify(const char* path)
{
    using namespace kobrlin;
    // Reading the file and playing it both stand inside the try, so an unreadable file and a
    // replay that fails the check end alike.
    try {
        const ReplayResult result = ReplayChecker().verifyFile(readReplayFile(path));
        std::printf("score=%d lives=%d\n", result.score, result.lives);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kobrlin-scenario: %s: %s\n", path, e.what());
        return 1;
    }
}

// A seed is what the game's generator takes: 0 to 4294967295 in decimal digits, nothing else.
std::optional<uint32_t> parseSeed(const char* text)
{
    // At most ten digits, the length of 4294967295, so strtoull cannot overflow; 9999999999 passes
    // here and is refused by the range check below. Signs and spaces, which strtoull would accept,
    // are refused by strspn.
    const size_t length = std::strlen(text);
    if (length == 0 || length > 10 || std::strspn(text, "0123456789") != length)
        return std::nullopt;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (value > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

} // namespace

// Exit status: 0 when all went well, 1 for a failure while running or writing, 2 for bad arguments
// or a script line that cannot be parsed, 3 for an `expect` that did not hold.
int main(int argc, char** argv)
{
    using namespace kobrlin;
    std::optional<uint32_t> seed;
    i18n::Language language = i18n::Language::cs;
    const char* scriptPath = nullptr;
    const char* recordPath = nullptr;
    const char* verifyPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        // An option that lacks its value matches no branch and ends at the usage text. A repeated
        // --seed or --lang replaces the earlier one, while a second --record or --verify is
        // refused.
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = parseSeed(argv[++i]);
            if (!seed) {
                std::fprintf(stderr, "kobrlin-scenario: bad seed '%.40s' (a number from 0 to 4294967295)\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            const std::optional<i18n::Language> chosen = i18n::parseLanguageCode(argv[++i]);
            if (!chosen) {
                std::fprintf(stderr, "kobrlin-scenario: bad language '%.40s' (%s)\n", argv[i],
                             i18n::languageCodes(" or ").c_str());
                return 2;
            }
            language = *chosen;
        } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc && !recordPath) {
            recordPath = argv[++i];
        } else if (std::strcmp(argv[i], "--verify") == 0 && i + 1 < argc && !verifyPath) {
            verifyPath = argv[++i];
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kobrlin-scenario %s\n", KOBRLIN_VERSION);
            return 0;
        } else if (!scriptPath && argv[i][0] != '-') {
            scriptPath = argv[i];
        } else {
            printUsage();
            return 2;
        }
    }
    if (verifyPath) {
        // Three arguments are the program's name, --verify and its file: no other option may stand
        // beside it.
        if (argc != 3) {
            printUsage();
            return 2;
        }
        return verify(verifyPath);
    }
    if (!seed)
        seed = millisecondsSinceMidnightUtc(); // as the game seeds itself
    std::ifstream file;
    if (scriptPath) {
        // A folder reads as an empty script and a device as an endless one: neither is a script.
        bool notAFile = false;
        // Opened here to learn what the path is, and closed again; the stream below opens the file
        // by its name.
        const int fd = openRegularFile(scriptPath, OpenFor::reading, notAFile);
        if (fd >= 0)
            ::close(fd);
        if (notAFile) {
            std::fprintf(stderr, "kobrlin-scenario: %s is not a script file\n", scriptPath);
            return 2;
        }
        if (fd >= 0)
            file.open(scriptPath, std::ios::binary);
        if (fd < 0 || !file) {
            std::fprintf(stderr, "kobrlin-scenario: cannot open %s\n", scriptPath);
            return 1;
        }
    }
    std::istream& script = scriptPath ? static_cast<std::istream&>(file) : std::cin;
    try {
        // Set before the runner exists, because its constructor already creates the window.
        i18n::setLanguage(language);
        Catalogue catalogue(language);
        platform::SdlText text;
        audio::AudioSystem audio(catalogue.sounds(), nullptr);
        // The catalogue is not const here, which picks the constructor that lets a language chosen
        // in the game take effect. The runner is declared last and so destroyed first, before the
        // catalogue, text and audio it was given.
        scenario::Runner runner(catalogue, text, &audio, *seed, std::cout);
        runner.run(script);
        if (recordPath) {
            // Reached when the script ran through without an exception; after a failed `expect`
            // nothing is recorded.
            const std::optional<Replay>& round = runner.window().lastRound();
            if (!round) {
                std::fprintf(stderr, "kobrlin-scenario: no round was played to its end; nothing to record\n");
                return 1;
            }
            if (saveReplacing(recordPath, writeReplay(*round), kMaxReplayBytes) != SaveResult::saved) {
                std::fprintf(stderr, "kobrlin-scenario: cannot write %s\n", recordPath);
                return 1;
            }
        }
    } catch (const scenario::ExpectFailed&) {
        // The failed line is already on stdout, so nothing goes to stderr. This handler and the
        // next must stand before the one for std::exception, which would catch both types.
        std::cout.flush();
        return 3;
    } catch (const scenario::ParseError& e) {
        // Flushed first, so that the game's output comes before the message when both go to one
        // terminal.
        std::cout.flush();
        std::fprintf(stderr, "kobrlin-scenario: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fprintf(stderr, "kobrlin-scenario: %s\n", e.what());
        return 1;
    }
    return 0;
}
