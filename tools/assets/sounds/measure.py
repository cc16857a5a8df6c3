"""Measures the effects by the usual yardsticks: level, loudness, bands and pitch.

Usage: measure.py <folder of wavs> [name ...]

Per effect: peak and RMS (dBFS); integrated loudness per EBU R128 (ITU-R BS.1770-4: K-weighting,
400 ms blocks overlapping by 75 %, gates at -70 LUFS and 10 LU below the mean) of the sound as
the game plays it, a mono sound on both channels; the same through a 300 Hz high pass (a small
laptop speaker); the energy below 200 Hz, from 200 Hz to 2 kHz and above; the last 5 ms's
level; and for voices the pitch (f0) by Praat's autocorrelation method (40 Hz floor).
"""
import sys
from pathlib import Path

import numpy as np

import wavio

NAMES = ["screem", "click", "over", "sex1", "sex2", "uh", "wow", "oo", "thank", "tep", "kasel",
         "sex1-2", "sex2-2", "wow-2", "wow-3", "thank-2", "thank-3"]
VOICED = {"screem", "sex1", "uh", "wow", "oo", "thank", "sex1-2", "wow-2", "wow-3", "thank-2", "thank-3"}
SMALL_SPEAKER_HZ = 300.0


def biquad(x, b, a):
    """Direct form I, sample by sample (numpy has no IIR filter of its own)."""
    b0, b1, b2 = (v / a[0] for v in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    out = np.empty(len(x))
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x.tolist()):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def kWeighted(x, rate):
    """BS.1770's two stages, designed for any rate from the 48 kHz filters' analogue prototypes
    (as libebur128 and ffmpeg do)."""
    k = np.tan(np.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    high = 10 ** (3.999843853973347 / 20)
    band = high ** 0.4996667741545416
    x = biquad(x, (high + band * k / q + k * k, 2 * (k * k - high), high - band * k / q + k * k),
               (1 + k / q + k * k, 2 * (k * k - 1), 1 - k / q + k * k))
    k = np.tan(np.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    return biquad(x, (1.0, -2.0, 1.0), (1 + k / q + k * k, 2 * (k * k - 1), 1 - k / q + k * k))


def highPass(rate, q, corner):
    w = 2 * np.pi * corner / rate
    alpha, c = np.sin(w) / (2 * q), np.cos(w)
    return ((1 + c) / 2, -(1 + c), (1 + c) / 2), (1 + alpha, -2 * c, 1 - alpha)


def smallSpeaker(x, rate):
    """A second-order Butterworth high pass at 300 Hz."""
    return biquad(x, *highPass(rate, 1 / np.sqrt(2), SMALL_SPEAKER_HZ))


def asPlayed(signal):
    """The two channels the game sends out: a mono effect is heard on both."""
    return np.repeat(signal, 2, axis=1) if signal.shape[1] == 1 else signal


def resample(signal, rate, target):
    """Band-limited resampling through the spectrum, padded so that the end does not wrap."""
    pad = int(0.05 * rate)
    x = np.vstack([signal, np.zeros((pad, signal.shape[1]))])
    n = int(round(len(x) * target / rate))
    spectrum = np.fft.rfft(x, axis=0)
    out = np.fft.irfft(spectrum, n, axis=0) * n / len(x)
    return out[: int(round(len(signal) * target / rate))]


def r128(signal, rate, speaker=False, loudest=False):
    """Integrated loudness (LUFS) of the sound as played; a sound shorter than one 400 ms block
    counts as followed by silence up to the block's end. loudest: the loudest momentary block's
    loudness instead (its loudest moment, as EBU R128's "momentary maximum")."""
    channels = asPlayed(signal)
    # Measured at 48 kHz, as ffmpeg does: the filters' shelf sits close to an 11 kHz sound's top.
    if rate != 48000:
        channels, rate = resample(channels, rate, 48000), 48000
    block, step = int(round(0.4 * rate)), int(round(0.1 * rate))
    length = max(len(channels), block)
    weighted = []
    previous = None
    for c in range(channels.shape[1]):
        x = np.zeros(length)
        x[: len(channels)] = channels[:, c]
        if previous is not None and np.array_equal(channels[:, c], channels[:, c - 1]):
            weighted.append(previous)  # dual mono: filter once
            continue
        if speaker:
            x = smallSpeaker(x, rate)
        previous = kWeighted(x, rate)
        weighted.append(previous)
    starts = range(0, length - block + 1, step)
    power = np.array([sum((w[s : s + block] ** 2).mean() for w in weighted) for s in starts])
    loud = -0.691 + 10 * np.log10(power + 1e-20)
    if loudest:
        return float(loud.max())
    gated = power[loud > -70]
    if not len(gated):
        return -70.0
    relative = -0.691 + 10 * np.log10(gated.mean()) - 10
    gated = gated[-0.691 + 10 * np.log10(gated) > relative]
    return -0.691 + 10 * np.log10(gated.mean())


def bands(signal, rate):
    x = signal.mean(axis=1)
    power = np.abs(np.fft.rfft(x)) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / rate)
    total = power.sum() + 1e-12
    return (power[freqs < 200].sum() / total, power[(freqs >= 200) & (freqs < 2000)].sum() / total,
            power[freqs >= 2000].sum() / total, power[(freqs >= 200) & (freqs < 500)].sum() / total)


# Praat's defaults for "To Pitch (ac)", with its 40 Hz floor and a ceiling above the giggle.
FLOOR_HZ, CEILING_HZ = 40.0, 900.0
SILENCE, VOICING, OCTAVE_COST, OCTAVE_JUMP_COST, VOICED_UNVOICED_COST = 0.03, 0.45, 0.01, 0.35, 0.14
MAX_CANDIDATES = 15


def pitchFrames(signal, rate, step=0.01):
    """Per frame: (time, [(Hz, strength)], intensity) by Boersma's (1993) autocorrelation: a Hann
    window of three periods of the floor, its own autocorrelation divided out."""
    x = signal.mean(axis=1)
    window = int(round(3 / FLOOR_HZ * rate))
    hann = 0.5 - 0.5 * np.cos(2 * np.pi * (np.arange(window) + 0.5) / window)
    size = 1 << int(np.ceil(np.log2(2 * window)))
    windowAc = np.fft.irfft(np.abs(np.fft.rfft(hann, size)) ** 2)[:window]
    windowAc /= windowAc[0]
    shortest = max(2, int(np.floor(rate / CEILING_HZ)))
    longest = min(window // 2, int(np.ceil(rate / FLOOR_HZ)))
    globalPeak = np.abs(x).max() + 1e-12
    padded = np.concatenate([np.zeros(window // 2), x, np.zeros(window)])
    frames = []
    for centre in range(0, len(x), int(round(step * rate))):
        part = padded[centre : centre + window]
        local = np.abs(part - part.mean()).max()
        part = (part - part.mean()) * hann
        ac = np.fft.irfft(np.abs(np.fft.rfft(part, size)) ** 2)[:window]
        candidates = []
        if ac[0] > 0:
            r = ac / ac[0] / np.maximum(windowAc, 1e-9)
            for lag in range(shortest, longest):
                if r[lag] > 0.5 * VOICING and r[lag] >= r[lag - 1] and r[lag] > r[lag + 1]:
                    # Parabolic interpolation of the peak.
                    d = 0.5 * (r[lag - 1] - r[lag + 1]) / (r[lag - 1] - 2 * r[lag] + r[lag + 1] - 1e-12)
                    d = float(np.clip(d, -0.5, 0.5))
                    height = r[lag] - 0.25 * (r[lag - 1] - r[lag + 1]) * d
                    if height > 1:
                        height = 1 / height
                    candidates.append((rate / (lag + d), height))
            candidates = sorted(candidates, key=lambda c: -c[1])[: MAX_CANDIDATES - 1]
        frames.append((centre / rate, candidates, min(1.0, local / globalPeak)))
    return frames, step


def pitchPath(frames, step):
    """Praat's path finder: the best voiced/unvoiced sequence by dynamic programming, strengths
    against octave costs and octave jumps; returns Hz per frame, 0 for unvoiced."""
    correction = 0.01 / step
    jump, switch = OCTAVE_JUMP_COST * correction, VOICED_UNVOICED_COST * correction
    scores, choices, back = None, [], []
    for _, candidates, intensity in frames:
        unvoiced = VOICING + max(0.0, 2 - intensity / (SILENCE / (1 + VOICING)))
        options = [0.0] + [f for f, _ in candidates]
        strengths = [unvoiced] + [s - OCTAVE_COST * np.log2(CEILING_HZ / f) for f, s in candidates]
        if scores is None:
            scores, links = strengths, [0] * len(options)
        else:
            previous = choices[-1]
            newScores, links = [], []
            for f2, s2 in zip(options, strengths):
                best, bestFrom = -np.inf, 0
                for k, (f1, score) in enumerate(zip(previous, scores)):
                    if f2 == 0:
                        cost = 0.0 if f1 == 0 else switch
                    else:
                        cost = switch if f1 == 0 else jump * abs(np.log2(f1 / f2))
                    if score - cost > best:
                        best, bestFrom = score - cost, k
                newScores.append(best + s2)
                links.append(bestFrom)
            scores = newScores
        choices.append(options)
        back.append(links)
    if scores is None:
        return np.array([])
    k = int(np.argmax(scores))
    path = []
    for i in range(len(choices) - 1, -1, -1):
        path.append(choices[i][k])
        k = back[i][k]
    return np.array(path[::-1])


def pitchTrack(signal, rate):
    """The voiced frames' f0 (Hz), every 10 ms."""
    path = pitchPath(*pitchFrames(signal, rate))
    return path[path > 0]


def lpc(frame, order):
    """Autocorrelation LPC by Levinson-Durbin."""
    r = np.correlate(frame, frame, "full")[len(frame) - 1 : len(frame) + order]
    a = np.zeros(order + 1)
    a[0], err = 1.0, r[0] + 1e-12
    for i in range(1, order + 1):
        k = -(r[i] + a[1:i] @ r[i - 1 : 0 : -1]) / err
        a[1 : i + 1] = a[1 : i + 1] + k * np.concatenate([a[i - 1 : 0 : -1], [1.0]])
        err *= 1 - k * k
    return a


def formantTrack(signal, rate, step=0.01):
    """F1 and F2 (Hz) of the voiced frames within 25 dB of the loudest, every 10 ms: LPC of order
    12 on 25 ms Hamming frames of the sound at 10 kHz (pre-emphasised), the two lowest roots
    above 90 Hz narrower than 500 Hz."""
    mono = signal.mean(axis=1)
    x = resample(mono[:, None], rate, 10000)[:, 0]
    voiced = pitchPath(*pitchFrames(signal, rate, step)) > 0
    x = np.append(x[0], x[1:] - 0.97 * x[:-1])
    size, hop = 250, int(step * 10000)
    frames = [x[i : i + size] for i in range(0, len(x) - size, hop)]
    levels = np.array([np.sqrt((f ** 2).mean()) for f in frames])
    loud = levels > levels.max() * 10 ** (-25 / 20)
    out = []
    for i, f in enumerate(frames):
        centre = int((i * hop + size / 2) / 10000 / step)
        if not loud[i] or centre >= len(voiced) or not voiced[centre]:
            continue
        roots = np.roots(lpc(f * np.hamming(size), 12))
        roots = roots[np.imag(roots) > 0]
        freqs = np.angle(roots) * 10000 / (2 * np.pi)
        widths = -np.log(np.abs(roots)) * 10000 / np.pi
        found = np.sort(freqs[(freqs > 90) & (widths < 500)])
        if len(found) >= 2:
            out.append((i * step, found[0], found[1]))
    return np.array(out)


def lowestSecondFormant(signal, rate):
    """The lowest F2 held for 30 ms (the median of three neighbouring frames) and F1 there."""
    track = formantTrack(signal, rate)
    if len(track) < 3:
        return None
    held = np.array([np.median(track[i : i + 3, 2]) for i in range(len(track) - 2)])
    i = int(held.argmin())
    return track[i + 1, 0], float(np.median(track[i : i + 3, 1])), float(held[i])


def measure(path):
    signal, rate = wavio.readWav(path)
    peak = np.abs(signal).max()
    rms = np.sqrt((signal ** 2).mean())
    tail = signal[-max(1, int(0.005 * rate)) :]
    low, mid, high, knock = bands(signal, rate)
    row = {
        "peak": 20 * np.log10(peak + 1e-12),
        "rms": 20 * np.log10(rms + 1e-12),
        "lufs": r128(signal, rate),
        "small": r128(signal, rate, speaker=True),
        "loudest": r128(signal, rate, loudest=True),
        "loudestSmall": r128(signal, rate, speaker=True, loudest=True),
        "low": low, "mid": mid, "high": high, "knock": knock,
        "tail": 20 * np.log10(np.sqrt((tail ** 2).mean()) + 1e-12),
        "seconds": len(signal) / rate,
    }
    return row, signal, rate


def main(folder, names):
    print(f"{'name':7s} {'peak':>6s} {'rms':>6s} {'LUFS':>6s} {'300HP':>6s} {'max M':>6s} {'M 300':>6s}  {'<200':>5s} {'200-2k':>6s} {'>2k':>5s} {'2-500':>5s} "
          f"{'last5ms':>7s}  f0 (Hz): 5% median 95% [voiced frames]")
    for name in names:
        if not (Path(folder) / f"{name}.wav").exists() and name not in sys.argv[2:]:
            continue  # an older set without the rewards' further takes
        row, signal, rate = measure(Path(folder) / f"{name}.wav")
        line = (f"{name:7s} {row['peak']:6.1f} {row['rms']:6.1f} {row['lufs']:6.1f} {row['small']:6.1f} "
                f"{row['loudest']:6.1f} {row['loudestSmall']:6.1f}  "
                f"{100 * row['low']:4.0f}% {100 * row['mid']:5.0f}% {100 * row['high']:4.1f}% {100 * row['knock']:4.0f}% "
                f"{row['tail']:7.1f}")
        if name in VOICED:
            f0 = pitchTrack(signal, rate)
            if len(f0):
                line += (f"  {np.percentile(f0, 5):4.0f} {np.median(f0):4.0f} {np.percentile(f0, 95):4.0f}"
                         f" [{len(f0)}]")
            vowel = lowestSecondFormant(signal, rate)
            if vowel:
                line += f"  lowest F2 {vowel[2]:4.0f} Hz (F1 {vowel[1]:3.0f}) at {vowel[0]:.2f} s"
        print(line)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:] or NAMES)
