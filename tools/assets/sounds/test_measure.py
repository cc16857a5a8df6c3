"""Checks of measure.py's yardsticks on signals whose answers are known.

Run by CTest (tests/Tools.cmake); exits 77 (skipped) without numpy.
"""
import sys
import unittest

try:
    import numpy as np
except ImportError:
    sys.exit(77)

import measure


def voice(rate, f0s, seconds=0.6, secondHarmonic=1.0):
    """A pulse-like voice on a gliding f0, its second harmonic as strong as given (an octave trap)."""
    f = np.interp(np.linspace(0, 1, int(rate * seconds)), np.linspace(0, 1, len(f0s)), f0s)
    phase = 2 * np.pi * np.cumsum(f) / rate
    x = np.sin(phase) + secondHarmonic * np.sin(2 * phase) + sum(0.5 / k * np.sin(k * phase) for k in range(3, 12))
    return (0.5 * x / np.abs(x).max())[:, None]


class PitchTrackTest(unittest.TestCase):
    def test_follows_voices_down_to_the_floor_without_octave_jumps(self):
        cases = [  # (rate, f0 from, f0 to, strength of the second harmonic)
            (11000, 74.0, 46.0, 1.0), (22050, 150.0, 140.0, 2.0), (22050, 210.0, 180.0, 1.5),
            (16000, 95.0, 190.0, 1.0), (22050, 440.0, 350.0, 0.5)]
        for rate, start, end, second in cases:
            with self.subTest(rate=rate, start=start, end=end):
                track = measure.pitchTrack(voice(rate, [start, end], secondHarmonic=second), rate)
                self.assertGreater(len(track), 40)
                self.assertLess(abs(np.median(track) / ((start + end) / 2) - 1), 0.05)
                self.assertGreater(track.min(), 0.9 * min(start, end))
                self.assertLess(track.max(), 1.1 * max(start, end))

    def test_noise_and_silence_are_unvoiced(self):
        rng = np.random.RandomState(1)
        quiet = np.concatenate([np.zeros(8000), 0.3 * rng.standard_normal(8000)])[:, None]
        self.assertLess(len(measure.pitchTrack(quiet, 16000)), 5)


class LoudnessTest(unittest.TestCase):
    def test_a_kilohertz_sine_reads_its_level_at_every_rate(self):
        # BS.1770: a 1 kHz sine of peak A on both channels measures 20 log10(A) LUFS.
        for rate in (11000, 22050, 44100, 48000):
            with self.subTest(rate=rate):
                t = np.arange(3 * rate) / rate
                sine = 0.1 * np.sin(2 * np.pi * 1000 * t)
                self.assertAlmostEqual(measure.r128(np.stack([sine, sine], axis=1), rate), -20.0, delta=0.1)
                # Mono is heard on both channels: the same figure.
                self.assertAlmostEqual(measure.r128(sine[:, None], rate), -20.0, delta=0.1)

    def test_gating_ignores_silence_and_the_small_speaker_loses_the_bass(self):
        rate = 22050
        t = np.arange(2 * rate) / rate
        tone = 0.1 * np.sin(2 * np.pi * 1000 * t)
        # Blocks of silence fall under the gates: one second more or less of it changes nothing.
        shortPause = np.concatenate([tone, np.zeros(rate)])[:, None]
        longPause = np.concatenate([tone, np.zeros(4 * rate)])[:, None]
        self.assertAlmostEqual(measure.r128(longPause, rate), measure.r128(shortPause, rate), delta=0.01)
        bass = (0.1 * np.sin(2 * np.pi * 80 * t))[:, None]
        self.assertLess(measure.r128(bass, rate, speaker=True), measure.r128(bass, rate) - 10)


class BandsTest(unittest.TestCase):
    def test_shares_add_up_and_land_in_their_bands(self):
        rate = 22050
        t = np.arange(rate) / rate
        x = (np.sin(2 * np.pi * 100 * t) + np.sin(2 * np.pi * 300 * t) + np.sin(2 * np.pi * 3000 * t))[:, None]
        low, mid, high, knock = measure.bands(x, rate)
        self.assertAlmostEqual(low + mid + high, 1.0, places=6)
        for share in (low, mid, high, knock):
            self.assertAlmostEqual(share, 1 / 3, delta=0.01)


if __name__ == "__main__":
    unittest.main()
