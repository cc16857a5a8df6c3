#pragma once
// The music's path into the mixer: a queue of decoded blocks from the playback thread, played
// by the device thread at the music's rate and channels, converted on the fly (linear
// interpolation when the rates differ, exact copy when they match). A block counts as
// finished once its last frame has been read; the playback thread may refill it then.
//
// Threads: open/close/queue/takeFinished on the playback thread; mixInto and deviceChanged on
// the device thread (deviceChanged while no render runs). One mutex guards everything; the
// playback thread only holds it to move a pointer, the device thread for one mix.
// Invariants: a block is in at most one of the two lists; queuedCount() <= kCapacity; a block
// counts as finished once its last frame has been read, and is never touched after that.
#include "audio/AudioOutput.h"
#include "audio/SampleConvert.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace kobrlin::audio {

struct MusicBlock {
    static constexpr size_t kBytes = 8192;
    std::array<int16_t, kBytes / 2> samples{};
    size_t sampleCount = 0; // whole frames only
};

class MusicStream {
public:
    static constexpr size_t kCapacity = 16;

    // Playback thread.
    void open(int sampleRate, int channels); // the stream must be closed and empty
    void close();                            // every queued block becomes finished
    bool queue(MusicBlock* block);           // false when full (the block stays the caller's)
    size_t queuedCount() const;
    MusicBlock* takeFinished(); // nullptr when none

    // Device thread: adds the music to acc (frames * device.channels).
    void mixInto(int32_t* acc, size_t frames, const DeviceFormat& device);
    void deviceChanged();

private:
    bool readFrame(int32_t* frame); // under mutex_
    // Equal rates: the blocks' frames as they are, no look-ahead.
    void mixStraight(int32_t* acc, size_t frames, size_t outChannels);
    void finishFront(); // under mutex_

    mutable std::mutex mutex_;
    bool open_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    std::array<MusicBlock*, kCapacity> queued_{};
    size_t queuedHead_ = 0;
    size_t queuedCount_ = 0;
    std::array<MusicBlock*, kCapacity> finished_{};
    size_t finishedHead_ = 0;
    size_t finishedCount_ = 0;
    // Device-thread play state: frames a and b surround the play position, which lies
    // rem_ / deviceRate of the way from a to b.
    size_t position_ = 0; // next sample of the front block
    int primed_ = 0;      // how many of a_, b_ hold frames
    uint64_t rem_ = 0;
    std::array<int32_t, kMaxChannels> a_{};
    std::array<int32_t, kMaxChannels> b_{};
};

} // namespace kobrlin::audio
