#pragma once
// The looping Ogg Vorbis input: a file we open ourselves, decoded by libvorbisfile through
// read, seek, close and tell callbacks, as interleaved native-endian 16-bit samples at the
// file's own rate and channels. At the end of the track, or on a decoding error, it closes
// and reopens file and decoder and goes on from the start within the same read; a track
// shorter than kMaxLoopedBytes repeats from its first pass, kept in memory, instead.
//
// Thread: one at a time (the playback thread while playing). Invariant: open() true means
// file and decoder are both open; the rate and channels are those of the open file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kobrlin::audio {

class MusicInput {
public:
    explicit MusicInput(std::string path);
    ~MusicInput();
    MusicInput(const MusicInput&) = delete;
    MusicInput& operator=(const MusicInput&) = delete;

    // Opens at the start of the track. False (and closed) if the file is missing, unreadable
    // or not a Vorbis stream.
    bool open();
    void close();
    bool isOpen() const { return decoder_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // Fills out with up to maxSamples samples (whole frames), looping over the track's end.
    // Fewer only when the input became unusable (file gone, or a pass that decodes nothing).
    size_t read(int16_t* out, size_t maxSamples);

    // About 0.75 s of stereo at 44.1 kHz.
    static constexpr size_t kMaxLoopedBytes = 128u << 10;

private:
    struct Decoder;
    bool reopenAtStart();
    size_t readLooped(int16_t* out, size_t want);

    std::string path_;
    std::unique_ptr<Decoder> decoder_;
    int sampleRate_ = 0;
    int channels_ = 0;
    size_t decodedSinceOpen_ = 0; // bytes
    std::vector<int16_t> firstPass_;
    bool firstPassClean_ = true; // firstPass_ holds everything decoded since the open
    bool looping_ = false;       // reads come from firstPass_
    size_t looped_ = 0;          // next sample of firstPass_
};

} // namespace kobrlin::audio
