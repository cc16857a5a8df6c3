// Kobrlin! — a Christmas arcade game.
#include "i18n/Language.h"
#include "platform/RunGame.h"
#include "platform/SystemLanguage.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char** argv)
{
    using kobrlin::i18n::Language;
    std::optional<Language> language;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc &&
            (language = kobrlin::i18n::parseLanguageCode(argv[i + 1]))) {
            ++i;
        } else {
            const bool help = std::strcmp(argv[i], "--help") == 0;
            std::fprintf(help ? stdout : stderr, "usage: kobrlin [--lang cs|en]\n");
            return help ? 0 : 2;
        }
    }
    return kobrlin::platform::runGame(language.value_or(kobrlin::platform::systemLanguage()));
}
