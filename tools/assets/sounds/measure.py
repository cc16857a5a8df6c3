"""Measures the effects as a listener would judge them: level, loudness, bands and pitch.

Usage: measure.py <folder of wavs> [name ...]

Per effect: peak and RMS (dBFS), a loudness figure (K-weighted RMS over the sounding part,
"LUFS-like", BS.1770's curve without its gating), the energy below 200 Hz, from 200 Hz to
2 kHz and above, the last 5 ms's level, and for voices the pitch (f0) track's range and median.
"""
import sys
from pathlib import Path

import numpy as np

import wavio

NAMES = ["screem", "click", "over", "sex1", "sex2", "uh", "wow", "oo", "thank", "tep", "kasel"]
VOICED = {"screem", "sex1", "uh", "wow", "oo", "thank"}


def kWeighting(freqs):
    """Magnitude of BS.1770's K-weighting: a +4 dB shelf above ~1.5 kHz and a 38 Hz high pass."""
    shelf = np.sqrt((1 + (freqs / 1500.0) ** 2 * 10 ** (4 / 10)) / (1 + (freqs / 1500.0) ** 2))
    highPass = (freqs / 38.0) ** 2 / np.sqrt(1 + (freqs / 38.0) ** 4)
    return shelf * highPass


def mono(signal):
    return signal.mean(axis=1)


def loudness(signal, rate):
    """K-weighted mean square over the frames that sound (within 30 dB of the loudest 50 ms)."""
    x = mono(signal)
    spectrum = np.fft.rfft(x)
    weighted = np.fft.irfft(spectrum * kWeighting(np.fft.rfftfreq(len(x), 1 / rate)), len(x))
    block = max(1, min(len(weighted), int(0.05 * rate)))
    blocks = len(weighted) // block
    power = (weighted[: blocks * block].reshape(blocks, block) ** 2).mean(axis=1)
    sounding = power[power > power.max() * 10 ** (-30 / 10)]
    return 10 * np.log10(sounding.mean() + 1e-12) - 0.691


def bands(signal, rate):
    x = mono(signal)
    power = np.abs(np.fft.rfft(x)) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / rate)
    total = power.sum() + 1e-12
    return (power[freqs < 200].sum() / total, power[(freqs >= 200) & (freqs < 2000)].sum() / total,
            power[freqs >= 2000].sum() / total)


def pitchTrack(signal, rate, low=70.0, high=900.0):
    """f0 per 20 ms frame by normalised autocorrelation; frames that are not clearly voiced drop out."""
    x = mono(signal)
    frame, hop = int(0.04 * rate), int(0.01 * rate)
    loudest = np.abs(x).max()
    track = []
    for start in range(0, len(x) - frame, hop):
        part = x[start : start + frame] * np.hanning(frame)
        if np.sqrt((part ** 2).mean()) < loudest * 0.03:
            continue
        ac = np.fft.irfft(np.abs(np.fft.rfft(part, 2 * frame)) ** 2)[:frame]
        if ac[0] <= 0:
            continue
        ac /= ac[0]
        lo, hi = int(rate / high), min(frame - 1, int(rate / low))
        lag = lo + int(np.argmax(ac[lo:hi]))
        if ac[lag] < 0.5 or lag in (lo, hi - 1):
            continue
        # Prefer the shortest lag nearly as strong: avoids octave-down errors.
        for divisor in (4, 3, 2):
            short = int(round(lag / divisor))
            if short >= lo and ac[short - 1 : short + 2].max() > 0.85 * ac[lag]:
                lag = short - 1 + int(np.argmax(ac[short - 1 : short + 2]))
                break
        track.append(rate / lag)
    track = np.array(track)
    # Drop lone jumps (a glottal stop or a consonant read as a harmonic): far from the median
    # of their neighbourhood.
    keep = [abs(np.log2(f / np.median(track[max(0, i - 3) : i + 4]))) < 0.4 for i, f in enumerate(track)]
    return track[np.array(keep, dtype=bool)] if len(track) else track


def measure(path):
    signal, rate = wavio.readWav(path)
    peak = np.abs(signal).max()
    rms = np.sqrt((signal ** 2).mean())
    tail = signal[-max(1, int(0.005 * rate)) :]
    low, mid, high = bands(signal, rate)
    row = {
        "peak": 20 * np.log10(peak + 1e-12),
        "rms": 20 * np.log10(rms + 1e-12),
        "loud": loudness(signal, rate),
        "low": low, "mid": mid, "high": high,
        "tail": 20 * np.log10(np.sqrt((tail ** 2).mean()) + 1e-12),
        "seconds": len(signal) / rate,
    }
    return row, signal, rate


def main(folder, names):
    print(f"{'name':7s} {'peak':>6s} {'rms':>6s} {'loud':>6s}  {'<200':>5s} {'200-2k':>6s} {'>2k':>5s} "
          f"{'last5ms':>7s}  f0 (Hz): 5% median 95% [voiced frames]")
    for name in names:
        row, signal, rate = measure(Path(folder) / f"{name}.wav")
        line = (f"{name:7s} {row['peak']:6.1f} {row['rms']:6.1f} {row['loud']:6.1f}  {100 * row['low']:4.0f}% "
                f"{100 * row['mid']:5.0f}% {100 * row['high']:4.0f}% {row['tail']:7.1f}")
        if name in VOICED:
            f0 = pitchTrack(signal, rate)
            if len(f0):
                line += (f"  {np.percentile(f0, 5):4.0f} {np.median(f0):4.0f} {np.percentile(f0, 95):4.0f}"
                         f" [{len(f0)}]")
        print(line)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:] or NAMES)
