// Kobrlin! — a Christmas arcade game.
#include "app/ReplayCheck.h"
#include "base/GameError.h"
#include "i18n/Language.h"
#include "i18n/Messages.h"
#include "platform/DisplayCheck.h"
#include "platform/RunGame.h"
#include "platform/SystemLanguage.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

// Reads the arguments, reports a refused replay or a missing display, then runs the game. The exit
// code is 2 for wrong usage and 1 for a refused replay or no display; otherwise it is the game's
// own.
int main(int argc, char** argv)
{
    using kobrlin::i18n::Language;
    std::optional<Language> language;
    std::optional<kobrlin::Replay> replay;
    std::optional<std::string> refused; // why the replay file was refused
    for (int i = 1; i < argc; ++i) {
        // The condition also stores the language. An unknown code or a missing value makes it
        // false, so the argument falls through to the usage text and exit code 2.
        if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc &&
            (language = kobrlin::i18n::parseLanguageCode(argv[i + 1]))) {
            ++i;
        } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc && !replay && !refused) {
            // Refused before the game's window opens: the reason goes where the command was typed
            // and, for a player who opened the file from a desktop, into the game's error box.
            const char* path = argv[++i];
            // A refusal does not end the loop: a --lang that follows the file can still choose the
            // error box's language.
            try {
                replay = kobrlin::readReplay(kobrlin::readReplayFile(path));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kobrlin: %s: %s\n", path, e.what());
                refused = std::string(path) + ": " + e.what();
            }
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kobrlin %s\n", KOBRLIN_VERSION);
            return 0;
        } else {
            const bool help = std::strcmp(argv[i], "--help") == 0;
            std::fprintf(help ? stdout : stderr, "usage: kobrlin [--lang %s] [--replay FILE] [--version]\n",
                         kobrlin::i18n::languageCodes().c_str());
            return help ? 0 : 2;
        }
    }
    if (refused) {
        // Without a display only the line on stderr remains. A failure to set the language is
        // swallowed so that the box still appears.
        if (!kobrlin::platform::missingDisplay()) {
            try {
                kobrlin::i18n::setLanguage(language.value_or(kobrlin::platform::systemLanguage()));
            } catch (const std::exception&) {
            }
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "kobrlin", kobrlin::errorBoxText(*refused).c_str(), nullptr);
        }
        return 1;
    }
    if (const std::optional<std::string> why = kobrlin::platform::missingDisplay()) {
        std::fprintf(stderr, "kobrlin: %s\n", why->c_str());
        return 1;
    }
    // The replay is owned by this function and outlives the call; a null pointer means none was
    // given.
    return kobrlin::platform::runGame(language, replay ? &*replay : nullptr);
}
