"""Reading sox/espeak output and writing the game's exact WAVE files.

The game's effects list expects each wave in a fixed format and byte count, and the
loader accepts only the plain two-chunk layout ("fmt " of 16 bytes, then "data").
Everything here works on float arrays shaped (frames, channels) in -1 .. 1.
"""
import struct
import wave

import numpy as np


class Format:
    def __init__(self, channels, rate, bits, dataBytes):
        self.channels = channels
        self.rate = rate
        self.bits = bits
        self.dataBytes = dataBytes

    @property
    def frameBytes(self):
        return self.channels * self.bits // 8

    @property
    def frames(self):
        # A data size that is not a whole number of frames keeps its odd tail as silence.
        return self.dataBytes // self.frameBytes


def readWav(path):
    with wave.open(str(path), "rb") as w:
        channels, width, rate, count = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(count)
    if width == 2:
        data = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    elif width == 1:
        data = (np.frombuffer(raw, dtype=np.uint8).astype(np.float64) - 128.0) / 128.0
    else:
        raise ValueError(f"{path}: unsupported sample width {width}")
    return data.reshape(-1, channels), rate


def fade(signal, rate, inMs, outMs):
    out = signal.copy()
    n = len(out)
    fi = min(n, int(rate * inMs / 1000))
    fo = min(n, int(rate * outMs / 1000))
    if fi > 0:
        out[:fi] *= (0.5 - 0.5 * np.cos(np.pi * np.arange(fi) / fi))[:, None]
    if fo > 0:
        out[n - fo:] *= (0.5 + 0.5 * np.cos(np.pi * (np.arange(fo) + 1) / fo))[:, None]
    return out


def finish(signal, fmt, peakDb=-1.0, inMs=3.0, outMs=12.0):
    """Fits a sound to its exact frame count and makes it clean.

    Cuts or pads with silence, removes any DC offset, fades both ends so that the first
    and last samples are silent, and scales the peak to peakDb below full scale.
    """
    signal = np.asarray(signal, dtype=np.float64)
    if signal.ndim == 1:
        signal = signal[:, None]
    if signal.shape[1] != fmt.channels:
        signal = np.repeat(signal.mean(axis=1, keepdims=True), fmt.channels, axis=1)
    frames = fmt.frames
    if len(signal) >= frames:
        signal = signal[:frames]
    else:
        signal = np.vstack([signal, np.zeros((frames - len(signal), fmt.channels))])
    signal = signal - signal.mean(axis=0)
    signal = fade(signal, fmt.rate, inMs, outMs)
    peak = np.abs(signal).max()
    if peak > 0:
        signal *= 10 ** (peakDb / 20) / peak
    return signal


def encode(signal, fmt):
    if fmt.bits == 16:
        pcm = np.clip(np.round(signal * 32767.0), -32768, 32767).astype("<i2").tobytes()
    elif fmt.bits == 8:
        pcm = np.clip(np.round(signal * 127.0) + 128, 0, 255).astype(np.uint8).tobytes()
    else:
        raise ValueError(f"unsupported bits {fmt.bits}")
    silence = b"\x80" if fmt.bits == 8 else b"\x00"
    return pcm + silence * (fmt.dataBytes - len(pcm))


def writeWav(path, signal, fmt):
    """Writes RIFF + "fmt " (PCM, 16 bytes) + "data", nothing else: file size = data + 44."""
    data = encode(signal, fmt)
    assert len(data) == fmt.dataBytes
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, fmt.channels, fmt.rate,
                                    fmt.rate * fmt.frameBytes, fmt.frameBytes, fmt.bits)
    header += b"data" + struct.pack("<I", len(data))
    # An odd data size would need a RIFF pad byte and break "size = data + 44".
    assert len(data) % 2 == 0, "odd data size"
    with open(path, "wb") as f:
        f.write(header + data)
