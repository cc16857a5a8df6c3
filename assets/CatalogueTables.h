#pragma once
// The catalogue as data: every sprite, sound effect and window picture with the name, file,
// size and format its file must have (each language's twins of the lettered ones are in
// i18n/LanguageTable.h). cmake/EmbedAssets.cmake embeds every quoted path under sprites/,
// pictures/, sounds/, icon/ and replays/ found in both files, so a path written here is a file
// the build needs. Compile-time constants, any thread.
#include "base/AssetIds.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kobrlin {

// Files that play the same picture under several names repeat the file.
struct SpriteEntry {
    // Must equal the row's own index, because the catalogue uses the id as an index into the
    // sprites it built from these rows.
    SpriteId id;
    // Rows with the same file share one decoding: kickUp0 repeats stance5's santa05.bmp and gets a
    // copy of its image.
    std::string_view file; // under assets/
    // Size in pixels that the decoded image must have. An English twin is held to the same
    // numbers.
    int width;
    int height;
    // The constructor only passes this on together with the key colour. It clears no pixels of a
    // sprite, as it does for a see-through picture.
    bool transparent; // green key 0,255,0 when set

    // Taken from the id instead of being stored, so a row cannot carry a name that disagrees with
    // its id. The English twins are matched by this name.
    constexpr std::string_view name() const { return spriteName(id); }
};

// The numbers repeat what the sound file says about itself, and loading fails if one of them
// differs. Sounds have no twin table, so both languages play the same files.
struct SoundEntry {
    SoundId id;
    std::string_view file;
    int channels;
    // Samples per second for each channel. The rows share no single rate: hover has 11127 and
    // grunt 11000, so a rate must be read from the sound, not assumed.
    int sampleRate;
    int bitsPerSample;
    // Length of the sample data alone, not of the whole file. For wow, 2 channels of 16 bits make
    // 4 bytes a frame, so 98924 bytes are 24731 frames, about 1.5 seconds at 16000 a second.
    uint32_t dataBytes;

    constexpr std::string_view name() const { return soundName(id); }
};

// Chooses the decoder, and None makes the constructor skip the row. An alias is resolved before a
// decoder is chosen, so its kind only has to be something other than None.
enum class PictureKind { Jpeg, Bitmap, None };

// Cannot clash with a real colour, because those fill 24 bits and end at 0xFFFFFF. Zero would not
// do as the marker, since it is black.
constexpr uint32_t kNoSeeThrough = 0xFFFFFFFFu;

struct PictureEntry {
    // Must be unique. The maps are filled with emplace, which keeps the first row of a name and
    // ignores a later one, so a second row would be decoded but not found by name.
    std::string_view control;
    std::string_view file; // empty for aliases and for controls without a picture
    PictureKind kind;
    // Checked for an alias as well, against the image it copied, so helpok has to repeat the 58x23
    // of Image8. The constructor does not read the size of a None row.
    int width;
    int height;
    // Has an effect only on a Bitmap row that is not an alias. Image11's 0x004080 means red 0x00,
    // green 0x40 and blue 0x80; santa2 merely repeats the colour of santa1, whose cleared image it
    // copies.
    uint32_t seeThrough;      // 0xRRGGBB of the bottom-left pixel, or kNoSeeThrough
    // The target must stand in an earlier row and have a picture, otherwise loading ends with a
    // GameError. The alias gets whatever file the language gave its target, so it needs no twin of
    // its own.
    std::string_view aliasOf; // control whose picture this one shows, or empty
};

constexpr std::string_view kIconFile = "icon/kobrlin.ico";
// The menu's demo when the player has no best round yet: a round the bot played, recorded
// (tools/assets/replays/make-demo.sh).
constexpr std::string_view kDemoReplayFile = "replays/demo.replay";
// Both the size asked of readCursor and the only one decodeIcon accepts. The error message there
// spells out 32x32 as text, so the two have to be changed together.
constexpr int kIconSize = 32;

// clang-format off
inline constexpr std::array<SpriteEntry, kSpriteCount> kSpriteTable{{
    {SpriteId::square,        "sprites/namesti.bmp",      425, 296, false},
    {SpriteId::phone,         "sprites/mobil.bmp",         41,  37, true},
    {SpriteId::television,    "sprites/tele.bmp",          41,  37, true},
    {SpriteId::skinCream,     "sprites/plet.bmp",          41,  37, true},
    {SpriteId::condom,        "sprites/condom.bmp",        41,  37, true},
    {SpriteId::gel,           "sprites/gel.bmp",           41,  37, true},
    {SpriteId::vibrator,      "sprites/vibr.bmp",          41,  37, true},
    {SpriteId::snowboard,     "sprites/prkno.bmp",         41,  37, true},
    {SpriteId::glasses,       "sprites/bryle.bmp",         41,  37, true},
    {SpriteId::tShirt,        "sprites/triko.bmp",         41,  37, true},
    {SpriteId::walkingStick,  "sprites/hul.bmp",           41,  37, true},
    {SpriteId::bat,           "sprites/palka.bmp",         41,  37, true},
    {SpriteId::lamp,          "sprites/lampa.bmp",         41,  37, true},
    {SpriteId::stance1,       "sprites/santa01.bmp",       80,  80, true},
    {SpriteId::stance2,       "sprites/santa02.bmp",       80,  80, true},
    {SpriteId::stance3,       "sprites/santa03.bmp",       80,  80, true},
    {SpriteId::stance4,       "sprites/santa04.bmp",       80,  80, true},
    {SpriteId::stance5,       "sprites/santa05.bmp",       80,  80, true},
    {SpriteId::stance6,       "sprites/santa06.bmp",       80,  80, true},
    {SpriteId::stance7,       "sprites/santa07.bmp",       80,  80, true},
    {SpriteId::stance8,       "sprites/santa08.bmp",       80,  80, true},
    {SpriteId::kickLeft0,     "sprites/santa03.bmp",       80,  80, true},
    {SpriteId::kickLeft1,     "sprites/santakopl01.bmp",   80,  80, true},
    {SpriteId::kickUp0,       "sprites/santa05.bmp",       80,  80, true},
    {SpriteId::kickUp1,       "sprites/santakopup01.bmp",  80,  80, true},
    {SpriteId::kickRight0,    "sprites/santa07.bmp",       80,  80, true},
    {SpriteId::kickRight1,    "sprites/santakopr01.bmp",   80,  80, true},
    {SpriteId::couple,        "sprites/milenci.bmp",       46,  46, true},
    {SpriteId::missSign,      "sprites/label00.bmp",       80,  30, true},
    {SpriteId::popup10,       "sprites/label10.bmp",       80,  30, true},
    {SpriteId::popup20,       "sprites/label20.bmp",       80,  30, true},
    {SpriteId::popup40,       "sprites/label40.bmp",       80,  30, true},
    {SpriteId::popup50,       "sprites/label50.bmp",       80,  30, true},
    {SpriteId::popup100,      "sprites/label100.bmp",      80,  30, true},
    {SpriteId::popupMinus20,  "sprites/label-20.bmp",      80,  30, true},
    {SpriteId::popupMinus50,  "sprites/label-50.bmp",      80,  30, true},
}};

inline constexpr std::array<SoundEntry, kSoundCount> kSoundTable{{
    {SoundId::scream,         "sounds/screem.wav", 1, 22050, 16,  58112},
    {SoundId::click,          "sounds/click.wav",  1, 11025, 16,   5494},
    {SoundId::hover,          "sounds/over.wav",   1, 11127, 16,    864},
    {SoundId::coupleSigh,     "sounds/sex1.wav",   1, 22050, 16, 106880},
    {SoundId::coupleBliss,    "sounds/sex2.wav",   1, 44100, 16, 145984},
    {SoundId::grunt,          "sounds/uh.wav",     1, 11000,  8,   6520},
    {SoundId::wow,            "sounds/wow.wav",    2, 16000, 16,  98924},
    {SoundId::ooh,            "sounds/oo.wav",     1, 22050, 16,  26460},
    {SoundId::thanks,         "sounds/thank.wav",  2, 22050, 16,  71968},
    {SoundId::heartbeat,      "sounds/tep.wav",    2, 44100, 16, 206552},
    {SoundId::cough,          "sounds/kasel.wav",  2, 44100, 16, 194552},
}};

// The interface's blips; every other effect makes the music give way while it sounds.
inline constexpr std::array<SoundId, 2> kInterfaceSounds{SoundId::click, SoundId::hover};

constexpr bool ducksMusic(SoundId id)
{
    for (SoundId blip : kInterfaceSounds)
        if (blip == id)
            return false;
    return true;
}

// clang-format on

// Each table lists every id once, in the ids' order, so an id is its entry's index.
constexpr bool tablesFollowTheIds()
{
    // Equality in every row rules out gaps, duplicates and swaps at once. With phone and
    // television exchanged, row 1 would hold the id that belongs to row 2, and the result would be
    // false.
    for (size_t i = 0; i < kSpriteTable.size(); ++i)
        if (indexOf(kSpriteTable[i].id) != i)
            return false;
    for (size_t i = 0; i < kSoundTable.size(); ++i)
        if (indexOf(kSoundTable[i].id) != i)
            return false;
    return true;
}
// Loading would not notice a misplaced row, since the row still agrees with its own file; the
// lookup by id would simply return another asset.
static_assert(tablesFollowTheIds(), "the catalogue tables and base/AssetIds.h list the assets in different orders");

// clang-format off
// Window pictures by parent: the window, the game-over panel, the menu screen, the three
// information panels. The close buttons of the panels show the game-over OK button's pictures.
// The keys card and its page buttons come last: drawn for the help panel, shown by no control yet.
inline constexpr std::array<PictureEntry, 55> kPictureTable{{
    {"Image1",   "pictures/Image1.jpg",   PictureKind::Jpeg,   640, 480, kNoSeeThrough, {}},
    {"Image2",   "pictures/Image2.bmp",   PictureKind::Bitmap,  46,  46, 0x00FF00,      {}},
    {"Image3",   "pictures/Image3.bmp",   PictureKind::Bitmap,  46,  46, 0x00FF00,      {}},
    {"santa1",   "pictures/santa1.bmp",   PictureKind::Bitmap,  60,  60, 0x00FF00,      {}},
    {"santa2",   {},                      PictureKind::Bitmap,  60,  60, 0x00FF00,      "santa1"},
    {"santa3",   {},                      PictureKind::Bitmap,  60,  60, 0x00FF00,      "santa1"},
    {"Image4",   "pictures/Image4.bmp",   PictureKind::Bitmap,  34,  34, 0xE8E8E8,      {}},
    {"Image5",   "pictures/Image5.bmp",   PictureKind::Bitmap,  37,  37, 0xE8E8E8,      {}},
    {"Image11",  "pictures/Image11.bmp",  PictureKind::Bitmap,  64,  32, 0x004080,      {}},
    {"menu",     "pictures/menu.bmp",     PictureKind::Bitmap,  64,  32, 0x004080,      {}},
    {"zvukoff",  "pictures/zvukoff.bmp",  PictureKind::Bitmap,  29,  31, kNoSeeThrough, {}},
    {"zvukon",   "pictures/zvukon.bmp",   PictureKind::Bitmap,  41,  32, kNoSeeThrough, {}},
    {"Image22",  "pictures/Image22.bmp",  PictureKind::Bitmap,  55,  14, 0xE9E9E9,      {}},
    {"pomalu2",  "pictures/pomalu2.bmp",  PictureKind::Bitmap,  55,  14, 0xE9E9E9,      {}},
    {"rychle1",  "pictures/rychle1.bmp",  PictureKind::Bitmap,  53,  14, 0xE9E9E9,      {}},
    {"rychle2",  "pictures/rychle2.bmp",  PictureKind::Bitmap,  53,  14, 0xE9E9E9,      {}},

    {"Image6",   "pictures/Image6.jpg",   PictureKind::Jpeg,   200, 100, kNoSeeThrough, {}},
    {"Image7",   "pictures/Image7.jpg",   PictureKind::Jpeg,    58,  23, kNoSeeThrough, {}},
    {"Image8",   "pictures/Image8.jpg",   PictureKind::Jpeg,    58,  23, kNoSeeThrough, {}},
    {"nosave",   "pictures/nosave.jpg",   PictureKind::Jpeg,   116,  24, kNoSeeThrough, {}},
    {"Image10",  "pictures/Image10.jpg",  PictureKind::Jpeg,   116,  24, kNoSeeThrough, {}},
    {"Image9",   "pictures/Image9.jpg",   PictureKind::Jpeg,   200,  30, kNoSeeThrough, {}},
    {"nosave2",  "pictures/nosave2.jpg",  PictureKind::Jpeg,   116,  24, kNoSeeThrough, {}},
    {"ok2",      "pictures/ok2.jpg",      PictureKind::Jpeg,    58,  23, kNoSeeThrough, {}},

    {"Image12",  "pictures/Image12.jpg",  PictureKind::Jpeg,   640, 480, kNoSeeThrough, {}},
    {"Image13",  "pictures/Image13.jpg",  PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"start2",   "pictures/start2.jpg",   PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"Image15",  "pictures/Image15.jpg",  PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"Image16",  "pictures/Image16.jpg",  PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"Image17",  "pictures/Image17.jpg",  PictureKind::Jpeg,   129,  31, kNoSeeThrough, {}},
    {"Image18",  "pictures/Image18.jpg",  PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"help2",    "pictures/help2.jpg",    PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"odkazy2",  "pictures/odkazy2.jpg",  PictureKind::Jpeg,   129,  31, kNoSeeThrough, {}},
    {"exit2",    "pictures/exit2.jpg",    PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"score2",   "pictures/score2.jpg",   PictureKind::Jpeg,   111,  34, kNoSeeThrough, {}},
    {"Image21",  {},                      PictureKind::None,   153,  33, kNoSeeThrough, {}},

    {"Image14",  "pictures/Image14.jpg",  PictureKind::Jpeg,   170, 270, kNoSeeThrough, {}},
    {"helpok",   {},                      PictureKind::Jpeg,    58,  23, kNoSeeThrough, "Image8"},
    {"helpok2",  {},                      PictureKind::Jpeg,    58,  23, kNoSeeThrough, "ok2"},
    {"Image19",  "pictures/Image19.jpg",  PictureKind::Jpeg,   170, 270, kNoSeeThrough, {}},
    {"okscore",  {},                      PictureKind::Jpeg,    58,  23, kNoSeeThrough, "Image8"},
    {"okscore2", {},                      PictureKind::Jpeg,    58,  23, kNoSeeThrough, "ok2"},
    {"Image20",  "pictures/Image20.jpg",  PictureKind::Jpeg,   170, 270, kNoSeeThrough, {}},
    {"linksok",  {},                      PictureKind::Jpeg,    58,  23, kNoSeeThrough, "Image8"},
    {"linksok2", {},                      PictureKind::Jpeg,    58,  23, kNoSeeThrough, "ok2"},
    {"Image23",  {},                      PictureKind::None,   145,  73, kNoSeeThrough, {}},
    {"Image24",  {},                      PictureKind::None,   161,  49, kNoSeeThrough, {}},

    {"Image25",  "pictures/Image25.jpg",  PictureKind::Jpeg,   170, 270, kNoSeeThrough, {}},
    {"Image26",  "pictures/Image26.jpg",  PictureKind::Jpeg,    96,  23, kNoSeeThrough, {}},
    {"klavesy2", "pictures/klavesy2.jpg", PictureKind::Jpeg,    96,  23, kNoSeeThrough, {}},
    {"Image27",  "pictures/Image27.jpg",  PictureKind::Jpeg,    96,  23, kNoSeeThrough, {}},
    {"zpet2",    "pictures/zpet2.jpg",    PictureKind::Jpeg,    96,  23, kNoSeeThrough, {}},
    {"Image28",  "pictures/Image28.jpg",  PictureKind::Jpeg,   170, 270, kNoSeeThrough, {}},
    {"Image29",  "pictures/Image29.jpg",  PictureKind::Jpeg,   107,  38, kNoSeeThrough, {}},
    {"denni2",   "pictures/denni2.jpg",   PictureKind::Jpeg,   107,  38, kNoSeeThrough, {}},
}};
// clang-format on

// What the menu needs before it takes a tap: its own screen's pictures and the window's small
// ones, and the interface's blips. Where the files come after start-up (the browser) these come
// first and the rest (the village, the panels, the dialog, the sprites, the round's effects)
// while the player looks at the menu.
enum class AssetStage { menu, round };

// clang-format off
inline constexpr std::array<std::string_view, 24> kMenuStagePictures{
    "Image2", "Image3", "santa1", "Image4", "Image5", "Image11", "menu", "zvukoff", "zvukon", "Image22",
    "pomalu2", "rychle1", "rychle2",
    "Image12", "Image13", "start2", "Image15", "Image16", "Image17", "Image18", "help2", "odkazy2", "exit2", "score2",
};
// clang-format on

constexpr AssetStage pictureStage(std::string_view control)
{
    for (std::string_view menu : kMenuStagePictures)
        if (menu == control)
            return AssetStage::menu;
    return AssetStage::round;
}

constexpr AssetStage soundStage(SoundId id)
{
    return ducksMusic(id) ? AssetStage::round : AssetStage::menu;
}

} // namespace kobrlin
