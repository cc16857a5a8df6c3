"""Palette, SVG helpers, rendering through rsvg-convert and the file writers.

Everything here is deterministic: same sources, same bytes out.
"""
import io
import os
import subprocess

from PIL import Image

# Palette of the game's art direction.
SNOW = "#f4f8ff"
SNOW_SHADE = "#b9c9e3"
NIGHT = "#21406e"
RED = "#d22b2b"
RED_DARK = "#8e1717"
GOLD = "#f3c237"
GOLD_DARK = "#c8931c"
WOOD = "#7a4a26"
WOOD_DARK = "#5a3419"
SKIN = "#f2c6a0"
SKIN_SHADE = "#dca27c"
PINE = "#1f6b3a"
PINE_DARK = "#154d29"
INK = "#2a2233"          # outline colour of every figure
BEARD = "#dfe3ea"
BEARD_SHADE = "#aeb7c6"
BLUE = "#0080c0"         # the blue of the dialogs and their lettering
ICE = "#8cc8ee"          # light blue of snowflakes and frames
ORANGE = "#f28a1e"
ORANGE_DARK = "#c4620c"
STONE = "#c5ccd8"
STONE_DARK = "#98a2b4"

FONT = "Comfortaa"

KEY_GREEN = (0, 255, 0)
BAR_GREY = (232, 232, 232)     # head-up bar under the score and clock icons
BAR_GREY2 = (233, 233, 233)    # head-up bar under the speed buttons
EXIT_KEY = (0, 64, 128)

_ids = [0]


def uid(prefix="i"):
    _ids[0] += 1
    return f"{prefix}{_ids[0]}"


def svg_doc(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">'
            f'<defs>{defs}</defs>{body}</svg>')


def shaded(shape, base, shade, k=2.0, outline=INK, sw=2.0, extra=""):
    """One flat colour with one step of shading on the lower right, and a dark outline.

    The shade is what the shape leaves uncovered when moved k towards the light (upper left).
    `extra` is drawn inside the clip after the fill (patterns, details).
    """
    cid = uid("c")
    out = (f'<clipPath id="{cid}">{shape}</clipPath>'
           f'<g clip-path="url(#{cid})"><g fill="{shade}">{shape}</g>'
           f'<g fill="{base}" transform="translate({-k},{-k})">{shape}</g>{extra}</g>')
    if sw > 0:
        out += (f'<g fill="none" stroke="{outline}" stroke-width="{sw}" '
                f'stroke-linejoin="round" stroke-linecap="round">{shape}</g>')
    return out


def flat(shape, fill, outline=INK, sw=2.0):
    s = f'<g fill="{fill}">{shape}</g>'
    if sw > 0:
        s += (f'<g fill="none" stroke="{outline}" stroke-width="{sw}" '
              f'stroke-linejoin="round" stroke-linecap="round">{shape}</g>')
    return s


def line(d, colour=INK, sw=2.0):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{sw}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


LETTERING_FILE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def require_width(s, size, width, stroke=0.0):
    """A line of lettering that runs wider than its place would spill over a neighbour or out of
    its picture: stop the build instead (every language's words go through here)."""
    from PIL import ImageFont
    font = ImageFont.truetype(LETTERING_FILE, 40)
    wide = font.getlength(s) * size / 40 + stroke
    if wide > width:
        raise ValueError(f"{s!r} is {wide:.1f} px wide at {size}, its place {width}")
    return s


def text(x, y, s, size, fill, strokes=(), anchor="middle", weight="bold", spacing=0, extra=""):
    """Text with outlines painted under the fill: strokes = [(colour, width), ...] outermost first."""
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    common = (f'x="{x}" y="{y}" font-family="{FONT}" font-weight="{weight}" font-size="{size}" '
              f'text-anchor="{anchor}" letter-spacing="{spacing}" {extra}')
    out = ""
    for colour, width in strokes:
        out += (f'<text {common} fill="{colour}" stroke="{colour}" stroke-width="{width}" '
                f'stroke-linejoin="round">{s}</text>')
    out += f'<text {common} fill="{fill}">{s}</text>'
    return out


def render(svg, w, h, scale=1):
    """Renders an SVG document to an RGBA PIL image of w*scale x h*scale."""
    proc = subprocess.run(
        ["rsvg-convert", "-w", str(w * scale), "-h", str(h * scale), "-f", "png"],
        input=svg.encode("utf-8"), capture_output=True, check=True)
    return Image.open(io.BytesIO(proc.stdout)).convert("RGBA")


def render_body(w, h, body, defs="", scale=1):
    return render(svg_doc(w, h, body, defs), w, h, scale)


def on_ground(img, colour):
    ground = Image.new("RGBA", img.size, tuple(colour) + (255,))
    ground.alpha_composite(img)
    return ground.convert("RGB")


def key_out(img, key, min_distance=14):
    """Hard threshold of a drawn-with-alpha picture onto its see-through colour.

    alpha >= 50 % becomes opaque, the rest becomes the key; opaque pixels too close to the key
    are pushed away from it so that they never count as see-through.
    """
    img = img.convert("RGBA")
    out = Image.new("RGB", img.size, key)
    src = img.load()
    dst = out.load()
    w, h = img.size
    for y in range(h):
        for x in range(w):
            r, g, b, a = src[x, y]
            if a < 128:
                continue
            c = [r, g, b]
            if max(abs(c[i] - key[i]) for i in range(3)) < min_distance:
                # move the channel with the most room further from the key
                i = max(range(3), key=lambda j: abs(c[j] - 128))
                c[i] = key[i] - min_distance if key[i] >= min_distance else key[i] + min_distance
                c[i] = max(0, min(255, c[i]))
            dst[x, y] = tuple(c)
    return out


def write_bmp(img, path, tmpdir):
    tmp = os.path.join(tmpdir, os.path.basename(path) + ".png")
    img.convert("RGB").save(tmp)
    subprocess.run(["convert", tmp, "-strip", "-alpha", "off", "-type", "TrueColor",
                    "BMP3:" + path], check=True)


def write_jpeg(img, path, tmpdir, quality=(85, 95)):
    """Baseline, optimised Huffman tables, chroma at full resolution and quantised finer than the
    luma (luma, chroma qualities): a letter's edge keeps its colour, no tinted fringe, for about the
    bytes one quality of 90 took."""
    tmp = os.path.join(tmpdir, os.path.basename(path) + ".ppm")
    img.convert("RGB").save(tmp)
    subprocess.run(["cjpeg", "-quality", f"{quality[0]},{quality[1]}", "-sample", "1x1", "-optimize",
                    "-outfile", path, tmp], check=True)


def write_png(img, path, tmpdir):
    tmp = os.path.join(tmpdir, os.path.basename(path))
    img.save(tmp)
    subprocess.run(["convert", tmp, "-strip", "-define", "png:exclude-chunks=date,time",
                    path], check=True)
