/*
 * Plays the part of a sound card: a thread renders one period into a buffer, shows it to the tap
 * and sleeps until the next is due. The mutex is held through render and tap and released while
 * waiting, so connect() and simulateDeviceLost() wait for a running period to end. The tap must
 * therefore call neither of them.
 */
#include "audio/NullOutput.h"

#include <chrono>

namespace kobrlin::audio {

RealtimeNullOutput::RealtimeNullOutput(DeviceFormat format, size_t periodFrames, double speed)
    : format_(format), periodFrames_(periodFrames), speed_(speed)
{
}

RealtimeNullOutput::~RealtimeNullOutput()
{
    connect(nullptr);
}

void RealtimeNullOutput::connect(AudioSink* sink)
{
    std::thread old;
    {
        std::lock_guard lock(mutex_);
        if (sink) {
            sink_ = sink;
            if (open_)
                sink_->deviceStarted(format_);
            if (!thread_.joinable()) {
                quit_ = false;
                thread_ = std::thread([this] { run(); });
            }
            return;
        }
        sink_ = nullptr;
        quit_ = true;
        // The thread is joined after the lock is released, because run() needs the mutex to wake
        // up and see quit_.
        old = std::move(thread_);
    }
    wake_.notify_all();
    if (old.joinable())
        old.join();
}

void RealtimeNullOutput::simulateDeviceLost()
{
    std::lock_guard lock(mutex_);
    if (sink_ && open_)
        sink_->deviceStopped();
    open_ = false;
}

void RealtimeNullOutput::run()
{
    using Clock = std::chrono::steady_clock;
    std::vector<int16_t> buffer(periodFrames_ * static_cast<size_t>(format_.channels));
    // 1024 frames at 44100 Hz and speed 2 give a period of about 11.6 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(periodFrames_) / format_.sampleRate / speed_));
    auto due = Clock::now();
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (sink_ && open_) {
            sink_->render(buffer.data(), periodFrames_);
            ++periods_;
            if (tap_)
                tap_(buffer.data(), periodFrames_);
        }
        due += period;
        // A late wake-up does not make us render a burst to catch up: real devices do not.
        if (due < Clock::now())
            due = Clock::now();
        wake_.wait_until(lock, due, [this] { return quit_; });
    }
}

} // namespace kobrlin::audio
