/*
 * Passes music blocks between two threads through two rings of pointers, queued and finished, and
 * adds their frames to the mixer's sums. A queued block is read front to back and moves to the
 * finished ring with its last frame, from where takeFinished() hands it back for refilling. At
 * equal rates mixStraight() adds whole runs of samples; otherwise mixInto() draws single frames
 * through readFrame() and interpolates between the latest two. The public methods take the mutex,
 * so the private ones must be called with it held.
 */
#include "audio/MusicStream.h"

#include <algorithm>

namespace kobrlin::audio {

void MusicStream::open(int sampleRate, int channels)
{
    std::lock_guard lock(mutex_);
    open_ = true;
    rate_ = sampleRate;
    channels_ = std::clamp(channels, 1, kMaxChannels);
    position_ = 0;
    primed_ = 0;
    rem_ = 0;
}

void MusicStream::close()
{
    std::lock_guard lock(mutex_);
    while (queuedCount_ > 0)
        finishFront();
    open_ = false;
    position_ = 0;
    primed_ = 0;
    rem_ = 0;
}

bool MusicStream::queue(MusicBlock* block)
{
    std::lock_guard lock(mutex_);
    if (queuedCount_ == kCapacity)
        return false;
    queued_[(queuedHead_ + queuedCount_) % kCapacity] = block;
    ++queuedCount_;
    return true;
}

size_t MusicStream::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return queuedCount_;
}

MusicBlock* MusicStream::takeFinished()
{
    std::lock_guard lock(mutex_);
    if (finishedCount_ == 0)
        return nullptr;
    MusicBlock* block = finished_[finishedHead_];
    finishedHead_ = (finishedHead_ + 1) % kCapacity;
    --finishedCount_;
    return block;
}

// rem_ counts in parts of the device's rate, so it means nothing at another rate. Interpolation
// starts afresh from the next two unread frames; the queue and position_ stay as they are.
void MusicStream::deviceChanged()
{
    std::lock_guard lock(mutex_);
    primed_ = 0;
    rem_ = 0;
}

// Room in the finished ring is not checked: the two rings together must hold no more than
// kCapacity blocks. Resetting position_ makes the next block start at its first sample.
void MusicStream::finishFront()
{
    finished_[(finishedHead_ + finishedCount_) % kCapacity] = queued_[queuedHead_];
    ++finishedCount_;
    queuedHead_ = (queuedHead_ + 1) % kCapacity;
    --queuedCount_;
    position_ = 0;
}

bool MusicStream::readFrame(int32_t* frame)
{
    const auto channels = static_cast<size_t>(channels_);
    while (queuedCount_ > 0) {
        const MusicBlock* block = queued_[queuedHead_];
        if (position_ + channels <= block->sampleCount) {
            for (size_t c = 0; c < channels; ++c)
                frame[c] = block->samples[position_ + c];
            position_ += channels;
            if (position_ + channels > block->sampleCount)
                finishFront();
            return true;
        }
        finishFront(); // an empty block
    }
    return false;
}

void MusicStream::mixStraight(int32_t* acc, size_t frames, size_t outChannels)
{
    const auto channels = static_cast<size_t>(channels_);
    int32_t frame[kMaxChannels];
    int32_t mapped[kMaxChannels];
    size_t j = 0;
    while (j < frames && queuedCount_ > 0) {
        const MusicBlock* block = queued_[queuedHead_];
        // An empty block gives n = 0 and is finished below, so the loop still moves on.
        const size_t n = std::min((block->sampleCount - position_) / channels, frames - j);
        const int16_t* src = block->samples.data() + position_;
        int32_t* out = acc + j * outChannels;
        if (channels == outChannels) {
            for (size_t i = 0; i < n * channels; ++i)
                out[i] += src[i];
        } else {
            for (size_t f = 0; f < n; ++f) {
                for (size_t c = 0; c < channels; ++c)
                    frame[c] = src[f * channels + c];
                mapChannels(frame, channels_, mapped, static_cast<int>(outChannels));
                for (size_t c = 0; c < outChannels; ++c)
                    out[f * outChannels + c] += mapped[c];
            }
        }
        position_ += n * channels;
        j += n;
        if (position_ + channels > block->sampleCount)
            finishFront();
    }
}

void MusicStream::mixInto(int32_t* acc, size_t frames, const DeviceFormat& device)
{
    std::lock_guard lock(mutex_);
    if (!open_)
        return;
    const auto srcRate = static_cast<uint64_t>(rate_);
    const auto dstRate = static_cast<uint64_t>(device.sampleRate);
    const auto outChannels = static_cast<size_t>(device.channels);
    if (srcRate == dstRate) {
        mixStraight(acc, frames, outChannels);
        return;
    }
    int32_t frame[kMaxChannels];
    int32_t mixed[kMaxChannels];
    int32_t mapped[kMaxChannels];
    for (size_t j = 0; j < frames; ++j) {
        // Step to the play position; an underrun leaves the rest of this period silent.
        while (primed_ < 2 && readFrame(frame)) {
            std::copy(frame, frame + channels_, primed_ == 0 ? a_.begin() : b_.begin());
            ++primed_;
        }
        // readFrame() stands last so that a frame is consumed just when a step is due. From 22050
        // to 44100 Hz rem_ runs 0, 22050, 44100: a_ itself, the midpoint, then a step that makes
        // the old b_ the new a_ with rem_ back at 0.
        while (primed_ == 2 && rem_ >= dstRate && readFrame(frame)) {
            a_ = b_;
            std::copy(frame, frame + channels_, b_.begin());
            rem_ -= dstRate;
        }
        // The frames and rem_ are kept on an underrun, so the next call resumes here without
        // skipping music.
        if (primed_ < 2 || rem_ >= dstRate)
            return;
        if (rem_ == 0) {
            std::copy(a_.begin(), a_.begin() + channels_, mixed);
        } else {
            // A difference of up to 65535 times a remainder just below 44100 does not fit 32 bits,
            // hence the 64-bit product.
            for (int c = 0; c < channels_; ++c)
                mixed[c] =
                    static_cast<int32_t>(a_[c] + (static_cast<int64_t>(b_[c] - a_[c]) * static_cast<int64_t>(rem_)) /
                                                     static_cast<int64_t>(dstRate));
        }
        mapChannels(mixed, channels_, mapped, device.channels);
        int32_t* out = acc + j * outChannels;
        for (size_t c = 0; c < outChannels; ++c)
            out[c] += mapped[c];
        rem_ += srcRate;
    }
}

} // namespace kobrlin::audio
