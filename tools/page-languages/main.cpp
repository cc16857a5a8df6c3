// kobrlin-page-languages: the game's languages for the web page, as a JavaScript object that
// tools/cross/web.sh writes into it: each language's code, the names the browser may call it by
// and the page's own texts in it, and which language the page takes when the browser names
// none or none the game has (web/language.js reads it).
// kobrlin-page-languages --choose LIST: the code the game itself takes from the browser's list.
// kobrlin-page-languages --stages: the files the page brings beside the program, a line each:
// "CODE menu|round FILE", the menu's first in each language (web.sh packs them).
#include "assets/Catalogue.h"
#include "base/Embedded.h"
#include "i18n/Language.h"
#include "i18n/Messages.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace {

struct PageText {
    const char* key; // as web/index.html reads it
    const char* text;
};

// The page's texts, written in Czech like the game's; translated in po/<code>.po.
constexpr PageText kPageTexts[] = {
    {"startClick", N_("Klikněte a hrajte")},
    {"startTap", N_("Klepněte a hrajte")},
    {"hint", N_("Santu otočíte klepnutím vlevo nebo vpravo od čtverce; tlačítko nahoře hru zastaví.")},
    {"thanks", N_("Díky za hru!")},
    {"again", N_("Hrát znovu")},
    {"failed", N_("Hru se nepodařilo načíst.")},
    {"loading", N_("Načítám…")},
    {"waiting", N_("Nahrávám obrázky a zvuky hry…")},
    {"credits", N_("Autoři a licence")},
    {"fill", N_("vyplnit okno")},
    {"turnTitle", N_("Otočte telefon")},
    {"turnText", N_("Kobrlin! se hraje s telefonem na šířku.")},
    {"name", N_("Vaše jméno")},
};

// A JSON string: the texts are UTF-8 and stay so; quotes, backslashes and control characters
// are escaped.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string namesArray(std::string_view names)
{
    std::string out = "[";
    while (!names.empty()) {
        const size_t cut = names.find(' ');
        if (out.size() > 1)
            out += ", ";
        out += quoted(names.substr(0, cut));
        names = cut == std::string_view::npos ? std::string_view{} : names.substr(cut + 1);
    }
    return out + "]";
}

std::string pageTable()
{
    using namespace kobrlin::i18n;
    std::string out = "{\n  \"game\": " + quoted(kGameLanguage) + ", \"others\": " + quoted(kOthersLanguage) +
                      ",\n  \"languages\": [";
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        const Language language(i);
        setLanguage(language);
        out += i ? ",\n" : "\n";
        out += "    {\"code\": " + quoted(languageCode(language)) +
               ", \"names\": " + namesArray(language.row().localeNames) + ", \"text\": {";
        for (const PageText& text : kPageTexts) {
            out += &text == kPageTexts ? "\n" : ",\n";
            out += "      " + quoted(text.key) + ": " + quoted(tr(text.text));
        }
        out += "\n    }}";
    }
    setLanguage(Language::cs);
    return out + "\n  ]\n}\n";
}

// What the program does not hold itself comes in the stages the catalogue names.
std::string stagedFiles()
{
    using namespace kobrlin;
    std::string out;
    for (size_t i = 0; i < i18n::kLanguages.size(); ++i) {
        const i18n::Language language(i);
        for (const CatalogueFile& f : catalogueFiles(language)) {
            if (!embeddedAsset(f.file).empty())
                continue;
            out += std::string(i18n::languageCode(language)) + (f.stage == AssetStage::menu ? " menu " : " round ");
            out += std::string(f.file) + '\n';
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "--choose") == 0) {
            std::printf("%s\n",
                        std::string(kobrlin::i18n::languageCode(kobrlin::i18n::languageFromList(argv[2]))).c_str());
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--stages") == 0) {
            std::fputs(stagedFiles().c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (argc != 1) {
            std::fputs("usage: kobrlin-page-languages [--choose LIST | --stages]\n", stderr);
            return 2;
        }
        std::fputs(pageTable().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kobrlin-page-languages: %s\n", e.what());
        return 1;
    }
}
