#pragma once
// The one mix of the game: every sounding copy of every effect plus the music, summed in 32
// bits and brought to the device's 16-bit samples by a peak limiter.
//
// Threads: playSound, setWindowActive and the queries on the window thread; render on the
// device thread; deviceStarted/deviceStopped while no render runs. Effects are converted to
// the device format when a device opens (again only if the format changed).
// Copy lists: per effect a singly linked list, oldest first, appended by the window thread
// only and never shortened while the mixer lives. A copy's `sounding` flag hands its
// position over: the window thread writes the position only while the copy is silent, the
// device thread only while it sounds. No lock, and no allocation except for a new copy.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"
#include "audio/MusicStream.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kobrlin::audio {

// Peak limiter for the mixed sum. Sums up to kThreshold pass exactly (the music alone never
// reaches it). Louder ones turn one gain for all channels down until their peaks sit at the
// threshold: within about kAttackSeconds, so that a sudden sum does not click; it comes back
// over about kReleaseSeconds. While the gain is still catching up a soft knee bends the peaks
// towards kCeiling, which they never pass: no sample is pinned at full scale, and the output
// moves at most as far as the sum did plus maxGainStep() of the sum per frame.
// Device thread only; reset() while no render runs. No allocation.
class Limiter {
public:
    static constexpr int32_t kThreshold = 26000; // -2.0 dBFS
    static constexpr int32_t kCeiling = 31800;   // -0.3 dBFS
    static constexpr double kAttackSeconds = 0.001;
    static constexpr double kReleaseSeconds = 0.08;

    void reset(int sampleRate);
    // Limits frames * channels interleaved 32-bit sums into device samples.
    void process(const int32_t* in, int16_t* out, size_t frames, size_t channels);
    double gain() const { return gain_; }
    // The largest change of the gain from one frame to the next.
    double maxGainStep() const { return std::max(attack_, release_); }

private:
    double gain_ = 1.0;
    double attack_ = 1.0;  // share of the gap to the target gain closed per frame, going down
    double release_ = 0.0; // going up
};

class Mixer : public AudioSink {
public:
    explicit Mixer(const std::vector<Sound>& sounds);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts a copy of the effect from its beginning, centred, at full level. Ignored without
    // a device or for an index outside the list.
    void playSound(size_t index);
    // Effects keep running but are not heard while the window is inactive.
    void setWindowActive(bool active) { windowActive_.store(active, std::memory_order_relaxed); }
    bool deviceRunning() const { return running_.load(std::memory_order_acquire); }

    size_t copyCount(size_t index) const;
    size_t soundingCount(size_t index) const;
    // The effect as converted for the current device (interleaved device samples).
    const std::vector<int16_t>& converted(size_t index) const { return effects_[index].samples; }

    MusicStream& music() { return music_; }

    void deviceStarted(const DeviceFormat& format) override;
    void deviceStopped() override;
    void render(int16_t* out, size_t frames) override;

private:
    struct Copy {
        std::atomic<bool> sounding{false};
        size_t position = 0; // frames played
        std::atomic<Copy*> next{nullptr};
    };
    struct Effect {
        WaveFormat format;
        std::vector<uint8_t> data;
        std::vector<int16_t> samples; // in the device format
        size_t frames = 0;
        std::atomic<Copy*> head{nullptr};
        Copy* tail = nullptr; // window thread only
    };
    static constexpr size_t kChunkFrames = 1024;

    void silenceAll();
    void mixChunk(int16_t* out, size_t frames);

    std::vector<Effect> effects_;
    DeviceFormat format_;
    bool converted_ = false;
    std::vector<int32_t> acc_;
    Limiter limiter_;
    std::atomic<bool> running_{false};
    std::atomic<bool> windowActive_{true};
    MusicStream music_;
};

} // namespace kobrlin::audio
