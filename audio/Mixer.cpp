/*
 * Mixes sound effects and music into 16-bit frames. playSound marks a copy of an effect as
 * sounding in a linked list; render, on the device thread, walks those lists without a lock, adds
 * the sounding copies into a 32-bit sum, adds the music scaled by the duck and its volume, and
 * passes the sum through the limiter. A copy's position and take are written before it is handed
 * over with release order. deviceStarted converts the takes to the device's format before
 * playSound is let through. Copies are reused, and freed only in the destructor, when no render
 * may be walking them.
 */
#include "audio/Mixer.h"

#include "audio/SampleConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kobrlin::audio {

// Each coefficient is the share of the remaining gap closed per frame, so after one time constant
// about 63% of it is closed at whatever rate. The floor of 1 keeps a zero rate from dividing by
// zero.
void Limiter::reset(int sampleRate)
{
    const double rate = std::max(sampleRate, 1);
    gain_ = 1.0;
    activity_ = {};
    attack_ = 1.0 - std::exp(-1.0 / (kAttackSeconds * rate));
    release_ = 1.0 - std::exp(-1.0 / (kReleaseSeconds * rate));
}

namespace {

// A soft knee from 0 to 1: rises with slope 1 at 0, flattens to exactly 1 at 3 and stays;
// never steeper than 1 (its slope is (x^2 - 9)^2 / (9 (x^2 + 3)^2)). Cheaper than tanh.
double knee(double x)
{
    // The formula reaches 1 at exactly 3 (3 * 36 / 108) and would go on climbing beyond, so it is
    // cut off there.
    if (x >= 3.0)
        return 1.0;
    const double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

} // namespace

void Limiter::process(const int32_t* in, int16_t* out, size_t frames, size_t channels)
{
    constexpr auto kThresholdD = static_cast<double>(kThreshold);
    constexpr auto kKnee = static_cast<double>(kCeiling - kThreshold);
    // From here on no sample in range would change by rounding: unity, exactly.
    constexpr double kUnity = 1.0 - 1.0 / 65536.0;
    for (size_t f = 0; f < frames; ++f, in += channels, out += channels) {
        // One gain follows the loudest channel and is applied to all of them, so the stereo
        // balance holds.
        int32_t loudest = 0;
        for (size_t c = 0; c < channels; ++c)
            loudest = std::max(loudest, std::abs(in[c]));
        activity_.loudestSum = std::max(activity_.loudestSum, loudest);
        // A peak at twice the threshold gives a target of 0.5. The gain falls towards the target
        // at the attack rate and returns at the release rate.
        const double target = loudest > kThreshold ? kThresholdD / loudest : 1.0;
        if (target < gain_)
            gain_ += (target - gain_) * attack_;
        else if (gain_ < 1.0)
            gain_ += (target - gain_) * release_;
        // The release closes only a share of the gap each frame, so the gain is snapped to 1 to
        // reach the exact pass-through below.
        if (target == 1.0 && gain_ >= kUnity)
            gain_ = 1.0;
        if (gain_ == 1.0 && loudest <= kThreshold) {
            for (size_t c = 0; c < channels; ++c)
                out[c] = static_cast<int16_t>(in[c]);
            continue;
        }
        // The gain lags behind a sudden peak, so what still exceeds the threshold is bent towards
        // the ceiling. An excess of one knee width lands 28/36, about 78%, of the way up; three
        // widths or more land on the ceiling.
        for (size_t c = 0; c < channels; ++c) {
            const double v = in[c] * gain_;
            const double size = std::abs(v);
            const double bent = size <= kThresholdD ? size : kThresholdD + kKnee * knee((size - kThresholdD) / kKnee);
            const auto rounded = static_cast<int16_t>(bent + 0.5); // bent < kCeiling
            out[c] = v < 0 ? static_cast<int16_t>(-rounded) : rounded;
            activity_.changedSamples += out[c] != in[c] ? 1 : 0;
        }
    }
}

void MusicDuck::reset(int sampleRate)
{
    const double rate = std::max(sampleRate, 1);
    gain_ = 1.0;
    duckGain_ = std::pow(10.0, kDuckDb / 20.0);
    attack_ = 1.0 - std::exp(-1.0 / (kAttackSeconds * rate));
    release_ = 1.0 - std::exp(-1.0 / (kReleaseSeconds * rate));
}

// Advances the envelope by one frame, so mixChunk calls it once per frame, not once per sample.
double MusicDuck::step(bool ducking)
{
    if (ducking) {
        gain_ += (duckGain_ - gain_) * attack_;
    } else if (gain_ < 1.0) {
        gain_ += (1.0 - gain_) * release_;
        // Within a thousandth (under 0.01 dB): unity, so the music alone passes exactly again.
        if (gain_ >= 0.999)
            gain_ = 1.0;
    }
    return gain_;
}

namespace {

// A volume step as a gain: 3 dB a step below full, nothing at 0.
double volumeGain(int step)
{
    // Full volume gives exactly 1, which lets mixChunk add samples without rounding; two steps
    // down is -6 dB, about 0.5. Step 0 needs its own case because the formula would only make it
    // quieter.
    return step <= 0 ? 0.0 : std::pow(10.0, -3.0 * (kVolumeSteps - step) / 20.0);
}

} // namespace

// The effect list keeps the size it gets here. Each effect has at least one take, which
// playSound's remainder needs; converted samples stay empty until deviceStarted.
Mixer::Mixer(const std::vector<Sound>& sounds) : effects_(sounds.size())
{
    for (size_t i = 0; i < sounds.size(); ++i) {
        Effect& effect = effects_[i];
        effect.ducksMusic = sounds[i].ducksMusic;
        effect.takes.push_back(Take{sounds[i].format, sounds[i].data, {}, 0});
        for (const SoundTake& take : sounds[i].moreTakes)
            effect.takes.push_back(Take{take.format, take.data, {}, 0});
    }
}

void Mixer::soundsArrived(const std::vector<Sound>& sounds)
{
    for (size_t i = 0; i < sounds.size() && i < effects_.size(); ++i) {
        Effect& effect = effects_[i];
        if (!effect.takes.front().data.empty() || sounds[i].data.empty())
            continue;
        // A copy started while it had no samples has ended at its first frame.
        for (Copy* c = effect.head.load(); c; c = c->next.load())
            c->sounding.store(false, std::memory_order_release);
        effect.takes.clear();
        effect.takes.push_back(Take{sounds[i].format, sounds[i].data, {}, 0});
        for (const SoundTake& take : sounds[i].moreTakes)
            effect.takes.push_back(Take{take.format, take.data, {}, 0});
        // The number of takes may have changed, so the turn starts over.
        effect.nextTake = 0;
        if (converted_)
            for (Take& take : effect.takes) {
                take.samples = convertWave(take.format, take.data, format_);
                take.frames = take.samples.size() / static_cast<size_t>(format_.channels);
            }
    }
}

void Mixer::setVolumes(int music, int effects)
{
    musicVolume_.store(std::clamp(music, 0, kVolumeSteps), std::memory_order_relaxed);
    effectsVolume_.store(std::clamp(effects, 0, kVolumeSteps), std::memory_order_relaxed);
}

Mixer::~Mixer()
{
    for (Effect& effect : effects_) {
        Copy* copy = effect.head.load();
        while (copy) {
            Copy* next = copy->next.load();
            delete copy;
            copy = next;
        }
    }
}

void Mixer::playSound(size_t index)
{
    if (index >= effects_.size() || !running_.load(std::memory_order_acquire))
        return;
    Effect& effect = effects_[index];
    const size_t take = effect.nextTake;
    // Three takes play as 0, 1, 2, 0. A call dropped for want of a device does not use up a turn.
    effect.nextTake = (take + 1) % effect.takes.size();
    for (Copy* copy = effect.head.load(std::memory_order_acquire); copy;
         copy = copy->next.load(std::memory_order_acquire)) {
        // An idle copy is reused before a new one is allocated, which keeps the list short.
        // Position and take are set before the release store that lets the device thread read
        // them.
        if (!copy->sounding.load(std::memory_order_acquire)) {
            copy->position = 0;
            copy->take = take;
            copy->sounding.store(true, std::memory_order_release);
            return;
        }
    }
    auto* copy = new Copy;
    copy->take = take;
    copy->sounding.store(true, std::memory_order_relaxed);
    // Published fully built: the device thread may walk into it at once.
    if (effect.tail)
        effect.tail->next.store(copy, std::memory_order_release);
    else
        effect.head.store(copy, std::memory_order_release);
    effect.tail = copy;
}

size_t Mixer::copyCount(size_t index) const
{
    size_t n = 0;
    for (Copy* c = effects_[index].head.load(std::memory_order_acquire); c; c = c->next.load(std::memory_order_acquire))
        ++n;
    return n;
}

size_t Mixer::soundingCount(size_t index) const
{
    size_t n = 0;
    for (Copy* c = effects_[index].head.load(std::memory_order_acquire); c; c = c->next.load(std::memory_order_acquire))
        n += c->sounding.load(std::memory_order_acquire) ? 1 : 0;
    return n;
}

void Mixer::silenceAll()
{
    for (Effect& effect : effects_)
        for (Copy* c = effect.head.load(); c; c = c->next.load())
            c->sounding.store(false, std::memory_order_release);
}

void Mixer::deviceStarted(const DeviceFormat& format)
{
    // A device that returns in the same format keeps the converted samples. Otherwise running
    // copies are silenced, since their positions count frames of the old conversion.
    if (!converted_ || !(format == format_)) {
        silenceAll();
        format_ = format;
        format_.channels = std::clamp(format_.channels, 1, kMaxChannels);
        for (Effect& effect : effects_) {
            for (Take& take : effect.takes) {
                take.samples = convertWave(take.format, take.data, format_);
                take.frames = take.samples.size() / static_cast<size_t>(format_.channels);
            }
        }
        acc_.assign(kChunkFrames * static_cast<size_t>(format_.channels), 0);
        musicAcc_.assign(acc_.size(), 0);
        converted_ = true;
        music_.deviceChanged();
    }
    limiter_.reset(format_.sampleRate);
    duck_.reset(format_.sampleRate);
    // Set last: once playSound sees it, the samples and buffers are ready.
    running_.store(true, std::memory_order_release);
}

void Mixer::deviceStopped()
{
    running_.store(false, std::memory_order_release);
    // What was sounding when the device went away is not resumed on the next one.
    silenceAll();
}

void Mixer::render(int16_t* out, size_t frames)
{
    const auto channels = static_cast<size_t>(format_.channels);
    while (frames > 0) {
        // The accumulators hold kChunkFrames, so longer requests are split: two and a half chunks
        // take three calls.
        const size_t n = std::min(frames, kChunkFrames);
        mixChunk(out, n);
        out += n * channels;
        frames -= n;
    }
}

void Mixer::mixChunk(int16_t* out, size_t frames)
{
    const auto channels = static_cast<size_t>(format_.channels);
    const size_t count = frames * channels;
    int32_t* acc = acc_.data();
    std::fill(acc, acc + count, 0);
    // Zero volume, as in an inactive window, mutes the effects but their positions still advance,
    // so they end on time.
    const int effectsVolume =
        windowActive_.load(std::memory_order_relaxed) ? effectsVolume_.load(std::memory_order_relaxed) : 0;
    const double effectsGain = volumeGain(effectsVolume);
    size_t duckedFrames = 0; // copies start at a chunk's start: the first frames a ducking one sounds
    for (Effect& effect : effects_) {
        for (Copy* c = effect.head.load(std::memory_order_acquire); c; c = c->next.load(std::memory_order_acquire)) {
            if (!c->sounding.load(std::memory_order_acquire))
                continue;
            const Take& take = effect.takes[c->take];
            // A copy with 100 frames left adds at most those 100 to the chunk and then goes idle.
            const size_t n = std::min(frames, take.frames - c->position);
            const int16_t* src = take.samples.data() + c->position * channels;
            if (effectsVolume == kVolumeSteps) {
                for (size_t i = 0; i < n * channels; ++i)
                    acc[i] += src[i];
            } else if (effectsVolume > 0) {
                for (size_t i = 0; i < n * channels; ++i)
                    acc[i] += static_cast<int32_t>(std::lround(src[i] * effectsGain));
            }
            if (effect.ducksMusic && effectsVolume > 0)
                duckedFrames = std::max(duckedFrames, n);
            c->position += n;
            if (c->position >= take.frames)
                c->sounding.store(false, std::memory_order_release);
        }
    }
    const int musicVolume = musicVolume_.load(std::memory_order_relaxed);
    int32_t* music = musicAcc_.data();
    std::fill(music, music + count, 0);
    music_.mixInto(music, frames, format_);
    const double musicGain = volumeGain(musicVolume);
    for (size_t f = 0; f < frames; ++f) {
        const double gain = duck_.step(f < duckedFrames) * musicGain;
        if (gain == 1.0) {
            for (size_t c = 0; c < channels; ++c)
                acc[f * channels + c] += music[f * channels + c];
        } else {
            for (size_t c = 0; c < channels; ++c)
                acc[f * channels + c] += static_cast<int32_t>(std::lround(music[f * channels + c] * gain));
        }
    }
    // The 32-bit sums may exceed the 16-bit range; the limiter is what brings them back into it.
    limiter_.process(acc, out, frames, channels);
}

} // namespace kobrlin::audio
