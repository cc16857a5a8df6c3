"""How often the end of a round reaches the mixer's limiter: a heartbeat, a reward started at
any point of the heartbeat's clock period, and the music at its game level, giving way under
them as the mixer lets it (audio/Mixer.h's MusicDuck).

Usage: round_end.py <folder of wavs> [music.ogg]
Needs (Debian): vorbis-tools (oggdec). For each sound that can answer a kick: the share of
moments (22 offsets, 50 ms apart, over 12 places in the music) whose sum passes the limiter's
threshold, and the loudest sum.
"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

import measure
import wavio

RATE = 44100
THRESHOLD = 26000 / 32768  # the mixer's Limiter::kThreshold
MUSIC_LEVEL = 130 / 255
DUCK_GAIN = 10 ** (-4.0 / 20)  # MusicDuck::kDuckDb
DUCK_ATTACK = 1 - np.exp(-1 / (0.015 * RATE))  # MusicDuck::kAttackSeconds


def ducked(n):
    """The music's gain from the heartbeat's start on, while effects sound."""
    gain = np.empty(n)
    g = 1.0
    for i in range(n):
        gain[i] = g
        g += (DUCK_GAIN - g) * DUCK_ATTACK
    return gain[:, None]


def load(path):
    signal, rate = wavio.readWav(path)
    signal = measure.asPlayed(signal)
    return measure.resample(signal, rate, RATE) if rate != RATE else signal


def main(folder, musicPath):
    with tempfile.TemporaryDirectory() as work:
        decoded = Path(work) / "music.wav"
        subprocess.run(["oggdec", "-Q", "-o", str(decoded), str(musicPath)], check=True)
        music = load(decoded) * MUSIC_LEVEL
    heartbeat = load(Path(folder) / "tep.wav")
    duck = ducked(len(music))
    for name in ["wow", "thank", "sex1", "sex2", "uh", "oo", "screem", "kasel"]:
        effect = load(Path(folder) / f"{name}.wav")
        hits = total = 0
        loudest = 0.0
        for delay in np.arange(22) * int(0.05 * RATE):
            length = delay + len(effect)
            for start in np.linspace(0, len(music) - length - len(heartbeat), 12).astype(int):
                n = max(length, len(heartbeat))
                mix = music[start : start + n] * duck[:n]
                mix[: len(heartbeat)] += heartbeat
                mix[delay : delay + len(effect)] += effect
                peak = np.abs(mix).max()
                total += 1
                hits += peak > THRESHOLD
                loudest = max(loudest, peak)
        print(f"{name:7s} reaches the limiter in {100 * hits / total:5.1f} % of moments; "
              f"loudest sum {20 * np.log10(loudest):+.1f} dBFS")


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else here.parents[2] / "data" / "music.ogg")
