"""Spoken effects: espeak-ng speaks, sox shapes (trim, pitch gesture, reverb, fades, -1 dBFS).

Each voice row names the espeak voice+variant, pitch (0-99), speed (words per minute),
the text, and the sox effects that give the character its gesture (a bend is
delay,cents,duration in seconds, each delay counted from the end of the bend before).
"""
import subprocess
import tempfile
from pathlib import Path

import wavio

# name: (voice, pitch, speed, text, character effects)
VOICES = {
    # Comic scream: a high "aaah" stretched out, bent up and then dropping, with a quiver.
    "screem": ("en+f4", 99, 130, "Aaaaaah!",
               ["tempo", "-s", "0.72", "pitch", "300",
                "bend", ".05,+350,.3", ".2,-900,.45", "tremolo", "9", "35"]),
    # Playful giggle: quick bright "hee hee" that bounces in pitch.
    "sex1": ("en+f2", 88, 205, "Hee hee hee hee hee!  Hee hee hee!",
             ["pitch", "250", "tremolo", "14", "25"]),
    # Disappointed "uh": low, slow, sagging at the end.
    "uh": ("en+m1", 25, 110, "Uhh.",
           ["bend", ".12,-350,.18"]),
    # Young man, delighted: a stretched "wow" that rises and falls.
    "wow": ("en+m3", 65, 120, "Wow!",
            ["tempo", "-s", "0.8", "bend", ".08,+250,.22", ".15,-350,.35"]),
    # Old woman, disapproving "uh-oh": spoken at ease, then hurried to fit, the "oh" falling.
    "oo": ("en+grandma", 38, 200, "Uh oh.",
           ["tempo", "-s", "1.25", "bend", ".16,-250,.2"]),
    # Old woman's warm Czech thank-you.
    "thank": ("cs+grandma", 55, 150, "Děkuji!",
              []),
}


def speak(name, fmt, workDir):
    voice, pitch, speed, text, character = VOICES[name]
    work = Path(workDir)
    raw = work / f"{name}-espeak.wav"
    shaped = work / f"{name}-sox.wav"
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
