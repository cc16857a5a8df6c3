"""Spoken effects: a speech synthesiser speaks, then the voice is shaped into a character.

espeak-ng rows name the voice+variant, pitch (0-99), speed (words per minute), the text, and
the sox effects that give the character its gesture (a bend is delay,cents,duration in
seconds, each delay counted from the end of the bend before).

Festival rows (the natural HTS voice "slt") give the text, a duration stretch,
and a pitch gesture for rubberband: (place in the word 0..1, semitones) points, smoothly
joined, with formants kept. The old woman then gets an elderly voice (a slow tremor in
pitch and level, breath in the voice); the young man gets a man's lower formants. Each then
gets what the vocoder leaves out: presence above 2 kHz, breath, a breathy onset.
"""
import subprocess
import tempfile
from pathlib import Path

import numpy as np

import dsp
import wavio

# name: (voice, pitch, speed, text, character effects)
VOICES = {
    # Comic scream: a high "aaah" stretched out, bent up and then dropping, with a quiver.
    "screem": ("en+f4", 99, 130, "Aaaaaah!",
               ["tempo", "-s", "0.72", "pitch", "300",
                "bend", ".05,+350,.3", ".2,-900,.45", "tremolo", "9", "35"]),
}


class Festival:
    def __init__(self, voice, text, stretch, gesture, character, tempo=1.0, formants=1.0, lexicon=(),
                 drift=0.3, onset=0.0, air=1.0, presence=0.06):
        self.voice = voice          # festival's voice function
        self.lexicon = lexicon      # festival lexicon entries for words it does not know
        self.text = text
        self.stretch = stretch      # festival's Duration_Stretch
        self.gesture = gesture      # [(place 0..1, semitones)]
        self.character = character  # "elder", "man" or "plain"
        self.tempo = tempo          # rubberband's time ratio (> 1: slower)
        self.formants = formants    # resampling factor that moves formants (and pitch) down
        self.drift = drift          # semitones of slow random wander around the gesture
        self.onset = onset          # seconds of breath before the voice starts
        self.air = air              # level of the breath that rides on the voice
        self.presence = presence    # share of the energy above 2 kHz to reach


# The old woman is Czech; her voice is festival's US "slt" (freely licensed, unlike the Czech
# voices, which are GPL), taught the Czech word, a little higher and slower, with her gestures
# (semitones against the voice's own pitch). The US /u/ of "goose" sits far forward (its second
# formant near 1.7 kHz, "děkije"): a /w/ after it takes the tongue back and rounds the lips, as
# the Czech /u/ is, and the stress gives it its length.
DEKUJI = """("dyekuyi" nil (((d y eh) 1) ((k uw w) 1) ((y ih) 0)))"""
# "Uh-oh" with its /o/: festival's "oh" is the US diphthong that glides up to /ʊ/; held towards
# a /w/ it stays back and round.
UHOH = """("uhoh" nil (((ah) 0) ((ow w) 1)))"""
SLT = "voice_cmu_us_slt_arctic_hts"
FESTIVAL = {
    # Warm "DĚ-ku-ji!": the stressed first syllable lifted, the rest settling down.
    "thank": Festival(SLT, "dyekuyi!", 1.0,
                      [(0.0, 3.5), (0.2, 5.0), (0.55, 5.0), (0.8, 4.0), (1.0, 1.5)], "elder", tempo=1.05,
                      lexicon=[DEKUJI]),
    # Delighted, quicker and higher: "děkuji!" rising on the "ku" and falling away.
    "thank-2": Festival(SLT, "dyekuyi!", 0.95,
                        [(0.0, 5.0), (0.3, 6.5), (0.5, 7.5), (0.8, 5.0), (1.0, 3.0)], "elder", tempo=0.98,
                        lexicon=[DEKUJI]),
    # Touched, slower and lower: a soft "děkuji" sinking at the end.
    "thank-3": Festival(SLT, "dyekuyi.", 1.1,
                        [(0.0, 3.0), (0.25, 4.0), (0.6, 3.0), (1.0, -0.5)], "elder", tempo=1.12,
                        lexicon=[DEKUJI]),
    # Disapproving "uh-oh": a short higher "uh", then the "oh" falling away.
    "oo": Festival(SLT, "uhoh.", 1.0,
                   [(0.0, 3.5), (0.3, 4.5), (0.5, 4.0), (1.0, 2.0)], "elder", onset=0.04, lexicon=[UHOH]),
    # A short, let-down "uh", neither young nor old, man nor woman: it answers both the young man
    # and the old woman. Held a little, sinking at the end; formants a shade lower than hers.
    "uh": Festival(SLT, "Uh.", 1.9,
                   [(0.0, 2.5), (0.25, 3.0), (0.7, 1.0), (1.0, -1.0)], "plain", tempo=1.5, formants=0.93,
                   onset=0.06),
    # Young man, delighted: a drawn-out "wooow!" that climbs and then falls. His gesture moves the
    # pitch enough; a wander on top of it, or a breath before it, blurred the word.
    "wow": Festival(SLT, "Wow!", 1.0,
                    [(0.0, -10.0), (0.1, -9.0), (0.35, 3.0), (0.55, 0.5), (1.0, -8.5)], "man",
                    tempo=1.8, formants=0.86, drift=0.0, presence=0.05),
    # Impressed: a lower "wow" that climbs late and is held.
    "wow-2": Festival(SLT, "Wow!", 1.0,
                      [(0.0, -11.0), (0.3, -10.0), (0.55, 1.0), (0.8, 0.0), (1.0, -6.0)], "man",
                      tempo=1.6, formants=0.85, drift=0.0, presence=0.05),
    # Thrilled: a quick "wow!" leaping up and dropping.
    "wow-3": Festival(SLT, "Wow!", 1.0,
                      [(0.0, -8.0), (0.2, 5.0), (0.45, 4.0), (1.0, -9.0)], "man",
                      tempo=1.4, formants=0.87, drift=0.0, presence=0.05),
}


def festivalSpeak(name, row, work):
    """Festival's speech, trimmed of silence, with the gesture and tempo applied by rubberband."""
    text = work / f"{name}.txt"
    text.write_text(row.text, encoding="ascii")
    raw = work / f"{name}-festival.wav"
    lexicon = [arg for entry in row.lexicon for arg in ("-eval", f"(lex.add.entry '{entry})")]
    subprocess.run(["text2wave", "-eval", f"({row.voice})", *lexicon,
                    "-eval", f"(Parameter.set 'Duration_Stretch {row.stretch})",
                    "-o", str(raw), str(text)], check=True, stderr=subprocess.DEVNULL)
    trimmed = work / f"{name}-trimmed.wav"
    subprocess.run(["sox", "-D", "-V1", str(raw), str(trimmed),
                    "silence", "1", "0.004", "0.3%", "reverse", "silence", "1", "0.004", "0.3%", "reverse"],
                   check=True)
    signal, rate = wavio.readWav(trimmed)
    frames = len(signal)
    places = np.array([p for p, _ in row.gesture])
    semitones = np.array([s for _, s in row.gesture])
    pitchMap = work / f"{name}.pitchmap"
    # A speaker never holds a pitch: a slow wander of a few tenths of a semitone around the gesture.
    rng = np.random.RandomState(sum(map(ord, name)) + 1)
    wander = dsp.lowPass(rng.standard_normal(frames // 128 + 8), rate / 128, 4.0)
    wander *= row.drift / (np.abs(wander).max() + 1e-12)
    lines = []
    for i, frame in enumerate(range(0, frames, 128)):
        u = frame / frames
        k = min(len(places) - 2, int(np.searchsorted(places, u, side="right")) - 1)
        w = (u - places[k]) / (places[k + 1] - places[k])
        w = 0.5 - 0.5 * np.cos(np.pi * w)
        lines.append(f"{frame} {semitones[k] + (semitones[k + 1] - semitones[k]) * w + wander[i]:.3f}")
    pitchMap.write_text("\n".join(lines) + "\n")
    shaped = work / f"{name}-rubberband.wav"
    subprocess.run(["rubberband", "-q", "-3", "-F", "-t", str(row.tempo), "--pitchmap", str(pitchMap),
                    str(trimmed), str(shaped)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    signal, rate = wavio.readWav(shaped)
    signal = wavio.fade(signal, rate, 5.0, 40.0).mean(axis=1)
    if row.character == "elder":
        signal = elder(signal, rate, seed=sum(map(ord, name)))
    signal = natural(signal, rate, row, seed=sum(map(ord, name)) + 2)
    out = work / f"{name}-voice.wav"
    if row.formants != 1.0:
        # Played slower: formants and pitch go down together, the length grows.
        rate = int(round(rate * row.formants))
    writeFloat(out, signal, rate)
    return out


def elder(signal, rate, seed):
    """An elderly voice: a 5.5 Hz tremor in pitch and level, a little jitter, breath."""
    rng = np.random.RandomState(seed)
    n = len(signal)
    t = np.arange(n) / rate
    wobble = dsp.lowPass(rng.standard_normal(n), rate, 12)
    wobble /= np.abs(wobble).max() + 1e-12
    # Pitch deviation is the delay's slope: 0.9 ms at 5.5 Hz gives about +-3 %.
    delay = 0.0009 * np.sin(2 * np.pi * 5.5 * t) + 0.0004 * wobble
    shaky = np.interp(t - delay, t, signal, left=0.0, right=0.0)
    shaky *= 1 + 0.12 * np.sin(2 * np.pi * 5.5 * t + 0.8)
    # The synthetic voice has a heavy fundamental: thin it a little and lift its presence.
    shaky = dsp.filterTime(shaky, rate, lambda f: (f / 150.0) ** 2 / (1 + (f / 150.0) ** 2)
                           * (1 + 0.4 * np.exp(-0.5 * ((f - 2600) / 900) ** 2)))
    envelope = dsp.lowPass(np.abs(shaky), rate, 30)
    breath = dsp.bandShape(rng.standard_normal(n), rate, [(2800, 900, 1.0), (4500, 1200, 0.4)])
    breath *= envelope / (np.sqrt((breath ** 2).mean()) + 1e-12)
    return shaky + 0.05 * breath


def natural(signal, rate, row, seed):
    """What the vocoder leaves out: presence and air above 2 kHz, breath that rides on the voice,
    and a breathy onset instead of a voice switched on at once."""
    rng = np.random.RandomState(seed)
    # A man's fundamental kept, a woman's thinned a little so small speakers keep most of her.
    thin = {"man": 110.0, "elder": 230.0}.get(row.character, 170.0)
    signal = dsp.filterTime(signal, rate, lambda f: (f / thin) ** 2 / (1 + (f / thin) ** 2)
                            * (1 + 0.6 * np.exp(-0.5 * ((f - 3000) / 900) ** 2)))
    # Presence: the voice's own upper formants lifted (a shelf from 2 kHz), as far as brings
    # their share of the energy to `presence`, at most 20 dB.
    edge = 2000.0 / row.formants  # the voice is slowed by `formants` afterwards
    upper = dsp.filterTime(signal, rate, lambda f: 1 / (1 + (edge / np.maximum(f, 1)) ** 12))
    lower = signal - upper
    lift = np.sqrt(row.presence * (lower ** 2).sum() / ((1 - row.presence) * (upper ** 2).sum() + 1e-12))
    signal = lower + float(np.clip(lift, 1.0, 10.0)) * upper
    lead = int(row.onset * rate)
    signal = np.concatenate([np.zeros(lead), signal])
    n = len(signal)
    envelope = dsp.lowPass(np.abs(signal), rate, 25)
    envelope /= envelope.max() + 1e-12
    # The breath before the voice: rising, then handing over as the voice comes in.
    t = np.arange(n) / rate
    if lead:
        envelope += 0.35 * np.clip(t / row.onset, 0, 1) ** 2 * np.exp(-np.maximum(0, t - row.onset) / 0.03)
    breath = dsp.bandShape(rng.standard_normal(n), rate, [(1500, 600, 0.6), (3000, 900, 1.0), (4800, 1400, 0.5)])
    breath /= np.sqrt((breath ** 2).mean()) + 1e-12
    voiceRms = np.sqrt((signal ** 2).mean())
    signal = signal + 0.05 * row.air * voiceRms * breath * envelope / (np.sqrt((envelope ** 2).mean()) + 1e-12)
    return signal


def writeFloat(path, signal, rate):
    """A mono 16-bit file for sox, scaled to -3 dBFS peak."""
    import wave
    pcm = np.round(signal / (np.abs(signal).max() + 1e-12) * 0.7 * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def speak(name, fmt, workDir):
    work = Path(workDir)
    shaped = work / f"{name}-sox.wav"
    if name in FESTIVAL:
        raw = festivalSpeak(name, FESTIVAL[name], work)
        character = []
    else:
        voice, pitch, speed, text, character = VOICES[name]
        raw = work / f"{name}-espeak.wav"
        subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", str(raw), text],
                       check=True, stderr=subprocess.DEVNULL)
    # rate and channels stand before pad and trim so that these count frames of the final format.
    # The padding only lets the reverb ring out; trim usually ends the chain inside it (-V1 hides
    # sox's warning about the unused rest).
    subprocess.run(["sox", "-D", "-V1", str(raw), "-b", "16", str(shaped),
                    "highpass", "70",
                    "silence", "1", "0.004", "0.5%",
                    *character,
                    # bend delays its output by a few frames of silence: trim again
                    "silence", "1", "0.002", "0.5%",
                    "rate", "-v", str(fmt.rate),
                    "channels", str(fmt.channels),
                    "pad", "0", "1",
                    "reverb", "18", "60", "35", "50", "0", "-6",
                    "trim", "0", f"{fmt.frames}s",
                    "fade", "h", "0.004", "-0", "0.05",
                    "norm", "-1"],
                   check=True)
    signal, rate = wavio.readWav(shaped)
    assert rate == fmt.rate
    return signal
