// The embedded catalogue against the expectations below, written out independently of
// assets/CatalogueTables.h so that a slip in either shows up; the sounds' formats are the
// table's own, checked against the files themselves.
#include "assets/Catalogue.h"
#include "assets/CatalogueTables.h"
#include "assets/Decoders.h"
#include "assets/SoundTakes.h"
#include "base/Embedded.h"
#include "base/GameError.h"
#include "game/Gifts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace kobrlin {
namespace {

// A copy would share the decoded assets' owner.
static_assert(!std::is_copy_constructible_v<Catalogue> && !std::is_copy_assignable_v<Catalogue>);

// One Catalogue serves the whole suite instead of one per test. Tests reach it only through the
// const cat(), so no test can change what the next one sees and their order does not matter.
class CatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue_ = std::make_unique<Catalogue>(); }
    static void TearDownTestSuite() { catalogue_.reset(); }
    static const Catalogue& cat() { return *catalogue_; }

private:
    // Null before SetUpTestSuite and after TearDownTestSuite, and cat() dereferences it unchecked,
    // so cat() must not be called outside a running test, for instance while another static is
    // initialised.
    static inline std::unique_ptr<Catalogue> catalogue_;
};

struct SpriteCase {
    std::string name;
    int width;
    int height;
    // Expected value of Sprite::transparent. When true, the picture must also hold at least one
    // pixel of exactly kKeyGreen and no other pixel that nearGreen accepts.
    bool keyed;
    std::string sameAs; // alias: must show exactly this sprite's picture
};

// Lists 36 sprites: the background, 12 gifts, 8 stances, 3 kicks, 3 aliases, the couple and 8
// labels. The order is free, since each case is looked up by name; only the total is compared with
// the catalogue's.
std::vector<SpriteCase> spriteCases()
{
    std::vector<SpriteCase> cases{{"namesti", 425, 296, false, ""}};
    for (const char* gift :
         {"mobil", "tele", "plet", "condom", "gel", "vibr", "prkno", "bryle", "triko", "hul", "palka", "lampa"}) {
        cases.push_back({gift, 41, 37, true, ""});
    }
    for (int pose = 1; pose <= 8; ++pose) {
        cases.push_back({"santa0" + std::to_string(pose), 80, 80, true, ""});
    }
    for (const char* kick : {"santakopl01", "santakopr01", "santakopup01"}) {
        cases.push_back({kick, 80, 80, true, ""});
    }
    cases.push_back({"santakopl00", 80, 80, true, "santa03"});
    cases.push_back({"santakopr00", 80, 80, true, "santa07"});
    cases.push_back({"santakopup00", 80, 80, true, "santa05"});
    cases.push_back({"milenci", 46, 46, true, ""});
    for (const char* label :
         {"label00", "label10", "label20", "label40", "label50", "label100", "label-20", "label-50"}) {
        cases.push_back({label, 80, 30, true, ""});
    }
    return cases;
}

// Finds a name's position in kSpriteNames and returns the catalogue's entry at the same index, so
// both lists must run in the same order; the size and key test compares the returned name to catch
// a shift. An unknown name throws, which fails the calling test instead of handing back a wrong
// sprite.
const Sprite& spriteNamed(const Catalogue& catalogue, const std::string& name)
{
    for (size_t i = 0; i < kSpriteNames.size(); ++i)
        if (kSpriteNames[i] == name)
            return catalogue.sprites()[i];
    throw std::out_of_range("no sprite " + name);
}

// Takes pixels as 0xAARRGGBB and ignores alpha. All three bounds are strict: 0xFF45C945 (69, 201,
// 69) counts as near green, 0xFF46C945 with its red of 70 does not. The caller leaves out the key
// itself before asking.
bool nearGreen(uint32_t px)
{
    const uint32_t r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
    return g > 200 && r < 70 && b < 70;
}

TEST_F(CatalogueTest, EverySpriteHasItsSizeAndKey)
{
    const std::vector<SpriteCase> cases = spriteCases();
    ASSERT_EQ(cat().sprites().size(), cases.size());
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Sprite& sprite = spriteNamed(cat(), c.name);
        EXPECT_EQ(sprite.name, c.name);
        EXPECT_EQ(sprite.image.width, c.width);
        EXPECT_EQ(sprite.image.height, c.height);
        ASSERT_EQ(sprite.image.pixels.size(), static_cast<size_t>(c.width) * c.height);
        EXPECT_EQ(sprite.transparent, c.keyed);
        EXPECT_EQ(sprite.transparentColor, kKeyGreen);
        size_t keyPixels = 0;
        size_t greenish = 0;
        size_t translucent = 0;
        for (uint32_t px : sprite.image.pixels) {
            keyPixels += px == kKeyGreen;
            greenish += px != kKeyGreen && nearGreen(px);
            translucent += (px >> 24) != 0xFF;
        }
        EXPECT_EQ(translucent, 0u) << "sprites are opaque; the key is a colour, not alpha";
        if (c.keyed) {
            EXPECT_GT(keyPixels, 0u) << "a keyed sprite shows its see-through colour somewhere";
            EXPECT_EQ(greenish, 0u) << "opaque pixels close to the green key";
        }
        if (!c.sameAs.empty()) {
            EXPECT_EQ(sprite.image.pixels, spriteNamed(cat(), c.sameAs).image.pixels);
        }
    }
}

// Index 0 is the background and gift type t sits at index t + 1, so type 3 is the fifth sprite.
// The size check makes index kGiftTypeCount valid. giftSprite must give a sprite for each type
// from 0 to kGiftTypeCount - 1, as its result is dereferenced unchecked.
TEST_F(CatalogueTest, GiftSpritesFollowGiftTypesInListOrder)
{
    const std::vector<Sprite>& sprites = cat().sprites();
    ASSERT_GT(sprites.size(), static_cast<size_t>(kGiftTypeCount));
    EXPECT_EQ(sprites[0].name, "namesti");
    for (int type = 0; type < kGiftTypeCount; ++type) {
        EXPECT_EQ(sprites[static_cast<size_t>(type) + 1].name, spriteName(*giftSprite(type)));
    }
}

TEST_F(CatalogueTest, EveryIdHasItsEntryUnderItsName)
{
    // Compares addresses, not contents: the lookup by id has to return the list's own element, so
    // the numeric value of each id is its index in the list. Sprites with equal pixels, such as an
    // alias and its stance, could not be told apart by their pictures.
    for (size_t i = 0; i < kSpriteCount; ++i)
        EXPECT_EQ(&cat().sprite(static_cast<SpriteId>(i)), &cat().sprites()[i]);
    for (size_t i = 0; i < kSoundCount; ++i) {
        const Sound& sound = cat().sound(static_cast<SoundId>(i));
        EXPECT_EQ(&sound, &cat().sounds()[i]);
        EXPECT_EQ(sound.name, kSoundNames[i]);
    }
    // Every popup the scoring table can show has its sprite.
    for (const GiftType& gift : kGiftTypes)
        for (const Award& award : gift.awards)
            EXPECT_NO_THROW(spriteNamed(cat(), "label" + std::to_string(award.points))) << award.points;
}

// Returns a file of the source tree byte for byte. A file that cannot be opened yields an empty
// vector and no error, so callers check the size or emptiness before they compare.
std::vector<uint8_t> readSourceFile(const std::string& relative)
{
    std::ifstream in(std::string(KOBRLIN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CatalogueTest, EverySoundHasItsFormatAndTheStoredSamples)
{
    ASSERT_EQ(cat().sounds().size(), kSoundTable.size());
    for (const SoundEntry& entry : kSoundTable) {
        SCOPED_TRACE(entry.file);
        const Sound& sound = cat().sound(entry.id);
        EXPECT_EQ(sound.format.channels, entry.channels);
        EXPECT_EQ(sound.format.sampleRate, entry.sampleRate);
        EXPECT_EQ(sound.format.bitsPerSample, entry.bitsPerSample);
        ASSERT_EQ(sound.data.size(), entry.dataBytes);
        const std::vector<uint8_t> file = readSourceFile("assets/" + std::string(entry.file));
        // The file must be exactly 44 bytes longer than its samples, the length of the plain WAV
        // header, so 5494 sample bytes need a file of 5538. This assertion has to precede the
        // comparison below: that one is given no end for the file, and a short file would be read
        // past its end.
        ASSERT_EQ(file.size(), entry.dataBytes + 44);
        EXPECT_TRUE(std::equal(sound.data.begin(), sound.data.end(), file.begin() + 44));
    }
}

// The rewards' further takes follow their effect's first, in the table's order, each with its
// format and stored samples; every effect but the interface's blips makes the music give way.
TEST_F(CatalogueTest, EachRewardCarriesItsFurtherTakesAndEveryEffectButTheBlipsDucksTheMusic)
{
    // Takes met so far for each sound, by sound index. The count before an entry is also the index
    // of its take, so the second entry of one sound is compared with moreTakes[1]; the catalogue
    // has to keep the table's order within a sound.
    std::vector<size_t> seen(kSoundTable.size(), 0);
    for (const SoundEntry& entry : kSoundTakeTable) {
        SCOPED_TRACE(entry.file);
        const Sound& sound = cat().sound(entry.id);
        ASSERT_LT(seen[indexOf(entry.id)], sound.moreTakes.size());
        const SoundTake& take = sound.moreTakes[seen[indexOf(entry.id)]++];
        EXPECT_EQ(take.format.channels, entry.channels);
        EXPECT_EQ(take.format.sampleRate, entry.sampleRate);
        EXPECT_EQ(take.format.bitsPerSample, entry.bitsPerSample);
        const std::vector<uint8_t> file = readSourceFile("assets/" + std::string(entry.file));
        ASSERT_EQ(file.size(), entry.dataBytes + 44);
        ASSERT_EQ(take.data.size(), entry.dataBytes);
        EXPECT_TRUE(std::equal(take.data.begin(), take.data.end(), file.begin() + 44));
    }
    // The opposite check: no sound may carry takes the table does not list. The pointer difference
    // is the sound's index, which works because the list is contiguous and ordered by id.
    for (const Sound& sound : cat().sounds())
        EXPECT_EQ(sound.moreTakes.size(), seen[&sound - cat().sounds().data()]) << sound.name;
    // moreTakes leaves out the first take, which is the sound itself, hence the + 1: each of these
    // four needs at least one further take.
    for (SoundId reward : {SoundId::thanks, SoundId::wow, SoundId::coupleSigh, SoundId::coupleBliss})
        EXPECT_GE(cat().sound(reward).moreTakes.size() + 1, 2u) << soundName(reward);
    for (const SoundEntry& entry : kSoundTable)
        EXPECT_EQ(cat().sound(entry.id).ducksMusic, entry.id != SoundId::click && entry.id != SoundId::hover)
            << entry.file;
}

TEST_F(CatalogueTest, EmbeddedBytesAreTheFilesOnDisk)
{
    // The sum below is 231 files. Its first two numbers agree with the cases in this file: 36
    // sprites less 3 aliases make 33, and 52 controls with a picture less 8 aliases make 44. An
    // added asset has to be counted here too.
    const std::vector<std::string_view> paths = embeddedAssetPaths();
    // Czech sprites, pictures (the keys card and its 4 page buttons among them, the help for touch,
    // the day's round's button and its twin), sounds (and the rewards' 6 further takes) and the
    // icon; the English twins (2 sprites, 24 pictures); the English message catalogue, compiled at
    // build time; the demo's replay; the Slovak, Polish and German twins (2 sprites each, 32, 33
    // and 34 pictures) and their three catalogues.
    EXPECT_EQ(paths.size(), 33u + 44u + 11u + 6u + 1u + 26u + 1u + 1u + (34u + 35u + 36u) + 3u);
    for (std::string_view path : paths) {
        SCOPED_TRACE(std::string(path));
        std::span<const uint8_t> embedded = embeddedAsset(path);
        if (path.starts_with("messages/")) {
            EXPECT_FALSE(embedded.empty());
            continue;
        }
        const std::vector<uint8_t> file = readSourceFile("assets/" + std::string(path));
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin(), file.end()));
    }
    // An unknown path gives an empty span, not a throw; expectFileFormat relies on this to show
    // that a picture exists in one format only.
    EXPECT_TRUE(embeddedAsset("sprites/nothing.bmp").empty());
}

enum class Kind { jpeg, bitmap, none };

struct PictureCase {
    const char* control;
    Kind kind;
    int width;
    int height;
    // Empty for an opaque picture. The alpha byte is missing here: transparentColor holds the
    // colour with alpha 0xFF, the left-out pixels hold it with alpha 0.
    std::optional<uint32_t> seeThrough; // RGB
    const char* aliasOf;
};

// The two greys are one step apart, 232 and 233 per channel, and are compared exactly, so one
// cannot replace the other.
constexpr uint32_t kGreen = 0x00FF00, kGrey232 = 0xE8E8E8, kBlue = 0x004080, kGrey233 = 0xE9E9E9;

// 55 controls, 3 of them without a picture. Each alias stands after the control it names, so that
// control has already passed its null check when the alias is compared.
const PictureCase kPictureCases[] = {
    {"Image1", Kind::jpeg, 640, 480, {}, nullptr},        {"Image2", Kind::bitmap, 46, 46, kGreen, nullptr},
    {"Image3", Kind::bitmap, 46, 46, kGreen, nullptr},    {"santa1", Kind::bitmap, 60, 60, kGreen, nullptr},
    {"santa2", Kind::bitmap, 60, 60, kGreen, "santa1"},   {"santa3", Kind::bitmap, 60, 60, kGreen, "santa1"},
    {"Image4", Kind::bitmap, 34, 34, kGrey232, nullptr},  {"Image5", Kind::bitmap, 37, 37, kGrey232, nullptr},
    {"Image11", Kind::bitmap, 64, 32, kBlue, nullptr},    {"menu", Kind::bitmap, 64, 32, kBlue, nullptr},
    {"zvukoff", Kind::bitmap, 29, 31, {}, nullptr},       {"zvukon", Kind::bitmap, 41, 32, {}, nullptr},
    {"Image22", Kind::bitmap, 55, 14, kGrey233, nullptr}, {"pomalu2", Kind::bitmap, 55, 14, kGrey233, nullptr},
    {"rychle1", Kind::bitmap, 53, 14, kGrey233, nullptr}, {"rychle2", Kind::bitmap, 53, 14, kGrey233, nullptr},
    {"Image6", Kind::jpeg, 200, 100, {}, nullptr},        {"Image7", Kind::jpeg, 58, 23, {}, nullptr},
    {"Image8", Kind::jpeg, 58, 23, {}, nullptr},          {"nosave", Kind::jpeg, 116, 24, {}, nullptr},
    {"Image10", Kind::jpeg, 116, 24, {}, nullptr},        {"Image9", Kind::jpeg, 200, 30, {}, nullptr},
    {"nosave2", Kind::jpeg, 116, 24, {}, nullptr},        {"ok2", Kind::jpeg, 58, 23, {}, nullptr},
    {"Image12", Kind::jpeg, 640, 480, {}, nullptr},       {"Image13", Kind::jpeg, 111, 34, {}, nullptr},
    {"start2", Kind::jpeg, 111, 34, {}, nullptr},         {"Image15", Kind::jpeg, 111, 34, {}, nullptr},
    {"Image16", Kind::jpeg, 111, 34, {}, nullptr},        {"Image17", Kind::jpeg, 129, 31, {}, nullptr},
    {"Image18", Kind::jpeg, 111, 34, {}, nullptr},        {"help2", Kind::jpeg, 111, 34, {}, nullptr},
    {"odkazy2", Kind::jpeg, 129, 31, {}, nullptr},        {"exit2", Kind::jpeg, 111, 34, {}, nullptr},
    {"score2", Kind::jpeg, 111, 34, {}, nullptr},         {"Image21", Kind::none, 0, 0, {}, nullptr},
    {"Image14", Kind::jpeg, 170, 270, {}, nullptr},       {"helpok", Kind::jpeg, 58, 23, {}, "Image8"},
    {"helpok2", Kind::jpeg, 58, 23, {}, "ok2"},           {"Image19", Kind::jpeg, 170, 270, {}, nullptr},
    {"okscore", Kind::jpeg, 58, 23, {}, "Image8"},        {"okscore2", Kind::jpeg, 58, 23, {}, "ok2"},
    {"Image20", Kind::jpeg, 170, 270, {}, nullptr},       {"linksok", Kind::jpeg, 58, 23, {}, "Image8"},
    {"linksok2", Kind::jpeg, 58, 23, {}, "ok2"},          {"Image23", Kind::none, 0, 0, {}, nullptr},
    {"Image24", Kind::none, 0, 0, {}, nullptr},           {"Image25", Kind::jpeg, 170, 270, {}, nullptr},
    {"Image26", Kind::jpeg, 96, 23, {}, nullptr},         {"klavesy2", Kind::jpeg, 96, 23, {}, nullptr},
    {"Image27", Kind::jpeg, 96, 23, {}, nullptr},         {"zpet2", Kind::jpeg, 96, 23, {}, nullptr},
    {"Image28", Kind::jpeg, 170, 270, {}, nullptr},       {"Image29", Kind::jpeg, 107, 38, {}, nullptr},
    {"denni2", Kind::jpeg, 107, 38, {}, nullptr},
};

// The picture's own file: 24-bit BMP or baseline JPEG as its kind says.
void expectFileFormat(const PictureCase& c)
{
    // A failed ASSERT in this helper only returns to the calling test, which goes on with the
    // pixel checks.
    const std::string stem = std::string("pictures/") + c.control;
    if (c.kind == Kind::bitmap) {
        std::span<const uint8_t> bytes = embeddedAsset(stem + ".bmp");
        // The two BMP headers take 14 + 40 = 54 bytes, so more than 54 means something follows
        // them, and it makes index 28 valid. That byte is the low half of the 16-bit depth field,
        // 14 bytes into the second header.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[28], 24) << "bits per pixel";
        EXPECT_TRUE(embeddedAsset(stem + ".jpg").empty());
    } else {
        std::span<const uint8_t> bytes = embeddedAsset(stem + ".jpg");
        ASSERT_FALSE(bytes.empty());
        EXPECT_NO_THROW(decodeJpeg(bytes)) << "baseline JPEG";
        EXPECT_TRUE(embeddedAsset(stem + ".bmp").empty());
    }
}

TEST_F(CatalogueTest, EveryWindowPictureHasItsSizeFormatAndSeeThroughColour)
{
    size_t withPicture = 0;
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.control);
        const Picture* picture = cat().picture(c.control);
        if (c.kind == Kind::none) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ++withPicture;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->control, c.control);
        const Image& image = picture->image;
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(c.width) * c.height);
        if (c.aliasOf) {
            EXPECT_EQ(image.pixels, cat().picture(c.aliasOf)->image.pixels);
        } else {
            expectFileFormat(c);
        }
        if (!c.seeThrough) {
            EXPECT_FALSE(picture->transparentColor.has_value());
            for (uint32_t px : image.pixels) {
                ASSERT_EQ(px >> 24, 0xFFu) << "a picture without see-through colour is opaque";
            }
            continue;
        }
        ASSERT_TRUE(picture->transparentColor.has_value());
        // For pure green the colour is stored as 0xFF00FF00, while a left-out pixel reads
        // 0x0000FF00.
        EXPECT_EQ(*picture->transparentColor, 0xFF000000u | *c.seeThrough);
        EXPECT_EQ(image.at(0, c.height - 1), *c.seeThrough) << "bottom-left pixel, left out";
        size_t opaque = 0;
        for (uint32_t px : image.pixels) {
            const uint32_t alpha = px >> 24;
            ASSERT_TRUE(alpha == 0 || alpha == 0xFF);
            // Both directions are checked: a left-out pixel has the see-through colour, and no
            // opaque pixel has it. Either alone would let a wrong mask pass.
            if (alpha == 0) {
                ASSERT_EQ(px, *c.seeThrough) << "only the see-through colour is left out";
            } else {
                ASSERT_NE(px & 0xFFFFFFu, *c.seeThrough) << "every pixel of the see-through colour is left out";
                ++opaque;
            }
        }
        EXPECT_GT(opaque, 0u);
    }
    // Finds pictures the catalogue has beyond this table: 55 cases less the 3 without one make 52.
    EXPECT_EQ(cat().pictures().size(), withPicture);
    EXPECT_EQ(cat().picture("image1"), nullptr) << "control names are exact";
}

// What a page brings per language: that language's pictures only, every file the catalogue
// reads once, the menu's before the round's, and the menu's enough for the menu screen.
TEST_F(CatalogueTest, EachLanguagesFilesAreItsOwnOnceEachTheMenusFirst)
{
    for (size_t row = 0; row < i18n::kLanguages.size(); ++row) {
        const i18n::Language language(row);
        const std::string code(language.row().code);
        SCOPED_TRACE(code);
        const std::vector<CatalogueFile> files = catalogueFiles(language);
        // Paths met earlier in this list; each is looked for before it is added, so a second
        // occurrence fails.
        std::vector<std::string_view> seen;
        // Stays true from the first round file on, so a menu file anywhere after it fails, not
        // just directly after.
        bool roundSeen = false;
        size_t menu = 0;
        for (const CatalogueFile& f : files) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), f.file), 0) << f.file;
            seen.push_back(f.file);
            EXPECT_FALSE(f.stage == AssetStage::menu && roundSeen) << f.file << " comes after the round's";
            roundSeen = roundSeen || f.stage == AssetStage::round;
            menu += f.stage == AssetStage::menu ? 1 : 0;
            EXPECT_FALSE(embeddedAsset(f.file).empty()) << f.file << " is built in here";
            // A lettered file of another language never: only shared ones and this language's.
            for (const i18n::LanguageRow& other : i18n::kLanguages)
                if (other.code != code)
                    EXPECT_EQ(f.file.find("/" + std::string(other.code) + "/"), std::string_view::npos) << f.file;
        }
        // The menu screen, its buttons and the window's small pictures, and the two blips.
        EXPECT_EQ(menu, kMenuStagePictures.size() + 2);
        for (const i18n::PictureTwin& twin : language.row().pictureTwins)
            EXPECT_EQ(std::count(seen.begin(), seen.end(), twin.file), 1) << twin.file;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string_view("sprites/namesti.bmp")), 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string_view("sounds/sex2-2.wav")), 1);
    }
}

TEST_F(CatalogueTest, IconIsThirtyTwoSquareWithItsMask)
{
    const Image& icon = cat().icon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.pixels.size(), 32u * 32u);
    // Only alpha 0 and 0xFF are counted, so any half-transparent pixel makes the sum fall short of
    // 1024.
    size_t opaque = 0;
    size_t seeThrough = 0;
    for (uint32_t px : icon.pixels) {
        opaque += (px >> 24) == 0xFF;
        seeThrough += (px >> 24) == 0;
    }
    EXPECT_EQ(opaque + seeThrough, icon.pixels.size()) << "the mask is all or nothing";
    EXPECT_GT(seeThrough, 0u) << "the transparency mask is applied";
    // More than 512 of the 1024 pixels must be opaque, which a mask applied the wrong way round
    // would fail.
    EXPECT_GT(opaque, icon.pixels.size() / 2);
}

} // namespace
} // namespace kobrlin
