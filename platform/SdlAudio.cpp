/*
 * Keeps one SDL output device running and feeds it from a connected sink. SDL's device thread
 * enters through the callback, which reads the sink and format; the window thread changes the sink
 * under the device lock. Losing the device closes it but keeps the object and its sink, and
 * polling later reopens it and tells the sink the new format. The free functions reach the object
 * through a global pointer that its constructor sets and its destructor clears.
 */
#include "platform/SdlAudio.h"

#include <algorithm>
#include <cstring>

namespace kobrlin::platform {

namespace {

constexpr Uint64 kRetryMs = 1000;

class SdlAudioOutput;
SdlAudioOutput* gOutput = nullptr; // window thread

class SdlAudioOutput : public audio::AudioOutput {
public:
    SdlAudioOutput() { gOutput = this; }
    ~SdlAudioOutput() override
    {
        close();
        if (gOutput == this)
            gOutput = nullptr;
    }

    bool open()
    {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioOutput::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Rate and channels as the device likes them (the mixer converts); the sample type
        // stays ours and SDL converts it if it must.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0)
            return false;
        format_.sampleRate = have.freq;
        format_.channels = std::clamp(static_cast<int>(have.channels), 1, 8);
        // The device opens paused, so the sink learns the format before the first callback asks it
        // for samples.
        SDL_LockAudioDevice(device_);
        if (sink_)
            sink_->deviceStarted(format_);
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void close()
    {
        // Zero means closed, which makes a second close harmless, as when the destructor follows a
        // loss.
        if (device_ == 0)
            return;
        SDL_CloseAudioDevice(device_); // waits for a running callback
        device_ = 0;
    }

    void connect(audio::AudioSink* sink) override
    {
        if (device_ != 0)
            SDL_LockAudioDevice(device_);
        sink_ = sink;
        // Told under the lock, so no callback can render between the switch of sinks and the news
        // of the format. Without a device, the sink hears of it from the next successful open().
        if (sink_ && device_ != 0)
            sink_->deviceStarted(format_);
        if (device_ != 0)
            SDL_UnlockAudioDevice(device_);
    }

    void simulateDeviceLost() override { lost(); }

    void lost()
    {
        if (device_ == 0)
            return;
        // Closing first ensures that no render call is running when the sink is told of the stop.
        close();
        if (sink_)
            sink_->deviceStopped();
        retryAt_ = SDL_GetTicks64() + kRetryMs;
    }

    void poll()
    {
        if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
            lost(); // removed without an event reaching us
        // A loss at 5000 ms allows the first attempt at 6000; if that fails at 6010, the next
        // comes no sooner than 7010.
        if (device_ != 0 || SDL_GetTicks64() < retryAt_)
            return;
        if (!open())
            retryAt_ = SDL_GetTicks64() + kRetryMs;
    }

    SDL_AudioDeviceID device() const { return device_; }

private:
    static void SDLCALL callback(void* userdata, Uint8* stream, int len)
    {
        auto* self = static_cast<SdlAudioOutput*>(userdata);
        // One frame is a sample for every channel: in stereo 2 * 2 = 4 bytes, so a 4096-byte
        // buffer asks for 1024 frames.
        const auto frameBytes = static_cast<size_t>(self->format_.channels) * sizeof(int16_t);
        if (!self->sink_) {
            std::memset(stream, 0, static_cast<size_t>(len));
            return;
        }
        self->sink_->render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / frameBytes);
    }

    SDL_AudioDeviceID device_ = 0;
    audio::DeviceFormat format_;
    audio::AudioSink* sink_ = nullptr; // changed only under the device lock
    Uint64 retryAt_ = 0;
};

} // namespace

std::unique_ptr<audio::AudioOutput> openSdlAudioOutput()
{
    if (gOutput)
        return nullptr; // one device for the whole game
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    auto output = std::make_unique<SdlAudioOutput>();
    // On failure the object is destroyed here, which clears gOutput and lets a later call try
    // again.
    if (!output->open())
        return nullptr;
    return output;
}

void handleSdlAudioEvent(const SDL_Event& event)
{
    if (!gOutput || event.type != SDL_AUDIODEVICEREMOVED || event.adevice.iscapture)
        return;
    // Other outputs may be unplugged too; only the one in use counts.
    if (event.adevice.which == gOutput->device())
        gOutput->lost();
}

void pollSdlAudio()
{
    if (gOutput)
        gOutput->poll();
}

} // namespace kobrlin::platform
