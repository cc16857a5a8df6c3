#pragma once
// The game's languages as data: one row each, read by everything that depends on the language
// (the texts, the pictures, the lookups of the system's language on every platform, the web
// page's texts and choice). A language is its row here, its po/<code>.po and its pictures.
// cmake/EmbedAssets.cmake embeds every picture path quoted in this file. Compile-time
// constants, any thread.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kobrlin::i18n {

// A lettered sprite or window picture and the file it shows in a language, of the same size and
// format as the Czech one.
struct PictureTwin {
    std::string_view name; // sprite or picture control
    std::string_view file; // under assets/
};

struct LanguageRow {
    std::string_view code;      // as --lang takes it, po/<code>.po, the page's lang attribute
    std::string_view ownName;   // the language's name in itself, as the settings card offers it
    std::string_view catalogue; // embedded message catalogue; empty: the texts as the code writes them
    std::span<const PictureTwin> spriteTwins;
    std::span<const PictureTwin> pictureTwins;
    // The language part of the system's names for it, space-separated: POSIX locale names
    // (cs_CZ.UTF-8), the browser's language tags (cs-CZ), both matched without case.
    std::string_view localeNames;
    // Windows' primary language id of the user's UI language (PRIMARYLANGID; LANG_CZECH is 0x05).
    uint16_t windowsLanguage;
};

// The English game: the twins of every sprite and window picture that carries words. Where the
// word is the same in both languages (EXIT, GAME OVER, OK, START, HELP, SCORE) the twin is the
// Czech file itself.
// clang-format off
inline constexpr std::array<PictureTwin, 2> kEnglishSprites{{
    {"plet",    "sprites/en/plet.bmp"},
    {"label00", "sprites/en/label00.bmp"},
}};

inline constexpr std::array<PictureTwin, 37> kEnglishPictures{{
    {"Image1",  "pictures/en/Image1.jpg"},
    {"Image11", "pictures/Image11.bmp"},
    {"menu",    "pictures/menu.bmp"},
    {"Image22", "pictures/en/Image22.bmp"},
    {"pomalu2", "pictures/en/pomalu2.bmp"},
    {"rychle1", "pictures/en/rychle1.bmp"},
    {"rychle2", "pictures/en/rychle2.bmp"},
    {"Image6",  "pictures/Image6.jpg"},
    {"Image7",  "pictures/en/Image7.jpg"},
    {"Image8",  "pictures/Image8.jpg"},
    {"nosave",  "pictures/en/nosave.jpg"},
    {"Image10", "pictures/en/Image10.jpg"},
    {"Image9",  "pictures/en/Image9.jpg"},
    {"nosave2", "pictures/en/nosave2.jpg"},
    {"ok2",     "pictures/ok2.jpg"},
    {"Image12", "pictures/en/Image12.jpg"},
    {"Image13", "pictures/Image13.jpg"},
    {"start2",  "pictures/start2.jpg"},
    {"Image15", "pictures/Image15.jpg"},
    {"Image16", "pictures/Image16.jpg"},
    {"Image17", "pictures/en/Image17.jpg"},
    {"Image18", "pictures/Image18.jpg"},
    {"help2",   "pictures/help2.jpg"},
    {"odkazy2", "pictures/en/odkazy2.jpg"},
    {"exit2",   "pictures/exit2.jpg"},
    {"score2",  "pictures/score2.jpg"},
    {"Image14", "pictures/en/Image14.jpg"},
    {"Image19", "pictures/en/Image19.jpg"},
    {"Image20", "pictures/en/Image20.jpg"},
    {"Image25", "pictures/en/Image25.jpg"},
    {"Image26", "pictures/en/Image26.jpg"},
    {"klavesy2", "pictures/en/klavesy2.jpg"},
    {"Image27", "pictures/en/Image27.jpg"},
    {"zpet2",   "pictures/en/zpet2.jpg"},
    {"Image28", "pictures/en/Image28.jpg"},
    {"Image29", "pictures/en/Image29.jpg"},
    {"denni2",  "pictures/en/denni2.jpg"},
}};

// Slovak, Polish and German the same way: the Czech file where the words are the Czech ones
// (START, OK, GAME OVER and a few more, see po/glossary.md).
inline constexpr std::array<PictureTwin, 2> kSlovakSprites{{
    {"plet",    "sprites/sk/plet.bmp"},
    {"label00", "sprites/sk/label00.bmp"},
}};

inline constexpr std::array<PictureTwin, 37> kSlovakPictures{{
    {"Image1",  "pictures/sk/Image1.jpg"},
    {"Image11", "pictures/sk/Image11.bmp"},
    {"menu",    "pictures/sk/menu.bmp"},
    {"Image22", "pictures/sk/Image22.bmp"},
    {"pomalu2", "pictures/sk/pomalu2.bmp"},
    {"rychle1", "pictures/sk/rychle1.bmp"},
    {"rychle2", "pictures/sk/rychle2.bmp"},
    {"Image6",  "pictures/Image6.jpg"},
    {"Image7",  "pictures/sk/Image7.jpg"},
    {"Image8",  "pictures/Image8.jpg"},
    {"nosave",  "pictures/sk/nosave.jpg"},
    {"Image10", "pictures/sk/Image10.jpg"},
    {"Image9",  "pictures/sk/Image9.jpg"},
    {"nosave2", "pictures/sk/nosave2.jpg"},
    {"ok2",     "pictures/ok2.jpg"},
    {"Image12", "pictures/sk/Image12.jpg"},
    {"Image13", "pictures/sk/Image13.jpg"},
    {"start2",  "pictures/sk/start2.jpg"},
    {"Image15", "pictures/sk/Image15.jpg"},
    {"Image16", "pictures/sk/Image16.jpg"},
    {"Image17", "pictures/sk/Image17.jpg"},
    {"Image18", "pictures/sk/Image18.jpg"},
    {"help2",   "pictures/sk/help2.jpg"},
    {"odkazy2", "pictures/sk/odkazy2.jpg"},
    {"exit2",   "pictures/sk/exit2.jpg"},
    {"score2",  "pictures/sk/score2.jpg"},
    {"Image14", "pictures/sk/Image14.jpg"},
    {"Image19", "pictures/sk/Image19.jpg"},
    {"Image20", "pictures/sk/Image20.jpg"},
    {"Image25", "pictures/sk/Image25.jpg"},
    {"Image26", "pictures/Image26.jpg"},
    {"klavesy2", "pictures/klavesy2.jpg"},
    {"Image27", "pictures/sk/Image27.jpg"},
    {"zpet2",   "pictures/sk/zpet2.jpg"},
    {"Image28", "pictures/sk/Image28.jpg"},
    {"Image29", "pictures/sk/Image29.jpg"},
    {"denni2",  "pictures/sk/denni2.jpg"},
}};

inline constexpr std::array<PictureTwin, 2> kPolishSprites{{
    {"plet",    "sprites/pl/plet.bmp"},
    {"label00", "sprites/pl/label00.bmp"},
}};

inline constexpr std::array<PictureTwin, 37> kPolishPictures{{
    {"Image1",  "pictures/pl/Image1.jpg"},
    {"Image11", "pictures/pl/Image11.bmp"},
    {"menu",    "pictures/pl/menu.bmp"},
    {"Image22", "pictures/pl/Image22.bmp"},
    {"pomalu2", "pictures/pl/pomalu2.bmp"},
    {"rychle1", "pictures/pl/rychle1.bmp"},
    {"rychle2", "pictures/pl/rychle2.bmp"},
    {"Image6",  "pictures/Image6.jpg"},
    {"Image7",  "pictures/Image7.jpg"},
    {"Image8",  "pictures/Image8.jpg"},
    {"nosave",  "pictures/pl/nosave.jpg"},
    {"Image10", "pictures/pl/Image10.jpg"},
    {"Image9",  "pictures/pl/Image9.jpg"},
    {"nosave2", "pictures/pl/nosave2.jpg"},
    {"ok2",     "pictures/ok2.jpg"},
    {"Image12", "pictures/pl/Image12.jpg"},
    {"Image13", "pictures/pl/Image13.jpg"},
    {"start2",  "pictures/pl/start2.jpg"},
    {"Image15", "pictures/pl/Image15.jpg"},
    {"Image16", "pictures/pl/Image16.jpg"},
    {"Image17", "pictures/pl/Image17.jpg"},
    {"Image18", "pictures/pl/Image18.jpg"},
    {"help2",   "pictures/pl/help2.jpg"},
    {"odkazy2", "pictures/pl/odkazy2.jpg"},
    {"exit2",   "pictures/pl/exit2.jpg"},
    {"score2",  "pictures/pl/score2.jpg"},
    {"Image14", "pictures/pl/Image14.jpg"},
    {"Image19", "pictures/pl/Image19.jpg"},
    {"Image20", "pictures/pl/Image20.jpg"},
    {"Image25", "pictures/pl/Image25.jpg"},
    {"Image26", "pictures/pl/Image26.jpg"},
    {"klavesy2", "pictures/pl/klavesy2.jpg"},
    {"Image27", "pictures/pl/Image27.jpg"},
    {"zpet2",   "pictures/pl/zpet2.jpg"},
    {"Image28", "pictures/pl/Image28.jpg"},
    {"Image29", "pictures/pl/Image29.jpg"},
    {"denni2",  "pictures/pl/denni2.jpg"},
}};

inline constexpr std::array<PictureTwin, 2> kGermanSprites{{
    {"plet",    "sprites/de/plet.bmp"},
    {"label00", "sprites/de/label00.bmp"},
}};

inline constexpr std::array<PictureTwin, 37> kGermanPictures{{
    {"Image1",  "pictures/de/Image1.jpg"},
    {"Image11", "pictures/de/Image11.bmp"},
    {"menu",    "pictures/de/menu.bmp"},
    {"Image22", "pictures/de/Image22.bmp"},
    {"pomalu2", "pictures/de/pomalu2.bmp"},
    {"rychle1", "pictures/de/rychle1.bmp"},
    {"rychle2", "pictures/de/rychle2.bmp"},
    {"Image6",  "pictures/Image6.jpg"},
    {"Image7",  "pictures/de/Image7.jpg"},
    {"Image8",  "pictures/Image8.jpg"},
    {"nosave",  "pictures/de/nosave.jpg"},
    {"Image10", "pictures/de/Image10.jpg"},
    {"Image9",  "pictures/de/Image9.jpg"},
    {"nosave2", "pictures/de/nosave2.jpg"},
    {"ok2",     "pictures/ok2.jpg"},
    {"Image12", "pictures/de/Image12.jpg"},
    {"Image13", "pictures/de/Image13.jpg"},
    {"start2",  "pictures/de/start2.jpg"},
    {"Image15", "pictures/de/Image15.jpg"},
    {"Image16", "pictures/de/Image16.jpg"},
    {"Image17", "pictures/de/Image17.jpg"},
    {"Image18", "pictures/de/Image18.jpg"},
    {"help2",   "pictures/de/help2.jpg"},
    {"odkazy2", "pictures/de/odkazy2.jpg"},
    {"exit2",   "pictures/de/exit2.jpg"},
    {"score2",  "pictures/de/score2.jpg"},
    {"Image14", "pictures/de/Image14.jpg"},
    {"Image19", "pictures/de/Image19.jpg"},
    {"Image20", "pictures/de/Image20.jpg"},
    {"Image25", "pictures/de/Image25.jpg"},
    {"Image26", "pictures/de/Image26.jpg"},
    {"klavesy2", "pictures/de/klavesy2.jpg"},
    {"Image27", "pictures/de/Image27.jpg"},
    {"zpet2",   "pictures/de/zpet2.jpg"},
    {"Image28", "pictures/de/Image28.jpg"},
    {"Image29", "pictures/de/Image29.jpg"},
    {"denni2",  "pictures/de/denni2.jpg"},
}};

inline constexpr std::array kLanguages{
    // Czech is the game's own: its texts are the code's and its pictures the catalogue's.
    LanguageRow{"cs", "Čeština", "", {}, {}, "cs", 0x05},
    LanguageRow{"en", "English", "messages/en.mo", kEnglishSprites, kEnglishPictures, "en", 0x09},
    LanguageRow{"sk", "Slovenčina", "messages/sk.mo", kSlovakSprites, kSlovakPictures, "sk", 0x1B},
    LanguageRow{"pl", "Polski", "messages/pl.mo", kPolishSprites, kPolishPictures, "pl", 0x15},
    LanguageRow{"de", "Deutsch", "messages/de.mo", kGermanSprites, kGermanPictures, "de", 0x07},
};
// clang-format on

// Czech when the system names no language at all; English when it names only languages the
// game does not have.
inline constexpr std::string_view kGameLanguage = "cs";
inline constexpr std::string_view kOthersLanguage = "en";

} // namespace kobrlin::i18n
