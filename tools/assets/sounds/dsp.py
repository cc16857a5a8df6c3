"""Small signal helpers shared by the effect and music generators (numpy only)."""
import numpy as np


def bandShape(signal, rate, bands, floor=0.0):
    """Zero-phase spectral shaping: a sum of Gaussian resonances (centre Hz, width Hz, gain).

    Used on continuous noise or pulse trains before an envelope is applied, so the
    zero-phase smearing never blurs an attack.
    """
    spectrum = np.fft.rfft(signal)
    freqs = np.fft.rfftfreq(len(signal), 1.0 / rate)
    response = np.full_like(freqs, floor)
    for centre, width, gain in bands:
        response += gain * np.exp(-0.5 * ((freqs - centre) / width) ** 2)
    return np.fft.irfft(spectrum * response, len(signal))


def filterTime(signal, rate, response):
    """Applies a zero-phase magnitude response along the time axis (axis 0)."""
    spectrum = np.fft.rfft(signal, axis=0)
    gain = response(np.fft.rfftfreq(len(signal), 1.0 / rate))
    if spectrum.ndim > 1:
        gain = gain[:, None]
    return np.fft.irfft(spectrum * gain, len(signal), axis=0)


def highPass(signal, rate, cutoff):
    return filterTime(signal, rate, lambda f: 1.0 / (1.0 + (cutoff / np.maximum(f, 1e-9)) ** 4))


def lowPass(signal, rate, cutoff):
    return filterTime(signal, rate, lambda f: 1.0 / (1.0 + (f / cutoff) ** 4))


def reverbImpulse(rate, seconds, decay, seed, channels=2):
    """A diffuse room tail: independent noise per channel under an exponential decay."""
    rng = np.random.RandomState(seed)
    n = int(rate * seconds)
    t = np.arange(n) / rate
    env = np.exp(-t / decay) * (1 - np.exp(-t / 0.004))
    ir = rng.standard_normal((n, channels)) * env[:, None]
    return lowPass(ir, rate, 6000) / np.sqrt((env ** 2).sum())


def convolve(signal, ir, circular=False):
    """Convolves each channel with its impulse column; circular keeps a loop seamless."""
    n = len(signal) if circular else len(signal) + len(ir) - 1
    size = 1 << (n - 1).bit_length() if not circular else n
    out = np.fft.irfft(np.fft.rfft(signal, size, axis=0) * np.fft.rfft(ir, size, axis=0), size, axis=0)
    return out[:n]


def addReverb(signal, rate, wet, seconds=0.8, decay=0.18, seed=7):
    if signal.ndim == 1:
        signal = signal[:, None]
    ir = reverbImpulse(rate, seconds, decay, seed, signal.shape[1])
    tail = convolve(signal, ir)[: len(signal)]
    return signal + wet * tail


def compress(signal, rate, thresholdDb, ratio, smoothHz=25.0):
    """Evens out a voice's level so that its loudness needs less peak: above the threshold
    (dB against the signal's own peak) the level rises only 1/ratio as fast. The envelope is
    smoothed without phase, so the gain anticipates an attack instead of clipping it."""
    mono = signal if signal.ndim == 1 else np.abs(signal).max(axis=1)
    peak = np.abs(mono).max() + 1e-12
    envelope = np.sqrt(np.maximum(lowPass(mono ** 2, rate, smoothHz), 0)) * np.sqrt(2) / peak
    threshold = 10 ** (thresholdDb / 20)
    gain = np.where(envelope > threshold, (np.maximum(envelope, 1e-9) / threshold) ** (1 / ratio - 1), 1.0)
    return signal * (gain if signal.ndim == 1 else gain[:, None])


def softPeaks(signal, ceiling):
    """Rounds off the few peaks above `ceiling` (of the peak) by a soft curve: the body of the
    sound is untouched, the loudest crests lose a few dB."""
    peak = np.abs(signal).max() + 1e-12
    x = signal / peak
    size = np.abs(x)
    knee = 1 - ceiling
    bent = np.where(size <= ceiling, size, ceiling + knee * np.tanh((size - ceiling) / knee))
    return np.sign(x) * bent * peak
