#pragma once
// A device without sound: a thread of its own pulls the sink in real time, one period at a
// time, and throws the samples away (or hands them to a tap). Used where there is no sound
// card but the music must be consumed as a real device would: the bench and threaded tests.
//
// Threads: connect() and simulateDeviceLost() on the owner's thread; the sink and the tap run
// on the output's thread. Invariant: at most one render() at a time.
#include "audio/AudioOutput.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kobrlin::audio {

class RealtimeNullOutput : public AudioOutput {
public:
    // speed > 1 pulls faster than real time (tests that want the queue to drain quickly).
    explicit RealtimeNullOutput(DeviceFormat format = {}, size_t periodFrames = 1024, double speed = 1.0);
    ~RealtimeNullOutput() override;

    void connect(AudioSink* sink) override;
    void simulateDeviceLost() override;
    // Sees every rendered period on the output's thread. Set before connect().
    void setTap(std::function<void(const int16_t*, size_t frames)> tap) { tap_ = std::move(tap); }
    size_t periodsRendered() const { return periods_.load(); }

private:
    void run();

    DeviceFormat format_;
    size_t periodFrames_;
    double speed_;
    std::function<void(const int16_t*, size_t)> tap_;
    std::mutex mutex_; // guards sink_ and open_ against the pulling thread
    std::condition_variable wake_;
    AudioSink* sink_ = nullptr;
    bool open_ = true;
    bool quit_ = false;
    std::atomic<size_t> periods_{0};
    std::thread thread_;
};

} // namespace kobrlin::audio
