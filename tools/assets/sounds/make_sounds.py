"""Builds assets/sounds/*.wav, docs/sounds.md and docs/waveforms.png.

Usage: make_sounds.py <repository root>
"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

import effects
import voices
import wavio
from wavio import Format

# The effects list, in the game's order, with the exact format the game's catalogue gives.
SOUNDS = [
    ("screem", Format(1, 22050, 16, 58112), "comic scream: a gift kicked up does not suit the couple"),
    ("click", Format(1, 11025, 16, 5494), "button click: a press and a softer release"),
    ("over", Format(1, 11127, 16, 864), "hover blip: a tiny rising tone"),
    ("sex1", Format(1, 22050, 16, 106880), "playful giggle"),
    ("sex2", Format(1, 44100, 16, 145984), "playful two-part wolf whistle"),
    ("uh", Format(1, 11000, 8, 6520), "disappointed \"uh\" (8-bit unsigned)"),
    ("wow", Format(2, 16000, 16, 98924), "young man's delighted \"wow!\""),
    ("oo", Format(1, 22050, 16, 19760), "old woman's disapproving \"uh-oh\""),
    ("thank", Format(2, 22050, 16, 71968), "old woman's Czech \"děkuji!\""),
    ("tep", Format(2, 44100, 16, 206552), "heartbeat \"lub-dub\" (the clock's last ten ticks)"),
    ("kasel", Format(2, 44100, 16, 194552), "two coughs (a missed gift)"),
]

SYNTHESISED = {
    "click": effects.click,
    "over": effects.over,
    "sex2": effects.sex2,
    "tep": effects.tep,
    "kasel": effects.kasel,
}


# Pure tones sound far louder than speech at the same peak: the whistle and the blip
# (heard on every hover) sit lower so that no effect jumps out of the mix.
PEAK_DB = {"sex2": -5.0, "over": -8.0}


def make(name, fmt, workDir):
    if name in SYNTHESISED:
        signal = SYNTHESISED[name](fmt.rate, fmt.frames)
        # The blip is a single window already; a fade would only shorten it.
        fades = (0.0, 0.0) if name == "over" else (2.0, 15.0)
    else:
        signal = voices.speak(name, fmt, workDir)
        fades = (3.0, 30.0)
    return wavio.finish(signal, fmt, PEAK_DB.get(name, -1.0), *fades)


def describe(signal, fmt):
    peak = np.abs(signal).max()
    quantised = np.round(signal * (127 if fmt.bits == 8 else 32767))
    full = 127 if fmt.bits == 8 else 32767
    return {
        "peakDb": 20 * np.log10(np.abs(quantised).max() / full),
        "rmsDb": 20 * np.log10(np.sqrt((signal ** 2).mean()) / 1.0),
        "dc": float(np.abs(signal.mean(axis=0)).max()),
        "seconds": fmt.frames / fmt.rate,
        "edge": float(max(np.abs(signal[0]).max(), np.abs(signal[-1]).max())),
        "peak": peak,
    }


def writeTable(path, rows):
    lines = ["# Sound effects", "",
             "Made by tools/assets/sounds/build.sh; peak and RMS in dB below full scale.", "",
             "| name | what it is | format | data bytes | length | peak | RMS |",
             "|---|---|---|---|---|---|---|"]
    for name, fmt, what, stats in rows:
        kind = f"{fmt.channels} ch, {fmt.rate} Hz, {fmt.bits} bit"
        lines.append(f"| {name} | {what} | {kind} | {fmt.dataBytes} | {stats['seconds']:.3f} s "
                     f"| {stats['peakDb']:.1f} dB | {stats['rmsDb']:.1f} dB |")
    Path(path).write_text("\n".join(lines) + "\n", encoding="utf-8")


def plot(path, rows, workDir):
    """Waveforms, one strip per effect, drawn as min/max columns; labelled by ImageMagick."""
    width, strip, label = 900, 90, 160
    height = strip * len(rows)
    image = np.full((height, width, 3), 255, dtype=np.uint8)
    plotWidth = width - label
    longest = max(s.shape[0] / f.rate for _, f, _, s in rows)
    for row, (name, fmt, _, signal) in enumerate(rows):
        top = row * strip
        mid = top + strip // 2
        image[top, :] = (180, 180, 180)
        image[mid, label:] = (220, 220, 220)
        for db in (-1.0,):
            offset = int(round(10 ** (db / 20) * (strip // 2 - 4)))
            image[mid - offset, label:] = (255, 200, 200)
            image[mid + offset, label:] = (255, 200, 200)
        mono = signal.mean(axis=1) if signal.shape[1] > 1 else signal[:, 0]
        if signal.shape[1] > 1:
            mono = signal[np.arange(len(signal)), np.abs(signal).argmax(axis=1)]
        columns = int(plotWidth * (len(mono) / fmt.rate) / longest)
        edges = np.linspace(0, len(mono), columns + 1).astype(int)
        for x in range(columns):
            part = mono[edges[x] : max(edges[x + 1], edges[x] + 1)]
            y0 = mid - int(round(part.max() * (strip // 2 - 4)))
            y1 = mid - int(round(part.min() * (strip // 2 - 4)))
            image[y0 : y1 + 1, label + x] = (33, 64, 110)
    ppm = Path(workDir) / "waveforms.ppm"
    ppm.write_bytes(f"P6 {width} {height} 255\n".encode() + image.tobytes())
    command = ["convert", str(ppm), "-font", "DejaVu-Sans", "-pointsize", "14", "-fill", "black"]
    for row, (name, fmt, _, signal) in enumerate(rows):
        text = f"{name}\\n{len(signal) / fmt.rate:.3f} s, {fmt.rate} Hz"
        command += ["-annotate", f"+8+{row * strip + 36}", text]
    command += ["-annotate", f"+{width - 150}+{height - 6}", f"scale: {longest:.2f} s across",
                "-strip", "-define", "png:exclude-chunks=date,time", str(path)]
    subprocess.run(command, check=True)


def main(root):
    root = Path(root)
    out = root / "assets" / "sounds"
    out.mkdir(parents=True, exist_ok=True)
    rows, plotted = [], []
    with tempfile.TemporaryDirectory() as work:
        for name, fmt, what in SOUNDS:
            signal = make(name, fmt, work)
            path = out / f"{name}.wav"
            wavio.writeWav(path, signal, fmt)
            decoded, rate = wavio.readWav(path)
            stats = describe(decoded, fmt)
            assert path.stat().st_size == fmt.dataBytes + 44
            assert stats["peak"] < 1.0 and stats["dc"] < 1e-3 and stats["edge"] < 0.01, (name, stats)
            rows.append((name, fmt, what, stats))
            plotted.append((name, fmt, what, decoded))
            print(f"{name:7s} {stats['seconds']:.3f} s  peak {stats['peakDb']:.2f} dB  "
                  f"rms {stats['rmsDb']:.1f} dB  dc {stats['dc']:.5f}")
        writeTable(root / "docs" / "sounds.md", rows)
        plot(root / "docs" / "waveforms.png", plotted, work)


if __name__ == "__main__":
    main(sys.argv[1])
