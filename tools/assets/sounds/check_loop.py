"""Checks that the music loops without a click: decodes the Ogg file with oggdec and compares
the jump from the last sample to the first with the sample-to-sample steps of the track.

Usage: check_loop.py <music.ogg>
"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

import wavio


def main(path):
    with tempfile.TemporaryDirectory() as work:
        decoded = Path(work) / "decoded.wav"
        subprocess.run(["oggdec", "-Q", "-o", str(decoded), str(path)], check=True)
        signal, rate = wavio.readWav(decoded)
    steps = np.abs(np.diff(signal, axis=0))
    jump = np.abs(signal[0] - signal[-1])
    typical = np.percentile(steps, 95, axis=0)
    seconds = len(signal) / rate
    peakDb = 20 * np.log10(np.abs(signal).max())
    print(f"music: {seconds:.2f} s, {rate} Hz, {signal.shape[1]} ch, peak {peakDb:.2f} dBFS; "
          f"loop jump {np.round(jump * 32768).astype(int).tolist()}, "
          f"median step {np.round(np.median(steps, axis=0) * 32768).astype(int).tolist()}, "
          f"95th percentile step {np.round(typical * 32768).astype(int).tolist()}")
    assert 60 <= seconds <= 120 and rate == 44100 and signal.shape[1] == 2
    assert np.all(jump <= typical), "the loop point clicks"


if __name__ == "__main__":
    main(sys.argv[1])
