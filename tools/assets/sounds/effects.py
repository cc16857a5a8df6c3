"""Synthesised effects: click, over, sex2 (wolf whistle), tep (heartbeat), kasel (cough).

Each function returns a float array (frames, channels) at the effect's own rate;
wavio.finish() then fits it to the exact byte count and cleans it up.
"""
import numpy as np

import dsp


def seconds(rate, length):
    return np.arange(int(round(rate * length))) / rate


def click(rate, frames):
    """A plastic button: a sharp press transient and a softer release 70 ms later."""
    rng = np.random.RandomState(11)
    out = np.zeros(frames)
    for start, level, tone in ((0.004, 1.0, 2100.0), (0.074, 0.45, 2600.0)):
        t = seconds(rate, 0.03)
        noise = dsp.highPass(rng.standard_normal(len(t)), rate, 1500) * np.exp(-t / 0.0025)
        ping = np.sin(2 * np.pi * tone * t) * np.exp(-t / 0.006)
        body = np.sin(2 * np.pi * 380 * t) * np.exp(-t / 0.01) * 0.4
        i = int(start * rate)
        out[i : i + len(t)] += level * (0.6 * noise + ping + body)
    return out


def over(rate, frames):
    """A tiny rising blip under one Hann window, so it needs no extra fade."""
    t = np.arange(frames) / rate
    sweep = 1500 + 900 * t / t[-1]
    phase = 2 * np.pi * np.cumsum(sweep) / rate
    return np.sin(phase) * np.hanning(frames) ** 0.7


def glide(rate, points):
    """Frequency track through (time, Hz) points, eased between them."""
    times = np.array([p[0] for p in points])
    freqs = np.array([p[1] for p in points])
    t = np.arange(int(times[-1] * rate)) / rate
    k = np.clip(np.searchsorted(times, t, side="right") - 1, 0, len(times) - 2)
    u = (t - times[k]) / (times[k + 1] - times[k])
    u = 0.5 - 0.5 * np.cos(np.pi * u)
    return freqs[k] + (freqs[k + 1] - freqs[k]) * u


def whistle(rate, points, seed):
    f = glide(rate, points)
    t = np.arange(len(f)) / rate
    f = f * (1 + 0.006 * np.sin(2 * np.pi * 5.5 * t))
    phase = 2 * np.pi * np.cumsum(f) / rate
    tone = np.sin(phase) + 0.08 * np.sin(2 * phase)
    breath = dsp.bandShape(np.random.RandomState(seed).standard_normal(len(f)), rate, [(2000, 700, 1.0)])
    breath *= 0.03 / (np.abs(breath).max() + 1e-9)
    n = len(f)
    env = np.minimum(1, t / 0.03) * np.minimum(1, (t[-1] - t) / 0.07)
    return (tone + breath) * env[:n]


def sex2(rate, frames):
    """A friendly two-part wolf whistle: a quick rise, then rise and long fall."""
    first = whistle(rate, [(0.0, 650), (0.34, 2500), (0.40, 2550)], seed=21)
    second = whistle(rate, [(0.0, 900), (0.22, 2700), (0.30, 2650), (0.95, 650)], seed=22)
    out = np.zeros(frames)
    out[int(0.02 * rate) : int(0.02 * rate) + len(first)] += first
    start = int(0.52 * rate)
    out[start : start + len(second)] += second
    return dsp.addReverb(out, rate, wet=0.12, seconds=0.5, decay=0.12, seed=23)[:, 0]


def thump(rate, f0, f1, decay, length):
    t = seconds(rate, length)
    f = f1 + (f0 - f1) * np.exp(-t / 0.03)
    phase = 2 * np.pi * np.cumsum(f) / rate
    env = np.minimum(1, t / 0.006) * np.exp(-t / decay)
    # A few harmonics make a low beat audible on small speakers.
    return (np.sin(phase) + 0.45 * np.sin(2 * phase) + 0.2 * np.sin(3 * phase)) * env


def tep(rate, frames):
    """Heartbeat "lub-dub", all within the first half so consecutive beats stay apart."""
    out = np.zeros(frames)
    for start, level, f0, f1, decay in ((0.02, 1.0, 90, 52, 0.07), (0.29, 0.7, 105, 62, 0.05)):
        beat = thump(rate, f0, f1, decay, 0.35)
        i = int(start * rate)
        out[i : i + len(beat)] += level * beat
    out = dsp.lowPass(out, rate, 900)
    return np.stack([out, out], axis=1)


def cough(rate, length, f0, seed):
    """One cough: a burst of breath noise through throat resonances with a short voiced core."""
    rng = np.random.RandomState(seed)
    t = seconds(rate, length)
    noise = dsp.bandShape(rng.standard_normal(len(t)), rate,
                          [(650, 250, 1.0), (1300, 350, 0.8), (2600, 600, 0.45), (4200, 900, 0.15)])
    noise /= np.abs(noise).max()
    f = f0 * (1 - 0.25 * t / length)
    phase = np.cumsum(f) / rate
    pulses = (np.mod(phase, 1.0) < 0.5).astype(float) - 0.5
    voiced = dsp.bandShape(pulses, rate, [(600, 200, 1.0), (1200, 300, 0.6), (2500, 400, 0.3)])
    voiced /= np.abs(voiced).max()
    attack = np.minimum(1, t / 0.004)
    env = attack * np.exp(-t / 0.07)
    voicedEnv = attack * np.exp(-((t - 0.05) / 0.05) ** 2)
    return env * noise + 0.5 * voicedEnv * voiced


def kasel(rate, frames):
    """Two coughs, the second weaker, with a little room around them."""
    out = np.zeros(frames)
    for start, level, f0, seed in ((0.03, 1.0, 150, 31), (0.36, 0.75, 140, 32)):
        c = cough(rate, 0.32, f0, seed)
        i = int(start * rate)
        out[i : i + len(c)] += level * c
    stereo = np.stack([out, out], axis=1)
    return dsp.addReverb(stereo, rate, wet=0.18, seconds=0.5, decay=0.1, seed=33)
