#pragma once
// The output device as the mixer sees it: a format and a pull callback. The platform
// implements it on SDL; tests pull by hand (ManualOutput) and the bench and the threaded
// tests use a device-less output that pulls in real time (RealtimeNullOutput).
//
// Threads: connect() and simulateDeviceLost() run on the window thread. The sink's render()
// runs on the output's own thread; deviceStarted()/deviceStopped() are called while no
// render() is in progress, and no render() comes between deviceStopped() and the next
// deviceStarted().
#include <cstddef>
#include <cstdint>

namespace kobrlin::audio {

// Interleaved signed 16-bit native-endian samples; the rate and channels the device gave.
struct DeviceFormat {
    int sampleRate = 44100;
    int channels = 2;

    bool operator==(const DeviceFormat&) const = default;
};

// What an output feeds: the mixer.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // A device is open with this format; render() calls may follow.
    virtual void deviceStarted(const DeviceFormat& format) = 0;
    // The device went away: silence until the next deviceStarted().
    virtual void deviceStopped() = 0;
    // Fills frames * channels samples. Must not block for long nor allocate.
    virtual void render(int16_t* out, size_t frames) = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Attaches the sink (calls deviceStarted if a device is open) and starts pulling. A null
    // sink detaches: when connect(nullptr) returns, no sink call is in progress or to come.
    virtual void connect(AudioSink* sink) = 0;
    // Behaves as if the device had been unplugged: the sink hears deviceStopped().
    virtual void simulateDeviceLost() = 0;
};

// Pulled by its owner: the owner's thread plays the device thread. For tests.
class ManualOutput : public AudioOutput {
public:
    explicit ManualOutput(DeviceFormat format = {}) : format_(format) {}

    void connect(AudioSink* sink) override
    {
        sink_ = sink;
        if (sink_ && open_)
            sink_->deviceStarted(format_);
    }
    void simulateDeviceLost() override
    {
        if (sink_ && open_)
            sink_->deviceStopped();
        open_ = false;
    }
    // A new device appears, possibly in another format.
    void reopen(DeviceFormat format)
    {
        format_ = format;
        open_ = true;
        if (sink_)
            sink_->deviceStarted(format_);
    }
    // Renders frames into out (silence while no device or no sink).
    void pull(int16_t* out, size_t frames)
    {
        if (sink_ && open_) {
            sink_->render(out, frames);
        } else {
            for (size_t i = 0; i < frames * static_cast<size_t>(format_.channels); ++i)
                out[i] = 0;
        }
    }
    const DeviceFormat& format() const { return format_; }

private:
    DeviceFormat format_;
    AudioSink* sink_ = nullptr;
    bool open_ = true;
};

} // namespace kobrlin::audio
