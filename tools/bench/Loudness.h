#pragma once
// Loudness as EBU R128 measures it (ITU-R BS.1770: K-weighting, 400 ms momentary blocks), for
// 44.1 kHz stereo sample streams, optionally through a small speaker (a second-order 300 Hz
// Butterworth high pass), as tools/assets/sounds/measure.py does. Pure; any thread.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kobrlin::audio::loudness {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// BS.1770's two stages, from the 48 kHz filters' analogue prototypes (as libebur128 does).
inline std::vector<Biquad> kWeighting(double rate)
{
    double k = std::tan(kPi * 1681.974450955533 / rate);
    double q = 0.7071752369554196;
    const double high = std::pow(10.0, 3.999843853973347 / 20);
    const double band = std::pow(high, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(high + band * k / q + k * k) / a0, 2 * (k * k - high) / a0, (high - band * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad rumble{1 / a0, -2 / a0, 1 / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    return {shelf, rumble};
}

inline Biquad smallSpeaker(double rate)
{
    const double w = 2 * kPi * 300.0 / rate;
    const double alpha = std::sin(w) / (2 / std::sqrt(2.0));
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// The K-weighted power of each 100 ms step of an interleaved stereo stream (full scale 32768),
// summed over both channels.
template <typename Sample> std::vector<double> stepPowers(const std::vector<Sample>& stereo, double rate, bool small)
{
    const auto step = static_cast<size_t>(rate / 10);
    std::vector<double> powers(stereo.size() / 2 / step, 0.0);
    for (size_t c = 0; c < 2; ++c) {
        std::vector<Biquad> chain = kWeighting(rate);
        if (small)
            chain.insert(chain.begin(), smallSpeaker(rate));
        for (size_t f = 0; f < powers.size() * step; ++f) {
            double v = static_cast<double>(stereo[f * 2 + c]) / 32768.0;
            for (Biquad& b : chain)
                v = b.run(v);
            powers[f / step] += v * v / static_cast<double>(step);
        }
    }
    return powers;
}

// Momentary loudness (LUFS) of the 400 ms block that starts at 100 ms step `first`.
inline double momentary(const std::vector<double>& powers, size_t first)
{
    double sum = 0;
    for (size_t i = first; i < first + 4 && i < powers.size(); ++i)
        sum += powers[i] / 4;
    return -0.691 + 10 * std::log10(sum + 1e-20);
}

} // namespace kobrlin::audio::loudness
