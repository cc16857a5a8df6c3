#pragma once
// Further takes of the rewards, heard in turn with the sound table's own (the mixer plays an
// effect's takes in turn), so that a round does not repeat one clip. The browser's page has
// them too, as Ogg Vorbis like its other effects (cmake/EmbedAssets.cmake embeds this table's
// files with the catalogue's). Compile-time constants, any thread.
#include "assets/CatalogueTables.h"

namespace kobrlin {

// clang-format off
inline constexpr std::array<SoundEntry, 6> kSoundTakeTable{{
    {SoundId::coupleSigh,     "sounds/sex1-2.wav",  1, 22050, 16, 105840},
    {SoundId::coupleBliss,    "sounds/sex2-2.wav",  1, 44100, 16, 132300},
    {SoundId::wow,            "sounds/wow-2.wav",   2, 16000, 16,  67200},
    {SoundId::wow,            "sounds/wow-3.wav",   2, 16000, 16,  60800},
    {SoundId::thanks,         "sounds/thank-2.wav", 2, 22050, 16,  70560},
    {SoundId::thanks,         "sounds/thank-3.wav", 2, 22050, 16,  83788},
}};
// clang-format on

} // namespace kobrlin
