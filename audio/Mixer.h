#pragma once
// The one mix of the game: every sounding copy of every effect plus the music, summed in 32
// bits and saturated to the device's 16-bit samples.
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

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kobrlin::audio {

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
    std::atomic<bool> running_{false};
    std::atomic<bool> windowActive_{true};
    MusicStream music_;
};

} // namespace kobrlin::audio
