"""Builds assets/sounds/*.wav, docs/sounds.md, docs/waveforms.png and docs/spectrograms.png.

Usage: make_sounds.py <repository root>
"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

import dsp
import effects
import spectrograms
import measure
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
    ("uh", Format(1, 11000, 8, 6520), "short let-down \"uh\" of the young man and the old woman (8-bit unsigned)"),
    ("wow", Format(2, 16000, 16, 98924), "young man's delighted \"wow!\""),
    ("oo", Format(1, 22050, 16, 26460), "old woman's disapproving \"uh-oh\""),
    ("thank", Format(2, 22050, 16, 71968), "old woman's Czech \"děkuji!\""),
    ("tep", Format(2, 44100, 16, 206552), "heartbeat \"lub-dub\" (the clock's last ten ticks)"),
    ("kasel", Format(2, 44100, 16, 194552), "two coughs (a missed gift)"),
    # The rewards' further takes, heard in turn with the first (the catalogue's take table).
    ("sex1-2", Format(1, 22050, 16, 105840), "playful giggle, second take: higher"),
    ("sex2-2", Format(1, 44100, 16, 132300), "wolf whistle, second take: one long rise and fall, a chirp"),
    ("wow-2", Format(2, 16000, 16, 67200), "young man's impressed \"wow!\", climbing late"),
    ("wow-3", Format(2, 16000, 16, 60800), "young man's thrilled quick \"wow!\""),
    ("thank-2", Format(2, 22050, 16, 70560), "old woman's delighted quicker \"děkuji!\""),
    ("thank-3", Format(2, 22050, 16, 83788), "old woman's touched slower \"děkuji\""),
]

SYNTHESISED = {
    "click": effects.click,
    "over": effects.over,
    "sex1": effects.sex1,
    "sex2": effects.sex2,
    "tep": effects.tep,
    "kasel": effects.kasel,
    "sex1-2": effects.sex1b,
    "sex2-2": effects.sex2b,
}


# Balanced by integrated loudness (EBU R128, as the game plays them), not by peak, so that at
# its loudest moment each effect stands 6-10 LU over the music as the mixer lets it through
# (it gives way by 4 dB under every effect but the interface's; tests/unit/SoundLevelsTest):
# the rewards level with each other, "thank" half a unit above so that a laptop's speaker,
# which takes more of her voice, leaves her level too; the penalties and the heartbeat evened
# out harder so that they reach nearly as far within the same peak; the scream below the
# rewards, its long vowel being loud throughout; the interface sounds, heard all the time, well
# below the rest. Every peak stays at -8 dBFS or below: with the music's -9 dBFS, the heartbeat
# and a reward at the end of a round stay under the mixer's limiter (-2 dBFS) nearly always.
# Takes share their effect's figures (the name before the "-").
LOUDNESS = {"screem": -19.0, "thank": -17.0, "click": -26.5, "over": -31.5, "uh": -18.5, "oo": -17.5,
            "tep": -19.0, "kasel": -19.5, "sex1": -18.5, "sex2": -19.3, "wow": -18.0}
LOUDNESS_DEFAULT = -17.5
PEAK_LIMIT_DB = -8.0
# The music as the game plays it (130/255), full range and through the small speaker, and how far
# it gives way under an effect (audio/Mixer.h's MusicDuck::kDuckDb): what "over the music" is against.
MUSIC_LUFS, MUSIC_SMALL_LUFS, MUSIC_DUCK_DB = -21.2, -22.3, -4.0
INTERFACE = {"click", "over"}  # the blips, which the music does not make way for
# (threshold dB against the peak, ratio) of the compressor that evens a sound out.
EVEN = {"screem": (-12, 2.0), "sex1": (-12, 2.0), "uh": (-18, 4.0), "wow": (-14, 3.0), "oo": (-16, 4.0),
        "thank": (-12, 3.0), "kasel": (-18, 4.0), "tep": (-14, 3.0)}


def kind(name):
    return name.split("-")[0]


def make(name, fmt, workDir):
    if name in SYNTHESISED:
        signal = SYNTHESISED[name](fmt.rate, fmt.frames)
        # The blip is a single window already; a fade would only shorten it.
        fades = (0.0, 0.0) if name == "over" else (2.0, 15.0)
    else:
        signal = voices.speak(name, fmt, workDir)
        fades = (3.0, 30.0)
    if kind(name) in EVEN:
        signal = dsp.softPeaks(dsp.compress(np.asarray(signal, dtype=np.float64), fmt.rate, *EVEN[kind(name)]), 0.6)
    signal = wavio.finish(signal, fmt, PEAK_LIMIT_DB, *fades)
    gain = 10 ** ((LOUDNESS.get(kind(name), LOUDNESS_DEFAULT) - measure.r128(signal, fmt.rate)) / 20)
    # Half a step below the limit, so that rounding to the format's steps never crosses it.
    ceiling = 10 ** (PEAK_LIMIT_DB / 20) - 0.5 / (127 if fmt.bits == 8 else 32767)
    return signal * min(gain, ceiling / np.abs(signal).max())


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
    """The measured table; a hand-written part from the "## Before and after" heading on is kept."""
    kept = ""
    if Path(path).exists():
        old = Path(path).read_text(encoding="utf-8")
        if "\n## Before and after" in old:
            kept = old[old.index("\n## Before and after") :]
    lines = ["# Sound effects", "",
             "Made by tools/assets/sounds/build.sh; measured by tools/assets/sounds/measure.py (checked against",
             "ffmpeg's ebur128 and Praat by crosscheck.py). Peak in dB below full scale; loudness is the",
             "integrated loudness per EBU R128 (LUFS) of the sound as the game plays it, a mono sound on both",
             "channels (a sound shorter than one 400 ms block counted with silence up to the block's end);",
             "\"small\" is the same through a 300 Hz high pass (second-order Butterworth), a model of a laptop's",
             "speaker; bands are shares of the energy; f0 is the pitch of the voices by Praat's autocorrelation",
             "method (40 Hz floor, 900 Hz ceiling, octave costs and path finder): 5th percentile, median, 95th",
             "percentile. The music plays at -21.2 LUFS in the game (130/255), -22.3 through the small speaker,",
             "its peaks at -9 dBFS; under every effect but the blips (click, over) the mixer lowers it by 4 dB.",
             "\"Loudest\" is the loudest moment (the highest momentary loudness, 400 ms), full range / small",
             "speaker; \"over music\" is that moment against the music as heard then, full / small (LU).",
             "Spectrograms: [spectrograms.png](spectrograms.png), waveforms: [waveforms.png](waveforms.png).", "",
             "| name | what it is | format | data bytes | length | peak | loudness | small | loudest "
             "| over music | <200 Hz | 200-500 Hz | 200 Hz-2 kHz | >2 kHz | f0 (Hz) |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for name, fmt, what, stats in rows:
        kind = f"{fmt.channels} ch, {fmt.rate} Hz, {fmt.bits} bit"
        f0 = stats["f0"]
        pitch = f"{np.percentile(f0, 5):.0f} / {np.median(f0):.0f} / {np.percentile(f0, 95):.0f}" if len(f0) else ""
        duck = 0.0 if name in INTERFACE else MUSIC_DUCK_DB
        over = (stats["loudest"] - MUSIC_LUFS - duck, stats["loudestSmall"] - MUSIC_SMALL_LUFS - duck)
        lines.append(f"| {name} | {what} | {kind} | {fmt.dataBytes} | {stats['seconds']:.3f} s "
                     f"| {stats['peakDb']:.1f} dB | {stats['lufs']:.1f} | {stats['small']:.1f} "
                     f"| {stats['loudest']:.1f} / {stats['loudestSmall']:.1f} | {over[0]:+.1f} / {over[1]:+.1f} "
                     f"| {100 * stats['low']:.0f} % | {100 * stats['knock']:.0f} % | {100 * stats['mid']:.0f} % "
                     f"| {100 * stats['high']:.1f} % | {pitch} |")
    Path(path).write_text("\n".join(lines) + "\n" + kept, encoding="utf-8")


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
        for db in (PEAK_LIMIT_DB,):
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
            measured = measure.measure(path)[0]
            stats.update(lufs=measured["lufs"], small=measured["small"], loudest=measured["loudest"],
                         loudestSmall=measured["loudestSmall"], low=measured["low"], mid=measured["mid"],
                         high=measured["high"], knock=measured["knock"],
                         f0=measure.pitchTrack(decoded, fmt.rate) if kind(name) in measure.VOICED else [])
            assert path.stat().st_size == fmt.dataBytes + 44
            assert stats["peak"] < 1.0 and stats["dc"] < 1e-3 and stats["edge"] < 0.01, (name, stats)
            assert measured["tail"] < -40, (name, "ends abruptly")
            rows.append((name, fmt, what, stats))
            plotted.append((name, fmt, what, decoded))
            print(f"{name:7s} {stats['seconds']:.3f} s  peak {stats['peakDb']:.2f} dB  "
                  f"rms {stats['rmsDb']:.1f} dB  dc {stats['dc']:.5f}")
        writeTable(root / "docs" / "sounds.md", rows)
        plot(root / "docs" / "waveforms.png", plotted, work)
    spectrograms.main(root)


if __name__ == "__main__":
    main(sys.argv[1])
