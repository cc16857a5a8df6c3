#pragma once
// The embedded catalogue: every sprite, sound effect and window picture, built into the
// program and decoded once at start-up. Where some files come after start-up (the browser), the
// ones not there yet stand in as nothing (a sprite of its size that shows nothing, an effect
// without samples, no picture) until takeArrived() decodes them; speak() puts another language's
// twins in place. Window thread only; sprites and pictures handed out stay where they are.
#include "assets/CatalogueTables.h"
#include "assets/Image.h"
#include "i18n/Language.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrlin {

struct WaveFormat {
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16; // 8: unsigned, 16: signed little-endian
};

// One recording of an effect.
struct SoundTake {
    WaveFormat format;
    std::vector<uint8_t> data; // the PCM bytes of the data chunk, as stored
};

struct Sound {
    std::string name;
    WaveFormat format;
    std::vector<uint8_t> data; // the PCM bytes of the data chunk, as stored
    // Further recordings of the same effect, heard in turn with the first.
    std::vector<SoundTake> moreTakes = {};
    // The music gives way while it sounds (every effect but the interface's blips).
    bool ducksMusic = false;
};

// A window picture, named after its control. transparentColor, when set, is the colour of
// the bottom-left pixel: pixels of that colour are left out.
struct Picture {
    std::string control;
    Image image;
    std::optional<uint32_t> transparentColor;
};

// A file the catalogue reads, and the stage it is needed in (assets/CatalogueTables.h).
struct CatalogueFile {
    AssetStage stage;
    std::string_view file; // under assets/
};

// Every file the catalogue reads in `language`, once each, the menu's first (the icon and the
// demo, built in everywhere, are not among them).
std::vector<CatalogueFile> catalogueFiles(i18n::Language language);

class Catalogue : public SpriteBook {
public:
    // Decodes every embedded asset, the language's twins of the lettered pictures in place of the
    // Czech ones. Throws GameError if an embedded file is damaged.
    explicit Catalogue(i18n::Language language = i18n::Language::cs);
    ~Catalogue() override;
    // The lettered pictures and sprites in `language` from now on, each in place (the same
    // objects, the same sizes); throws GameError, and nothing changes, when a twin is damaged.
    void speak(i18n::Language language);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Whether every file of the tables is in (always, where all are built in).
    bool complete() const;
    // Decodes the files that have come since; true when any did. Throws GameError as the
    // constructor does.
    bool takeArrived();

    // Every id has its entry: the tables are checked against the ids when they compile.
    const Sprite& sprite(SpriteId id) const override;
    const Sound& sound(SoundId id) const;
    // Picture of a window control (aliases such as santa2 -> santa1 resolved), or nullptr.
    const Picture* picture(std::string_view control) const;

    const std::vector<Sprite>& sprites() const;   // by SpriteId, aliases included
    const std::vector<Sound>& sounds() const;     // by SoundId
    const std::vector<Picture>& pictures() const; // controls with a picture, aliases included
    const Image& icon() const;                    // 32x32, alpha 0 where the mask is see-through
    // The replay file of the menu's demo, as embedded (read it with readReplay).
    std::string_view demoReplay() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kobrlin
