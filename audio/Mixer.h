#pragma once
// The one mix of the game: every sounding copy of every effect plus the music, summed in 32
// bits and brought to the device's 16-bit samples by a peak limiter.
//
// Threads: playSound, setWindowActive and the queries on the window thread; render on the
// device thread; deviceStarted/deviceStopped while no render runs. Effects are converted to
// the device format when a device opens (again only if the format changed).
// Copy lists: per effect a singly linked list, oldest first, appended by the window thread
// only and never shortened while the mixer lives. A copy's `sounding` flag hands its
// position and take over: the window thread writes them only while the copy is silent, the
// device thread only while it sounds. No lock, and no allocation except for a new copy.
// An effect with several takes plays them in turn, so the same clip never sounds twice running.
// While an effect that ducks the music sounds, the music gives way by kDuckDb (MusicDuck): the
// effects stand out over it without coming nearer full scale.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"
#include "audio/MusicStream.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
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
    // What the limiter did since the last call (or reset): the samples it changed and the
    // loudest sum it was given. On the rendering thread, or once rendering has stopped.
    struct Activity {
        size_t changedSamples = 0;
        int32_t loudestSum = 0;
    };
    Activity takeActivity() { return std::exchange(activity_, {}); }

private:
    Activity activity_;
    double gain_ = 1.0;
    double attack_ = 1.0;  // share of the gap to the target gain closed per frame, going down
    double release_ = 0.0; // going up
};

// The music's gain under the effects: down to kDuckDb within about kAttackSeconds while a
// ducking effect sounds, back to unity over about kReleaseSeconds once none does, exactly
// unity again when there. Device thread only.
class MusicDuck {
public:
    static constexpr double kDuckDb = -4.0;
    static constexpr double kAttackSeconds = 0.015;
    static constexpr double kReleaseSeconds = 0.35;

    void reset(int sampleRate);
    // The gain for the next frame: ducked while `ducking`.
    double step(bool ducking);
    double gain() const { return gain_; }

private:
    double gain_ = 1.0;
    double duckGain_ = 1.0;
    double attack_ = 1.0;
    double release_ = 1.0;
};

// The player's volume of the music or of the effects, in steps from off to full; full is the
// level the game was balanced at.
constexpr int kVolumeSteps = 10;

class Mixer : public AudioSink {
public:
    explicit Mixer(const std::vector<Sound>& sounds);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The effects that had no samples and have them in `sounds` now (files that came after
    // start-up). Window thread, where the device renders on it too (the browser) or while it is
    // stopped: a take list grows.
    void soundsArrived(const std::vector<Sound>& sounds);
    // Starts a copy of the effect from its beginning, centred, at full level. Ignored without
    // a device or for an index outside the list.
    void playSound(size_t index);
    // Effects keep running but are not heard while the window is inactive.
    void setWindowActive(bool active) { windowActive_.store(active, std::memory_order_relaxed); }
    // The player's volumes, 0 (off) to kVolumeSteps (full, the default); clamped. Any thread.
    void setVolumes(int music, int effects);
    bool deviceRunning() const { return running_.load(std::memory_order_acquire); }

    size_t copyCount(size_t index) const;
    size_t soundingCount(size_t index) const;
    // A take of the effect as converted for the current device (interleaved device samples).
    const std::vector<int16_t>& converted(size_t index, size_t take = 0) const
    {
        return effects_[index].takes[take].samples;
    }
    size_t takeCount(size_t index) const { return effects_[index].takes.size(); }
    // The take the next playSound of the effect starts.
    size_t nextTake(size_t index) const { return effects_[index].nextTake; }

    MusicStream& music() { return music_; }
    // Rendering thread, or once rendering has stopped (the tests' hand-pulled device).
    Limiter::Activity takeLimiterActivity() { return limiter_.takeActivity(); }

    void deviceStarted(const DeviceFormat& format) override;
    void deviceStopped() override;
    void render(int16_t* out, size_t frames) override;

private:
    struct Copy {
        std::atomic<bool> sounding{false};
        size_t position = 0; // frames played
        size_t take = 0;
        std::atomic<Copy*> next{nullptr};
    };
    struct Take {
        WaveFormat format;
        std::vector<uint8_t> data;
        std::vector<int16_t> samples; // in the device format
        size_t frames = 0;
    };
    struct Effect {
        std::vector<Take> takes; // at least one
        bool ducksMusic = false;
        size_t nextTake = 0; // window thread only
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
    std::vector<int32_t> musicAcc_;
    Limiter limiter_;
    MusicDuck duck_;
    std::atomic<int> musicVolume_{kVolumeSteps};
    std::atomic<int> effectsVolume_{kVolumeSteps};
    std::atomic<bool> running_{false};
    std::atomic<bool> windowActive_{true};
    MusicStream music_;
};

} // namespace kobrlin::audio
