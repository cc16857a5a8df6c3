// kobrlin-scenario [--seed N] [--lang cs|en] [SCRIPT]: plays a script against the game on a
// virtual clock, in Czech unless told otherwise (the system's language is not looked at).
#include "tools/scenario/Scenario.h"

#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "game/Seed.h"
#include "i18n/Messages.h"
#include "platform/SdlText.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace kobrlin;
    std::optional<uint32_t> seed;
    i18n::Language language = i18n::Language::cs;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(argv[++i], &end, 10);
            if (!end || *end != '\0') {
                std::fprintf(stderr, "kobrlin-scenario: bad seed '%s'\n", argv[i]);
                return 1;
            }
            seed = static_cast<uint32_t>(v);
        } else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            const std::optional<i18n::Language> chosen = i18n::parseLanguageCode(argv[++i]);
            if (!chosen) {
                std::fprintf(stderr, "kobrlin-scenario: bad language '%s' (cs or en)\n", argv[i]);
                return 1;
            }
            language = *chosen;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kobrlin-scenario %s\n", KOBRLIN_VERSION);
            return 0;
        } else if (!scriptPath && argv[i][0] != '-') {
            scriptPath = argv[i];
        } else {
            std::fprintf(stderr, "usage: kobrlin-scenario [--seed N] [--lang cs|en] [--version] [SCRIPT]\n");
            return 1;
        }
    }
    if (!seed)
        seed = millisecondsSinceMidnightUtc(); // as the game seeds itself
    std::ifstream file;
    if (scriptPath) {
        file.open(scriptPath);
        if (!file) {
            std::fprintf(stderr, "kobrlin-scenario: cannot open %s\n", scriptPath);
            return 1;
        }
    }
    std::istream& script = scriptPath ? static_cast<std::istream&>(file) : std::cin;
    try {
        i18n::setLanguage(language);
        Catalogue catalogue(language);
        platform::SdlText text;
        audio::AudioSystem audio(catalogue.sounds(), nullptr);
        scenario::Runner runner(catalogue, text, &audio, *seed, std::cout);
        runner.run(script);
    } catch (const scenario::ExpectFailed&) {
        std::cout.flush();
        return 3;
    } catch (const scenario::ParseError& e) {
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
