"""Background music: our own arrangement of "Jingle Bells" (J. L. Pierpont, 1857, public domain).

Usage: music.py <output.wav>

Glockenspiel lead, a warm oom-pah bass, soft chords, sleigh bells and a light kick; 120 beats
per minute in G major, verse + chorus + a fuller chorus, 48 bars = 96 s at 44.1 kHz stereo.

The track loops endlessly in the game, so it is rendered on a circle: whatever rings past the
last sample (bell tails, reverb) is added back at the start, and the last bar turns around to
the dominant so that the first bar follows naturally. The jump from the last sample to the
first is then just one more step of the same signal.
"""
import sys
import wave

import numpy as np

import dsp

RATE = 44100
BEAT = RATE // 2  # 120 bpm: a quarter note is exactly 22050 samples
BAR = 4 * BEAT

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(name):
    pitch = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch, rest = pitch + 1, rest[1:]
    midi = 12 * (int(rest) + 1) + pitch
    return 440.0 * 2 ** ((midi - 69) / 12)


# Melody, one string per bar: note:quarters, "r" rests.
VERSE = [
    "D4:1 B4:1 A4:1 G4:1", "D4:3 D4:.5 D4:.5", "D4:1 B4:1 A4:1 G4:1", "E4:4",
    "E4:1 C5:1 B4:1 A4:1", "F#4:4", "D5:1 D5:1 C5:1 A4:1", "B4:4",
    "D4:1 B4:1 A4:1 G4:1", "D4:4", "D4:1 B4:1 A4:1 G4:1", "E4:3 E4:1",
    "E4:1 C5:1 B4:1 A4:1", "D5:1 D5:1 D5:1 D5:1", "E5:1 D5:1 C5:1 A4:1", "G4:3 r:1",
]
CHORUS = [
    "B4:1 B4:1 B4:2", "B4:1 B4:1 B4:2", "B4:1 D5:1 G4:1.5 A4:.5", "B4:4",
    "C5:1 C5:1 C5:1.5 C5:.5", "C5:1 B4:1 B4:1 B4:.5 B4:.5", "B4:1 A4:1 A4:1 B4:1", "A4:2 D5:2",
    "B4:1 B4:1 B4:2", "B4:1 B4:1 B4:2", "B4:1 D5:1 G4:1.5 A4:.5", "B4:4",
    "C5:1 C5:1 C5:1 C5:1", "C5:1 B4:1 B4:1 B4:.5 B4:.5", "D5:1 D5:1 C5:1 A4:1", "G4:4",
]
# The last bar turns around to D7 under a resting lead: the harmony leads back to the verse,
# and no freshly struck bell rings across the loop point.
LAST_BAR = "G4:2 r:2"

# Harmony, one string per bar; two names split the bar in halves.
VERSE_CHORDS = "G G G C C D D7 G G G G C C D D7 G".split()
CHORUS_CHORDS = "G G G G C G A7 D7 G G G G C G D7 G".split()
LAST_CHORDS = "G,D7"

VOICINGS = {
    "G": ["G3", "B3", "D4"], "C": ["G3", "C4", "E4"], "D": ["F#3", "A3", "D4"],
    "D7": ["F#3", "A3", "C4", "D4"], "A7": ["G3", "A3", "C#4", "E4"],
}
# Oom-pah bass: the root on beat one, the fifth below on beat three.
BASS = {"G": ("G2", "D2"), "C": ("C3", "G2"), "D": ("D3", "A2"), "D7": ("D3", "A2"), "A7": ("A2", "E2")}


def parseBar(text):
    notes, beat = [], 0.0
    for token in text.split():
        name, length = token.split(":")
        if name != "r":
            notes.append((beat, float(length), name))
        beat += float(length)
    assert abs(beat - 4) < 1e-9, text
    return notes


class Mix:
    """A stereo buffer on a circle: notes that run past the end continue at the start."""

    def __init__(self, frames):
        self.frames = frames
        self.buffer = np.zeros((frames, 2))

    def add(self, start, mono, pan=0.0, gain=1.0):
        angle = (pan + 1) * np.pi / 4
        stereo = np.stack([mono * np.cos(angle), mono * np.sin(angle)], axis=1) * gain * np.sqrt(2)
        position = start % self.frames
        while len(stereo):
            take = min(len(stereo), self.frames - position)
            self.buffer[position : position + take] += stereo[:take]
            stereo = stereo[take:]
            position = 0


def envelope(n, attack, release):
    t = np.arange(n) / RATE
    env = np.minimum(1.0, t / attack)
    tail = int(release * RATE)
    if tail:
        env[-tail:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(1, tail + 1) / tail)
    return env


def bell(freq, velocity):
    # Glockenspiel bar: inharmonic partials, the higher ones dying quickly.
    length = 2.2
    t = np.arange(int(length * RATE)) / RATE
    out = np.zeros_like(t)
    for ratio, amp, decay in ((1.0, 1.0, 0.9), (2.756, 0.28, 0.22), (5.404, 0.09, 0.08), (8.933, 0.03, 0.04)):
        if freq * ratio < 16000:
            out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / decay)
    return velocity * out * envelope(len(t), 0.0015, 0.2)


def pad(freqs, seconds):
    # Soft sustained chord: a few harmonics per tone, two voices detuned for warmth.
    t = np.arange(int((seconds + 0.35) * RATE)) / RATE
    out = np.zeros_like(t)
    for f in freqs:
        for detune in (-0.0018, 0.0018):
            for k in range(1, 6):
                out += np.sin(2 * np.pi * f * (1 + detune) * k * t + k) / k ** 1.6
    return out / len(freqs) * envelope(len(t), 0.12, 0.35)


def pluck(freqs):
    # The "pah" of the oom-pah: a short soft electric-piano chord.
    t = np.arange(int(0.42 * RATE)) / RATE
    out = np.zeros_like(t)
    for f in freqs:
        out += (np.sin(2 * np.pi * f * t) + 0.35 * np.sin(4 * np.pi * f * t) * np.exp(-t / 0.05)) * np.exp(-t / 0.16)
    return out / len(freqs) * envelope(len(t), 0.004, 0.08)


def bass(freq, seconds):
    t = np.arange(int((seconds + 0.08) * RATE)) / RATE
    tone = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t) + 0.08 * np.sin(6 * np.pi * freq * t)
    level = 0.65 + 0.35 * np.exp(-t / 0.18)
    return np.tanh(1.2 * tone * level) * envelope(len(t), 0.008, 0.08)


def sleighBell(rng, velocity):
    # A shake of small bells: a few high metallic partials over a short hiss.
    t = np.arange(int(0.12 * RATE)) / RATE
    out = np.zeros_like(t)
    for _ in range(6):
        f = rng.uniform(5200, 9800)
        out += np.sin(2 * np.pi * f * t + rng.uniform(0, 6.28)) * np.exp(-t / rng.uniform(0.02, 0.05))
    hiss = dsp.bandShape(rng.standard_normal(len(t)), RATE, [(8000, 2200, 1.0)]) * np.exp(-t / 0.025)
    return velocity * (0.15 * out + 0.5 * hiss) * envelope(len(t), 0.002, 0.02)


def kick():
    t = np.arange(int(0.3 * RATE)) / RATE
    f = 48 + 70 * np.exp(-t / 0.03)
    return np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.1) * envelope(len(t), 0.003, 0.05)


def snare(rng):
    t = np.arange(int(0.2 * RATE)) / RATE
    noise = dsp.bandShape(rng.standard_normal(len(t)), RATE, [(2500, 1500, 1.0)])
    noise /= np.abs(noise).max()
    body = np.sin(2 * np.pi * 190 * t) * np.exp(-t / 0.03)
    return (noise * np.exp(-t / 0.06) + 0.5 * body) * envelope(len(t), 0.001, 0.04)


def arrangement():
    """Sections as (melody bars, chord bars, fuller?) for the whole loop."""
    chorus2 = CHORUS[:-1] + [LAST_BAR]
    chords2 = CHORUS_CHORDS[:-1] + [LAST_CHORDS]
    return ([(m, c, 0) for m, c in zip(VERSE, VERSE_CHORDS)]
            + [(m, c, 1) for m, c in zip(CHORUS, CHORUS_CHORDS)]
            + [(m, c, 2) for m, c in zip(chorus2, chords2)])


def render():
    bars = arrangement()
    dry = Mix(len(bars) * BAR)
    wet = Mix(len(bars) * BAR)
    rng = np.random.RandomState(1857)
    for index, (melody, chordText, energy) in enumerate(bars):
        start = index * BAR
        for beat, length, name in parseBar(melody):
            at = start + int(beat * BEAT)
            accent = 1.0 if beat == int(beat) and int(beat) % 2 == 0 else 0.85
            lead = bell(hz(name) * 2, accent)
            dry.add(at, lead, pan=0.25, gain=0.30)
            wet.add(at, lead, pan=0.25, gain=0.30)
            if energy == 2:
                # The last chorus doubles the bells an octave lower, on the other side.
                low = bell(hz(name), accent)
                dry.add(at, low, pan=-0.35, gain=0.13)
                wet.add(at, low, pan=-0.35, gain=0.13)
        halves = chordText.split(",")
        for half, chord in enumerate(halves):
            span = 4 // len(halves)
            at = start + half * span * BEAT
            freqs = [hz(n) for n in VOICINGS[chord]]
            chordPad = pad(freqs, span * BEAT / RATE)
            wet.add(at, chordPad, pan=-0.3, gain=0.05 + 0.015 * energy)
            dry.add(at, chordPad, pan=-0.3, gain=0.03)
            root, fifth = BASS[chord]
            for beat in range(0, span, 2):
                note = root if beat == 0 and half == 0 or len(halves) > 1 else fifth
                dry.add(at + beat * BEAT, bass(hz(note), 1.7 * BEAT / RATE), gain=0.24)
            for beat in range(1, span, 2):
                chordPluck = pluck([f * 2 for f in freqs])
                dry.add(at + beat * BEAT, chordPluck, pan=-0.2, gain=0.10)
                wet.add(at + beat * BEAT, chordPluck, pan=-0.2, gain=0.06)
        for eighth in range(8):
            at = start + eighth * BEAT // 2
            onBeat = eighth % 2 == 0
            if energy == 0 and not onBeat:
                continue
            velocity = (1.0 if onBeat else 0.6) * (0.8 + 0.2 * energy)
            dry.add(at, sleighBell(rng, velocity), pan=0.45 if eighth % 4 < 2 else 0.15, gain=0.11)
        for beat in (0, 2) if energy else (0,):
            dry.add(start + beat * BEAT, kick(), gain=0.22)
        if energy == 2:
            for beat in (1, 3):
                hit = snare(rng)
                dry.add(start + beat * BEAT, hit, pan=-0.1, gain=0.05)
                wet.add(start + beat * BEAT, hit, pan=-0.1, gain=0.04)
    room = dsp.reverbImpulse(RATE, 2.0, 0.42, seed=25, channels=2)
    mix = dry.buffer + 0.5 * dsp.convolve(wet.buffer, room, circular=True)
    mix -= mix.mean(axis=0)
    return mix * (10 ** (-3 / 20) / np.abs(mix).max())


def main(path):
    mix = render()
    pcm = np.round(mix * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


if __name__ == "__main__":
    main(sys.argv[1])
