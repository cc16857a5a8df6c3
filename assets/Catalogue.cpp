#include "assets/Catalogue.h"

#include "assets/CatalogueTables.h"
#include "assets/CursorFile.h"
#include "assets/Decoders.h"
#include "assets/SoundTakes.h"
#include "base/Embedded.h"
#include "base/GameError.h"
#include "i18n/Messages.h"

#include <map>
#include <unordered_map>

namespace kobrlin {
namespace {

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

constexpr size_t kCodecSlackBytes = 256;

Image decodeIcon()
{
    std::optional<CursorImage> icon = readCursor(fileBytes(kIconFile), kIconSize);
    if (!icon || icon->image.width != kIconSize || icon->image.height != kIconSize) {
        throw GameError(i18n::tr("Embedded file %s is not a 32x32 icon", kIconFile));
    }
    return std::move(icon->image);
}

// The sprites in `language`, by SpriteId; sprites that share a file are decoded once.
std::vector<Sprite> decodeSprites(i18n::Language language)
{
    std::vector<Sprite> sprites;
    std::map<std::string_view, size_t> decodedFiles;
    sprites.reserve(kSpriteTable.size());
    for (const SpriteEntry& table : kSpriteTable) {
        SpriteEntry entry = table;
        entry.file = fileFor(entry.name(), entry.file, language.row().spriteTwins);
        Sprite sprite;
        sprite.name = std::string(entry.name());
        sprite.transparent = entry.transparent;
        sprite.transparentColor = kKeyGreen;
        if (auto seen = decodedFiles.find(entry.file); seen != decodedFiles.end()) {
            sprite.image = sprites[seen->second].image;
        } else {
            sprite.image = decodeFile(entry.file, decodeBmp);
            decodedFiles.emplace(entry.file, sprites.size());
        }
        checkSize(sprite.image, entry.file, entry.width, entry.height);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// The window pictures in `language`, aliases as copies.
std::vector<Picture> decodePictures(i18n::Language language)
{
    std::vector<Picture> pictures;
    pictures.reserve(kPictureTable.size());
    std::unordered_map<std::string_view, size_t> byControl;
    for (const PictureEntry& table : kPictureTable) {
        PictureEntry entry = table;
        entry.file = fileFor(entry.control, entry.file, language.row().pictureTwins);
        if (entry.kind == PictureKind::None) {
            continue;
        }
        Picture picture;
        picture.control = std::string(entry.control);
        if (!entry.aliasOf.empty()) {
            auto target = byControl.find(entry.aliasOf);
            if (target == byControl.end()) {
                throw GameError(i18n::tr("Picture %s shows the unknown %s", picture.control, entry.aliasOf));
            }
            const Picture& original = pictures[target->second];
            picture.image = original.image;
            picture.transparentColor = original.transparentColor;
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
        checkSize(picture.image, entry.file.empty() ? entry.control : entry.file, entry.width, entry.height);
        byControl.emplace(entry.control, pictures.size());
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

} // namespace

struct Catalogue::Impl {
    std::vector<Sprite> sprites;
    std::vector<Sound> sounds;
    std::vector<Picture> pictures;                             // controls with a picture, aliases as copies
    std::unordered_map<std::string_view, size_t> pictureIndex; // keys view pictures' names
    Image icon;
};

Catalogue::Catalogue(i18n::Language language) : impl_(std::make_unique<Impl>())
{
    Impl& d = *impl_;
    d.sprites = decodeSprites(language);

    // The browser's effects come as Ogg Vorbis under the WAV's name, decoded here once into the
    // WAV's format and length: the mixer gets what it gets from the WAV.
    auto decodeSound = [](const SoundEntry& entry) {
        DecodedWave wave;
        if (isOggStream(fileBytes(entry.file))) {
            wave = decodeFile(entry.file, [&](auto bytes) { return decodeVorbis(bytes, entry.bitsPerSample); });
            // A codec may round the last frame: a few samples' difference is evened out in silence.
            const size_t want = entry.dataBytes, got = wave.data.size();
            if (got != want && (got > want ? got - want : want - got) <= kCodecSlackBytes)
                wave.data.resize(want, entry.bitsPerSample == 8 ? 0x80 : 0);
        } else {
            const Wave pcm = decodeFile(entry.file, decodeWav);
            wave = {pcm.format, {pcm.data.begin(), pcm.data.end()}};
        }
        if (wave.format.channels != entry.channels || wave.format.sampleRate != entry.sampleRate ||
            wave.format.bitsPerSample != entry.bitsPerSample || wave.data.size() != entry.dataBytes) {
            throw GameError(i18n::tr("Embedded file %s has not the catalogue's format", entry.file));
        }
        return SoundTake{wave.format, std::move(wave.data)};
    };
    d.sounds.reserve(kSoundTable.size());
    for (const SoundEntry& entry : kSoundTable) {
        SoundTake first = decodeSound(entry);
        d.sounds.push_back(
            Sound{std::string(entry.name()), first.format, std::move(first.data), {}, ducksMusic(entry.id)});
    }
    for (const SoundEntry& entry : kSoundTakeTable)
        d.sounds[indexOf(entry.id)].moreTakes.push_back(decodeSound(entry));

    d.pictures = decodePictures(language);
    for (size_t i = 0; i < d.pictures.size(); ++i) {
        d.pictureIndex.emplace(d.pictures[i].control, i);
    }

    d.icon = decodeIcon();
}

Catalogue::~Catalogue() = default;

void Catalogue::speak(i18n::Language language)
{
    // Every file decoded before anything changes; then the images move over in place, so that
    // whoever holds a sprite or a picture sees the new language in it.
    std::vector<Sprite> sprites = decodeSprites(language);
    std::vector<Picture> pictures = decodePictures(language);
    for (size_t i = 0; i < sprites.size(); ++i)
        impl_->sprites[i].image = std::move(sprites[i].image);
    for (size_t i = 0; i < pictures.size(); ++i)
        impl_->pictures[i].image = std::move(pictures[i].image);
}

const Sprite& Catalogue::sprite(SpriteId id) const
{
    return impl_->sprites[indexOf(id)];
}

const Sound& Catalogue::sound(SoundId id) const
{
    return impl_->sounds[indexOf(id)];
}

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

std::string_view Catalogue::demoReplay() const
{
    const std::span<const uint8_t> bytes = embeddedAsset(kDemoReplayFile);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace kobrlin
