"""Synthesised effects: click, over, sex1 (giggle), sex2 (wolf whistle), tep (heartbeat), kasel (cough).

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
    """A tiny rising blip: a 3 ms attack, then a decay that reaches silence by the last frame."""
    t = np.arange(frames) / rate
    u = t / t[-1]
    sweep = 1500 + 900 * u
    phase = 2 * np.pi * np.cumsum(sweep) / rate
    envelope = np.minimum(1.0, t / 0.003) * (1 - u) ** 2.5
    return np.sin(phase) * envelope


def voicedBurst(rate, length, f0Start, f0End, vowel, breathiness, rng):
    """One "hee" of a laugh: a glottal tone with jitter through vowel formants, led by an "h"."""
    t = seconds(rate, length)
    u = t / length
    f0 = f0Start + (f0End - f0Start) * u
    f0 = f0 * (1 + 0.012 * dsp.lowPass(rng.standard_normal(len(t)), rate, 40) / 0.2)
    phase = np.cumsum(f0) / rate
    tone = np.zeros(len(t))
    for k in range(1, 40):
        if k * f0Start > 6000:
            break
        tone += np.sin(2 * np.pi * k * phase) / k ** 1.3
    formants = [(f, w, g) for f, w, g in vowel]
    voiced = dsp.bandShape(tone, rate, formants, floor=0.02)
    noise = dsp.bandShape(rng.standard_normal(len(t)), rate, [(f, 2 * w, g) for f, w, g in formants], floor=0.05)
    voiced /= np.abs(voiced).max() + 1e-12
    noise /= np.abs(noise).max() + 1e-12
    onset = np.exp(-t / 0.025)  # the "h" before the vowel
    rise = np.minimum(1.0, t / 0.02)
    body = rise * np.clip((1 - u) / 0.35, 0, 1) ** 1.5
    voicedEnv = np.clip((t - 0.012) / 0.02, 0, 1) * np.clip((1 - u) / 0.45, 0, 1) ** 1.2
    return voicedEnv * voiced + (breathiness * body + 0.5 * onset * rise) * noise


def sex1(rate, frames, seed=41, pitch=1.0, phrases=((7, 560, 380, 1.0), (4, 500, 360, 0.7))):
    """A playful giggle: two phrases of "hee"s, quick then slowing, falling in pitch, a gasp between."""
    rng = np.random.RandomState(seed)
    out = np.zeros(frames)
    # Vowels between "ee" and "eh", a little different each time.
    vowels = [[(420, 70, 1.0), (2300, 160, 0.55), (3000, 220, 0.3)],
              [(520, 80, 1.0), (2000, 160, 0.5), (2800, 220, 0.3)],
              [(380, 60, 1.0), (2500, 170, 0.5), (3200, 240, 0.25)]]
    start = 0.03
    phrases = [(count, high * pitch, low * pitch, level) for count, high, low, level in phrases]
    for p, (count, high, low, level) in enumerate(phrases):
        for i in range(count):
            share = i / max(1, count - 1)
            f0 = (high + (low - high) * share) * (1 + 0.05 * rng.standard_normal())
            length = 0.075 + 0.05 * share + 0.015 * rng.rand()
            burst = voicedBurst(rate, length, f0 * 1.04, f0 * 0.93, vowels[rng.randint(len(vowels))],
                                0.15 + 0.25 * share, rng)
            gain = level * (1 - 0.35 * share) * (0.85 + 0.3 * rng.rand())
            k = int(start * rate)
            n = min(len(burst), frames - k)
            if n > 0:
                out[k : k + n] += gain * burst[:n]
            # Quick at first, then slowing down as the breath runs out.
            start += length + 0.035 + 0.05 * share ** 2 + 0.02 * rng.rand()
        if p == 0:
            # A short gasp in.
            t = seconds(rate, 0.22)
            gasp = dsp.bandShape(rng.standard_normal(len(t)), rate, [(1800, 700, 1.0), (3500, 900, 0.6)])
            gasp *= 0.12 * np.sin(np.pi * t / t[-1]) ** 2 / (np.abs(gasp).max() + 1e-12)
            k = int((start + 0.04) * rate)
            out[k : k + len(t)] += gasp
            start += 0.36
    return dsp.addReverb(out, rate, wet=0.15, seconds=0.4, decay=0.08, seed=43)[:, 0]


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
    # A touch of the octave, in the phase that sharpens the crests: the whistle keeps its peak
    # while it is mixed quieter, at the level of the other rewards over the music.
    tone = np.sin(phase) - 0.25 * np.cos(2 * phase)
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


def thump(rate, f0, f1, decay, knock, seed, length):
    """One heart sound: a low thud, and the chest's knock between 200 and 500 Hz that carries it
    on a small speaker, which has no low thud to give."""
    t = seconds(rate, length)
    f = f1 + (f0 - f1) * np.exp(-t / 0.03)
    phase = 2 * np.pi * np.cumsum(f) / rate
    env = np.minimum(1, t / 0.006) * np.exp(-t / decay)
    body = sum(a * np.sin(k * phase) for k, a in ((1, 0.8), (2, 0.6), (3, 0.55), (4, 0.45), (5, 0.35), (6, 0.25)))
    body = body * env
    # The knock: two damped chest resonances and a short muffled noise burst around them.
    attack = np.minimum(1, t / 0.003)
    ring = np.sin(2 * np.pi * knock * t) * np.exp(-t / 0.045) * attack
    ring += 0.7 * np.sin(2 * np.pi * 0.72 * knock * t + 1.0) * np.exp(-t / 0.05) * attack
    ring += 0.35 * np.sin(2 * np.pi * 1.9 * knock * t) * np.exp(-t / 0.016) * attack
    noise = dsp.bandShape(np.random.RandomState(seed).standard_normal(len(t)), rate,
                          [(0.72 * knock, 90, 0.8), (knock, 150, 1.0), (2.2 * knock, 300, 0.4)])
    noise *= np.exp(-t / 0.02) * attack / (np.abs(noise).max() + 1e-12)
    return body + 2.4 * ring + 1.1 * noise


def sex1b(rate, frames):
    """The giggle's second take: higher, a shorter first run and a longer second."""
    return sex1(rate, frames, seed=47, pitch=1.09, phrases=((5, 600, 420, 1.0), (6, 540, 370, 0.8)))


def sex2b(rate, frames):
    """The whistle's second take: one long rise to the top and a slow fall, a chirp after."""
    first = whistle(rate, [(0.0, 700), (0.30, 2600), (0.38, 2650), (0.95, 800)], seed=24)
    second = whistle(rate, [(0.0, 1800), (0.10, 2700), (0.16, 2600)], seed=25)
    out = np.zeros(frames)
    out[int(0.02 * rate) : int(0.02 * rate) + len(first)] += first
    start = int(1.08 * rate)
    out[start : start + len(second)] += 0.8 * second
    return dsp.addReverb(out, rate, wet=0.12, seconds=0.5, decay=0.12, seed=26)[:, 0]


def tep(rate, frames):
    """Heartbeat "lub-dub", all within the first half so consecutive beats stay apart."""
    out = np.zeros(frames)
    for start, level, f0, f1, decay, knock, seed in ((0.02, 1.0, 90, 55, 0.06, 380, 51),
                                                      (0.29, 0.7, 105, 65, 0.045, 470, 52)):
        beat = thump(rate, f0, f1, decay, knock, seed, 0.35)
        i = int(start * rate)
        out[i : i + len(beat)] += level * beat
    # Driven into saturation: denser (louder for its peak), with the overtones a small speaker
    # plays; it has to be heard under the music, which gives way to it.
    out = np.tanh(3.2 * out / np.abs(out).max())
    out = dsp.lowPass(out, rate, 2500)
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
