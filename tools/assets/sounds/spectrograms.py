"""Draws docs/spectrograms.png: one spectrogram strip per effect, on one time scale.

Usage: spectrograms.py <repository root>

Frequency runs up from 0 to 6 kHz (linear, gridlines every kHz, the 200 Hz line dashed);
colour is level in dB against the loudest cell of the whole sheet, over 70 dB. Labelled by
ImageMagick; reproducible (no dates in the PNG).
"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

import measure
import wavio

TOP_HZ = 6000.0
RANGE_DB = 70.0
# Dark blue through red to pale yellow.
COLOURS = np.array([(8, 8, 30), (40, 20, 100), (140, 30, 110), (220, 70, 50), (250, 170, 40), (255, 250, 200)])


def colourise(level):
    """level 0..1 -> RGB rows by linear steps between COLOURS."""
    x = np.clip(level, 0, 1) * (len(COLOURS) - 1)
    k = np.minimum(x.astype(int), len(COLOURS) - 2)
    w = (x - k)[..., None]
    return (COLOURS[k] * (1 - w) + COLOURS[k + 1] * w).astype(np.uint8)


def spectrogram(signal, rate, columns, rows, seconds):
    """dB magnitudes (rows x columns) over `seconds`; beyond the sound's end, silence."""
    x = signal.mean(axis=1)
    window = int(0.02 * rate)
    window += window % 2
    hann = np.hanning(window)
    freqs = np.fft.rfftfreq(window, 1 / rate)
    wanted = np.linspace(0, TOP_HZ, rows)
    out = np.full((rows, columns), -200.0)
    padded = np.concatenate([np.zeros(window // 2), x, np.zeros(window)])
    for c in range(columns):
        centre = int(c * seconds / columns * rate)
        if centre >= len(x):
            break
        part = padded[centre : centre + window] * hann
        db = 20 * np.log10(np.abs(np.fft.rfft(part)) / (window / 4) + 1e-9)
        out[:, c] = np.interp(wanted, freqs, db, right=-200.0)
    return out[::-1]


def main(root):
    root = Path(root)
    width, strip, label = 1000, 110, 200
    plotWidth = width - label
    sounds = []
    for name in measure.NAMES:
        signal, rate = wavio.readWav(root / "assets" / "sounds" / f"{name}.wav")
        sounds.append((name, signal, rate))
    longest = max(len(s) / r for _, s, r in sounds)
    grids = [spectrogram(s, r, plotWidth, strip - 6, longest) for _, s, r in sounds]
    loudest = max(g.max() for g in grids)
    image = np.full((strip * len(sounds), width, 3), 255, dtype=np.uint8)
    for row, grid in enumerate(grids):
        top = row * strip + 3
        image[top : top + grid.shape[0], label:] = colourise((grid - loudest + RANGE_DB) / RANGE_DB)
        for khz in range(1, int(TOP_HZ / 1000)):
            y = top + grid.shape[0] - 1 - int(round(khz * 1000 / TOP_HZ * (grid.shape[0] - 1)))
            image[y, label::4] = (120, 120, 120)
        y = top + grid.shape[0] - 1 - int(round(200 / TOP_HZ * (grid.shape[0] - 1)))
        image[y, label::8] = (255, 255, 255)
    with tempfile.TemporaryDirectory() as work:
        ppm = Path(work) / "spectrograms.ppm"
        ppm.write_bytes(f"P6 {width} {image.shape[0]} 255\n".encode() + image.tobytes())
        command = ["convert", str(ppm), "-font", "DejaVu-Sans", "-pointsize", "13", "-fill", "black"]
        for row, (name, signal, rate) in enumerate(sounds):
            row_ = measure.measure(root / "assets" / "sounds" / f"{name}.wav")[0]
            text = (f"{name}\\n{len(signal) / rate:.3f} s, {rate} Hz\\n{row_['lufs']:.1f} LUFS\\n"
                    f"peak {row_['peak']:.1f} dBFS\\n<200 Hz {100 * row_['low']:.0f} %%, "
                    f">2 kHz {100 * row_['high']:.1f} %")
            command += ["-annotate", f"+8+{row * strip + 18}", text]
        command += ["-fill", "white", "-pointsize", "11"]
        for row in range(len(sounds)):
            command += ["-annotate", f"+{label + 4}+{row * strip + 14}", "6 kHz"]
        command += ["-annotate", f"+{width - 240}+{image.shape[0] - 8}",
                    f"0 - {longest:.2f} s across, 0 - 6 kHz up, {RANGE_DB:.0f} dB",
                    "-strip", "-define", "png:exclude-chunks=date,time", str(root / "docs" / "spectrograms.png")]
        subprocess.run(command, check=True)


if __name__ == "__main__":
    main(sys.argv[1])
