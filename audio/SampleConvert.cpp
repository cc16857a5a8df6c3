/*
 * Converts a whole effect to the device's rate and channels in one go: each output frame is placed
 * on the source's time line, interpolated between its two neighbours and mapped to the device's
 * channels. convertWave() sizes its result with waveFrames() and convertedFrames() before it reads
 * a sample. MusicStream uses mapChannels() too, so music and effects follow the same channel
 * rules.
 */
#include "audio/SampleConvert.h"

#include <algorithm>

namespace kobrlin::audio {

// Rounds up, so that the tail of the source is not cut: 3 frames from 44100 to 48000 Hz are 3.27,
// which gives 4. sourceRate must not be zero.
size_t convertedFrames(size_t sourceFrames, int sourceRate, int targetRate)
{
    const auto num = static_cast<uint64_t>(sourceFrames) * static_cast<uint64_t>(targetRate);
    return static_cast<size_t>((num + static_cast<uint64_t>(sourceRate) - 1) / static_cast<uint64_t>(sourceRate));
}

size_t waveFrames(const WaveFormat& format, size_t dataBytes)
{
    // Fewer than 8 bits or no channels make this 0, which must not reach the division. A partial
    // frame at the end is dropped.
    const size_t frameBytes = static_cast<size_t>(format.channels) * static_cast<size_t>(format.bitsPerSample / 8);
    return frameBytes == 0 ? 0 : dataBytes / frameBytes;
}

// in and out must not overlap, as out is cleared before in is read. On a device with several
// channels mono goes to the first two and leaves the others silent; a mono device gets the mean of
// the first two inputs.
void mapChannels(const int32_t* in, int inChannels, int32_t* out, int outChannels)
{
    if (outChannels == 1) {
        out[0] = inChannels == 1 ? in[0] : (in[0] + in[1]) / 2;
        return;
    }
    for (int c = 0; c < outChannels; ++c)
        out[c] = 0;
    if (inChannels == 1) {
        out[0] = in[0];
        out[1] = in[0];
        return;
    }
    const int n = std::min(inChannels, outChannels);
    for (int c = 0; c < n; ++c)
        out[c] = in[c];
}

namespace {

int32_t readSample(const uint8_t* p, int bits)
{
    // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
    if (bits == 8)
        return (static_cast<int32_t>(p[0]) - 128) * 256;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void readFrame(const WaveFormat& format, const uint8_t* data, size_t frame, int32_t* out)
{
    const int bytes = format.bitsPerSample / 8;
    const uint8_t* p = data + frame * static_cast<size_t>(format.channels * bytes);
    int32_t raw[kMaxChannels];
    const int channels = std::min(format.channels, kMaxChannels);
    for (int c = 0; c < channels; ++c)
        raw[c] = readSample(p + c * bytes, format.bitsPerSample);
    for (int c = 0; c < channels; ++c)
        out[c] = raw[c];
}

} // namespace

std::vector<int16_t> convertWave(const WaveFormat& format, const std::vector<uint8_t>& data, const DeviceFormat& device)
{
    const size_t inFrames = waveFrames(format, data.size());
    const size_t outFrames = convertedFrames(inFrames, format.sampleRate, device.sampleRate);
    const auto outChannels = static_cast<size_t>(device.channels);
    std::vector<int16_t> out(outFrames * outChannels);
    if (inFrames == 0)
        return out;

    const auto srcRate = static_cast<uint64_t>(format.sampleRate);
    const auto dstRate = static_cast<uint64_t>(device.sampleRate);
    const int inChannels = std::min(format.channels, kMaxChannels);
    int32_t a[kMaxChannels];
    int32_t b[kMaxChannels];
    int32_t mixed[kMaxChannels];
    int32_t mapped[kMaxChannels];
    for (size_t j = 0; j < outFrames; ++j) {
        // From 22050 to 44100 Hz, j = 3 gives pos 66150: i = 1 and rem = 22050, half way between
        // frames 1 and 2.
        const uint64_t pos = j * srcRate; // in units of 1 / dstRate source frames
        const size_t i = static_cast<size_t>(pos / dstRate);
        const auto rem = static_cast<int64_t>(pos % dstRate);
        readFrame(format, data.data(), std::min(i, inFrames - 1), a);
        if (rem == 0) {
            std::copy(a, a + inChannels, mixed);
        } else {
            // The last frame has no successor, so it is held.
            readFrame(format, data.data(), std::min(i + 1, inFrames - 1), b);
            for (int c = 0; c < inChannels; ++c)
                mixed[c] = static_cast<int32_t>(a[c] + (static_cast<int64_t>(b[c] - a[c]) * rem) /
                                                           static_cast<int64_t>(dstRate));
        }
        mapChannels(mixed, inChannels, mapped, device.channels);
        for (size_t c = 0; c < outChannels; ++c)
            out[j * outChannels + c] = saturate16(mapped[c]);
    }
    return out;
}

} // namespace kobrlin::audio
