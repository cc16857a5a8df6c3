#pragma once
// Sample arithmetic shared by the effects and the music: PCM decoding, channel mapping,
// rate conversion and the music level. Pure functions, any thread.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kobrlin::audio {

constexpr int kMaxChannels = 8;

// Frames a sound of sourceFrames at sourceRate lasts at targetRate, rounded up so that no
// tail is lost: ceil(sourceFrames * targetRate / sourceRate). Equal rates keep the count.
size_t convertedFrames(size_t sourceFrames, int sourceRate, int targetRate);

// Whole frames of PCM data in a wave of this format (a trailing partial frame is dropped).
size_t waveFrames(const WaveFormat& format, size_t dataBytes);

// Converts a whole wave to the device format, exactly convertedFrames() frames long.
// Output frame j takes the source at position j * sourceRate / targetRate, interpolated
// linearly between its two neighbours in exact integer arithmetic; past the last source
// frame the last frame is held. Channels are mapped as mapChannels() does.
std::vector<int16_t> convertWave(const WaveFormat& format, const std::vector<uint8_t>& data,
                                 const DeviceFormat& device);

// One frame of in channels to out channels: mono goes to the first two outputs (centred),
// a mono output takes the mean of the first two inputs, otherwise channel i to channel i
// and the rest silent.
void mapChannels(const int32_t* in, int inChannels, int32_t* out, int outChannels);

// The music level: sample * 130 / 255, rounded to the nearest integer (never a tie, as 255
// is odd).
constexpr int kMusicVolume = 130;
inline int16_t scaleMusicSample(int16_t sample)
{
    const int product = sample * kMusicVolume;
    return static_cast<int16_t>((product + (product >= 0 ? 127 : -127)) / 255);
}

inline int16_t saturate16(int32_t v)
{
    return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

} // namespace kobrlin::audio
