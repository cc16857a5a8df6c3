"""Checks measure.py against the reference tools: Praat's pitch and ffmpeg's EBU R128 loudness.

Usage: crosscheck.py <folder of wavs>
Needs (Debian): praat ffmpeg. Not part of the build: run it after changing the measures.
Prints per effect our LUFS beside ffmpeg's (the sound as played: a mono one on both channels)
and, for voices, our pitch percentiles beside Praat's "To Pitch (ac)" with the same settings.
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

import measure

PRAAT = """form Pitch
    sentence file
endform
sound = Read from file: file$
pitch = To Pitch (ac): 0.01, {floor}, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, {ceiling}
n = Get number of frames
for i to n
    f = Get value in frame: i, "Hertz"
    if f <> undefined
        appendInfoLine: f
    endif
endfor
"""


def ffmpegLufs(path, channels):
    # A mono file is measured as the game plays it, on both channels.
    chain = ("[0:a]pan=stereo|c0=c0|c1=c0," if channels == 1 else "[0:a]") + "ebur128=framelog=-8"
    run = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", str(path), "-filter_complex", chain,
                          "-f", "null", "-"], capture_output=True, text=True, check=True)
    return float(re.findall(r"I:\s+(-?[\d.]+) LUFS", run.stderr)[-1])


def praatPitch(path, work):
    script = Path(work) / "pitch.praat"
    script.write_text(PRAAT.format(floor=measure.FLOOR_HZ, ceiling=measure.CEILING_HZ))
    run = subprocess.run(["praat", "--run", str(script), str(Path(path).resolve())], capture_output=True, text=True, check=True)
    return np.array([float(v) for v in run.stdout.split()])


def main(folder):
    print(f"{'name':7s} {'LUFS':>6s} {'ffmpeg':>6s}   f0 5/50/95 % here | Praat")
    with tempfile.TemporaryDirectory() as work:
        for name in measure.NAMES:
            path = Path(folder) / f"{name}.wav"
            row, signal, rate = measure.measure(path)
            # ffmpeg gives no integrated figure for a sound shorter than one 400 ms block.
            theirs = f"{ffmpegLufs(path, signal.shape[1]):6.1f}" if len(signal) >= 0.4 * rate else "   n/a"
            line = f"{name:7s} {row['lufs']:6.1f} {theirs}"
            if name in measure.VOICED:
                ours, praat = measure.pitchTrack(signal, rate), praatPitch(path, work)
                line += "   " + " | ".join(" ".join(f"{np.percentile(t, p):4.0f}" for p in (5, 50, 95)) + f" [{len(t)}]"
                                           for t in (ours, praat))
            print(line)


if __name__ == "__main__":
    main(sys.argv[1])
