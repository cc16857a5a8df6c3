/*
 * Turns the embedded files named by the tables into sprites, sounds and pictures, and checks each
 * against the size or format its table row states. Where files may arrive after start-up, absent
 * ones are counted, and a later pass decodes only what is not in yet. Sprites and sounds have a
 * fixed slot per id; pictures are appended as they come and found through an index. Storage is
 * sized once at the start, so references handed out stay valid through later passes and through a
 * change of language, which swaps images in place.
 */
#include "assets/Catalogue.h"

#include "assets/CatalogueTables.h"
#include "assets/CursorFile.h"
#include "assets/Decoders.h"
#include "assets/SoundTakes.h"
#include "base/Embedded.h"
#include "base/GameError.h"
#include "i18n/Messages.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kobrlin {
namespace {

// An empty span counts as missing, so a file of zero length is refused as well.
std::span<const uint8_t> fileBytes(std::string_view file)
{
    std::span<const uint8_t> bytes = embeddedAsset(file);
    if (bytes.empty()) {
        throw GameError(i18n::tr("Embedded file %s is missing", file));
    }
    return bytes;
}

// Decodes with the decoder's complaint prefixed by the file's name.
template <typename Decode> auto decodeFile(std::string_view file, Decode decode)
{
    // Only a GameError gets the file's name; other exceptions pass through unchanged.
    try {
        return decode(fileBytes(file));
    } catch (const GameError& e) {
        throw GameError(i18n::tr("Embedded file %s: %s", file, e.what()));
    }
}

void checkSize(const Image& image, std::string_view file, int width, int height)
{
    if (image.width != width || image.height != height) {
        throw GameError(
            i18n::tr("Embedded file %s is %dx%d, expected %dx%d", file, image.width, image.height, width, height));
    }
}

// The file a sprite or picture shows in the language of `twins`.
std::string_view fileFor(std::string_view name, std::string_view file, std::span<const i18n::PictureTwin> twins)
{
    for (const i18n::PictureTwin& twin : twins)
        if (twin.name == name)
            return twin.file;
    return file;
}

// Counted in bytes, not samples: at 16 bits it allows 128 samples over all channels, at 8 bits
// 256.
constexpr size_t kCodecSlackBytes = 256;

Image decodeIcon()
{
    // The icon is refused both when nothing could be read and when the image found has another
    // size than asked for.
    std::optional<CursorImage> icon = readCursor(fileBytes(kIconFile), kIconSize);
    if (!icon || icon->image.width != kIconSize || icon->image.height != kIconSize) {
        throw GameError(i18n::tr("Embedded file %s is not a 32x32 icon", kIconFile));
    }
    return std::move(icon->image);
}

} // namespace

// The catalogue's whole state. The flags are set only after a row was decoded and checked, so a
// pass can be repeated and takes up just the rows still open.
struct Catalogue::Impl {
    explicit Impl(i18n::Language l) : language(l) {}
    void decodeAll();
    void decodeArrived();
    void decodeSprites();
    void decodeSounds();
    void decodePictures();

    i18n::Language language;
    std::vector<Sprite> sprites;                               // every id; a placeholder until its file is in
    std::vector<bool> spriteIn;                                // by SpriteId
    std::vector<Sound> sounds;                                 // every id; no data until its file is in
    std::vector<bool> soundIn;                                 // by SoundId
    std::vector<Picture> pictures;                             // controls with a picture, aliases as copies
    std::unordered_map<std::string_view, size_t> pictureIndex; // keys view pictures' names
    std::vector<bool> pictureIn;                               // by kPictureTable's row
    size_t missing = 0;                                        // files the tables name that are not in yet
    Image icon;
};

namespace {

// Where files come after start-up, one not there yet is no fault: it is decoded when it comes.
bool notYetThere(std::string_view file)
{
    // Where files do not arrive later this is false, and an absent file then ends in the error
    // thrown by fileBytes.
    return kAssetsArriveLater && embeddedAsset(file).empty();
}

} // namespace

void Catalogue::Impl::decodeSprites()
{
    // Sprites that share a file are decoded once.
    std::map<std::string_view, size_t> decodedFiles;
    for (size_t i = 0; i < kSpriteTable.size(); ++i) {
        // A copy, because the file's name may be replaced by the language's twin while the table
        // stays as it is.
        SpriteEntry entry = kSpriteTable[i];
        entry.file = fileFor(entry.name(), entry.file, language.row().spriteTwins);
        if (spriteIn[i]) {
            // A sprite from an earlier pass is entered too, so a later row that shares its file
            // copies the image instead of decoding again.
            decodedFiles.emplace(entry.file, i);
            continue;
        }
        Sprite sprite;
        sprite.name = std::string(entry.name());
        sprite.transparent = entry.transparent;
        sprite.transparentColor = kKeyGreen;
        if (auto seen = decodedFiles.find(entry.file); seen != decodedFiles.end()) {
            sprite.image = sprites[seen->second].image;
        } else if (notYetThere(entry.file)) {
            // Until it comes: nothing to see, in the sprite's size.
            sprite.transparent = true;
            sprite.image.width = entry.width;
            sprite.image.height = entry.height;
            sprite.image.pixels.assign(static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height), kKeyGreen);
            sprites[i] = std::move(sprite);
            // Counts rows, not distinct files: two sprites waiting for one file add 2. Both come
            // in during the same pass, so the count still falls to zero.
            ++missing;
            continue;
        } else {
            sprite.image = decodeFile(entry.file, decodeBmp);
            decodedFiles.emplace(entry.file, i);
        }
        // Checked for each row, also when the image was copied: sprites that share a file must all
        // state its size.
        checkSize(sprite.image, entry.file, entry.width, entry.height);
        // Replaces the placeholder in its own slot, including its forced transparency, so a
        // reference taken earlier now shows the real sprite.
        sprites[i] = std::move(sprite);
        spriteIn[i] = true;
    }
}

void Catalogue::Impl::decodeSounds()
{
    // The browser's effects come as Ogg Vorbis under the WAV's name, decoded here once into the
    // WAV's format and length: the mixer gets what it gets from the WAV.
    auto decodeSound = [](const SoundEntry& entry) {
        DecodedWave wave;
        if (isOggStream(fileBytes(entry.file))) {
            wave = decodeFile(entry.file, [&](auto bytes) { return decodeVorbis(bytes, entry.bitsPerSample); });
            // A codec may round the last frame: a few samples' difference is evened out in silence.
            const size_t want = entry.dataBytes, got = wave.data.size();
            // With 1000 bytes wanted, 900 are filled up by 100 bytes of silence and 1100 are cut.
            // At 1300 the difference of 300 is over the slack, so the data stays as it is and the
            // length check below throws. Silence is 0x80 in 8-bit samples because they are
            // unsigned, and 0 otherwise.
            if (got != want && (got > want ? got - want : want - got) <= kCodecSlackBytes)
                wave.data.resize(want, entry.bitsPerSample == 8 ? 0x80 : 0);
        } else {
            const Wave pcm = decodeFile(entry.file, decodeWav);
            wave = {pcm.format, {pcm.data.begin(), pcm.data.end()}};
        }
        // The length must match exactly by now; the slack applies to Ogg streams only, never to a
        // WAV.
        if (wave.format.channels != entry.channels || wave.format.sampleRate != entry.sampleRate ||
            wave.format.bitsPerSample != entry.bitsPerSample || wave.data.size() != entry.dataBytes) {
            throw GameError(i18n::tr("Embedded file %s has not the catalogue's format", entry.file));
        }
        return SoundTake{wave.format, std::move(wave.data)};
    };
    // An effect is in with all its takes, or not at all.
    auto takesOf = [](SoundId id) {
        std::vector<const SoundEntry*> takes;
        for (const SoundEntry& entry : kSoundTakeTable)
            if (entry.id == id)
                takes.push_back(&entry);
        return takes;
    };
    for (size_t i = 0; i < kSoundTable.size(); ++i) {
        if (soundIn[i])
            continue;
        const SoundEntry& entry = kSoundTable[i];
        const std::vector<const SoundEntry*> more = takesOf(entry.id);
        // All files of the effect are looked for before one is decoded, so no sound stands there
        // with part of its takes.
        bool there = !notYetThere(entry.file);
        for (const SoundEntry* take : more)
            there = there && !notYetThere(take->file);
        if (!there) {
            sounds[i] = Sound{std::string(entry.name()),
                              WaveFormat{entry.channels, entry.sampleRate, entry.bitsPerSample},
                              {},
                              {},
                              ducksMusic(entry.id)};
            // Every file of the effect is counted, even those already there. With two more takes
            // and one file absent this adds 3, and the count falls by 3 when the last one comes.
            missing += 1 + more.size();
            continue;
        }
        SoundTake first = decodeSound(entry);
        sounds[i] = Sound{std::string(entry.name()), first.format, std::move(first.data), {}, ducksMusic(entry.id)};
        for (const SoundEntry* take : more)
            sounds[i].moreTakes.push_back(decodeSound(*take));
        soundIn[i] = true;
    }
}

void Catalogue::Impl::decodePictures()
{
    for (size_t row = 0; row < kPictureTable.size(); ++row) {
        PictureEntry entry = kPictureTable[row];
        entry.file = fileFor(entry.control, entry.file, language.row().pictureTwins);
        // Rows without a picture are passed over and never counted as missing.
        if (pictureIn[row] || entry.kind == PictureKind::None) {
            continue;
        }
        Picture picture;
        picture.control = std::string(entry.control);
        if (!entry.aliasOf.empty()) {
            auto target = pictureIndex.find(entry.aliasOf);
            if (target == pictureIndex.end()) {
                // The picture shown has to stand in an earlier row. If it does and is merely not
                // in yet, this row waits without being counted, as the original's row is counted
                // already. Because the original is handled first, both come in during the same
                // pass. A name found in no earlier row is an error at once.
                if (kAssetsArriveLater &&
                    std::any_of(kPictureTable.begin(), kPictureTable.begin() + row,
                                [&](const PictureEntry& e) { return e.control == entry.aliasOf; }))
                    continue; // shown once the picture it shows is in
                throw GameError(i18n::tr("Picture %s shows the unknown %s", picture.control, entry.aliasOf));
            }
            const Picture& original = pictures[target->second];
            picture.image = original.image;
            picture.transparentColor = original.transparentColor;
        } else if (notYetThere(entry.file)) {
            ++missing;
            continue;
        } else if (entry.kind == PictureKind::Jpeg) {
            picture.image = decodeFile(entry.file, decodeJpeg);
        } else {
            picture.image = decodeFile(entry.file, decodeBmp);
            if (entry.seeThrough != kNoSeeThrough) {
                // The bottom-left pixel names the see-through colour; the window
                // compositor only alpha-tests, so it becomes alpha 0 here.
                const uint32_t key = picture.image.at(0, picture.image.height - 1);
                if ((key & 0xFFFFFFu) != entry.seeThrough) {
                    throw GameError(
                        i18n::tr("Embedded file %s: bottom-left pixel is not the see-through colour", entry.file));
                }
                picture.transparentColor = key;
                for (uint32_t& px : picture.image.pixels) {
                    if (px == key) {
                        px &= 0x00FFFFFFu;
                    }
                }
            }
        }
        // An alias is measured against its own row, so that row must repeat the original's size.
        // Having no file, it is named by its control in the error.
        checkSize(picture.image, entry.file.empty() ? entry.control : entry.file, entry.width, entry.height);
        // Reserved in full: a picture handed out stays where it is when others come.
        pictureIndex.emplace(entry.control, pictures.size());
        pictures.push_back(std::move(picture));
        pictureIn[row] = true;
    }
}

void Catalogue::Impl::decodeArrived()
{
    // Each pass counts from zero what is still absent; rows already in are skipped by their flags
    // and add nothing.
    missing = 0;
    decodeSprites();
    decodeSounds();
    decodePictures();
}

void Catalogue::Impl::decodeAll()
{
    // Sprites and sounds get all their slots now, as they are reached by id. Pictures only get the
    // room, because some rows have none and others come late.
    sprites.resize(kSpriteTable.size());
    spriteIn.assign(kSpriteTable.size(), false);
    sounds.resize(kSoundTable.size());
    soundIn.assign(kSoundTable.size(), false);
    pictures.reserve(kPictureTable.size());
    pictureIn.assign(kPictureTable.size(), false);
    decodeArrived();
}

Catalogue::Catalogue(i18n::Language language) : impl_(std::make_unique<Impl>(language))
{
    impl_->decodeAll();
    // The icon cannot wait: it is read through fileBytes, so its file must be there at
    // construction even where others arrive later.
    impl_->icon = decodeIcon();
}

bool Catalogue::complete() const
{
    return impl_->missing == 0;
}

// True when the count of missing files fell, for instance from 5 to 3. An effect that has only
// some of its takes does not lower it. Once nothing is missing, the call returns without decoding.
bool Catalogue::takeArrived()
{
    const size_t before = impl_->missing;
    if (before == 0)
        return false;
    impl_->decodeArrived();
    return impl_->missing < before;
}

// Lists each file once, in the order of its stage, using the given language's twins. Aliases are
// left out because they have no file of their own.
std::vector<CatalogueFile> catalogueFiles(i18n::Language language)
{
    std::vector<CatalogueFile> files;
    const auto add = [&files](AssetStage stage, std::string_view file) {
        for (CatalogueFile& known : files)
            if (known.file == file) {
                // A file used in several places keeps the earliest stage among them, so it is
                // there for its first use.
                known.stage = std::min(known.stage, stage);
                return;
            }
        files.push_back({stage, file});
    };
    for (const PictureEntry& entry : kPictureTable)
        if (entry.kind != PictureKind::None && entry.aliasOf.empty())
            add(pictureStage(entry.control), fileFor(entry.control, entry.file, language.row().pictureTwins));
    for (const SpriteEntry& entry : kSpriteTable)
        add(AssetStage::round, fileFor(entry.name(), entry.file, language.row().spriteTwins));
    for (const SoundEntry& entry : kSoundTable)
        add(soundStage(entry.id), entry.file);
    for (const SoundEntry& entry : kSoundTakeTable)
        add(soundStage(entry.id), entry.file);
    // Stable, so that within a stage files keep the order they were added in: pictures, sprites,
    // sounds, then further takes.
    std::stable_sort(files.begin(), files.end(),
                     [](const CatalogueFile& a, const CatalogueFile& b) { return a.stage < b.stage; });
    return files;
}

Catalogue::~Catalogue() = default;

// If a file fails to decode, the exception leaves before the current catalogue is touched. Only
// images move over: sounds have no twins by language, so the freshly decoded ones are dropped.
void Catalogue::speak(i18n::Language language)
{
    // Every file decoded before anything changes; then the images move over in place, so that
    // whoever holds a sprite or a picture sees the new language in it.
    Impl fresh(language);
    fresh.decodeAll();
    Impl& d = *impl_;
    // A sprite whose file is not there yet is passed over, so its placeholder never covers an
    // image already shown.
    for (size_t i = 0; i < fresh.sprites.size(); ++i)
        if (fresh.spriteIn[i])
            d.sprites[i].image = std::move(fresh.sprites[i].image);
    // A picture the current catalogue does not hold yet is skipped; a later pass decodes it in the
    // language set below.
    for (Picture& picture : fresh.pictures)
        if (auto at = d.pictureIndex.find(picture.control); at != d.pictureIndex.end())
            d.pictures[at->second].image = std::move(picture.image);
    d.language = language;
}

// Before its file is in, this is a see-through placeholder of the right size; the reference stays
// good when the real image comes.
const Sprite& Catalogue::sprite(SpriteId id) const
{
    return impl_->sprites[indexOf(id)];
}

// Until all its files are in, the sound has its format and name but no data.
const Sound& Catalogue::sound(SoundId id) const
{
    return impl_->sounds[indexOf(id)];
}

// Null for a control without a picture and for one whose picture is not in yet, so callers must
// check. A pointer once returned stays valid, since the vector never outgrows its reserve.
const Picture* Catalogue::picture(std::string_view control) const
{
    auto it = impl_->pictureIndex.find(control);
    return it == impl_->pictureIndex.end() ? nullptr : &impl_->pictures[it->second];
}

const std::vector<Sprite>& Catalogue::sprites() const
{
    return impl_->sprites;
}

const std::vector<Sound>& Catalogue::sounds() const
{
    return impl_->sounds;
}

const std::vector<Picture>& Catalogue::pictures() const
{
    return impl_->pictures;
}

const Image& Catalogue::icon() const
{
    return impl_->icon;
}

// Views the embedded bytes without copying them; the length comes from the span, so do not count
// on a closing zero. An absent file gives an empty view instead of an error.
std::string_view Catalogue::demoReplay() const
{
    const std::span<const uint8_t> bytes = embeddedAsset(kDemoReplayFile);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace kobrlin
