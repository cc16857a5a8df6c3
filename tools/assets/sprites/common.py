"""Shared kit of the sprite generators: palette, SVG rendering, keying and file output.

Every sprite is drawn as SVG, rendered by rsvg-convert with alpha, then flattened with a hard
alpha threshold onto the see-through green, so no edge is ever blended into the key colour.
"""
import io
import struct
import subprocess

from PIL import Image

# Palette of the game's art direction.
SNOW = "#f4f8ff"
SNOW_SHADOW = "#b9c9e3"
NIGHT_BLUE = "#21406e"
RED = "#d22b2b"
DARK_RED = "#8e1717"
GOLD = "#f3c237"
GOLD_SHADE = "#c8922a"
WOOD = "#7a4a26"
WOOD_LIGHT = "#a8703e"
SKIN = "#f2c6a0"
SKIN_SHADE = "#d99a78"
PINE = "#1f6b3a"
PINE_DARK = "#134527"
INK = "#261c2c"          # the dark outline of every small sprite
BLACK = "#3a3140"        # boots, belt, tyres: never pure black, so the ink still reads
BLACK_SHADE = "#2a2230"
GREY = "#9aa3b5"
GREY_SHADE = "#6d7689"
PINK = "#f48fb4"
PINK_SHADE = "#d0608c"

KEY = (0, 255, 0)
FONT_FAMILY = "Comfortaa"


def hexRgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def svgDocument(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>')


def renderSvg(svgText, width, height):
    """Renders SVG text to an RGBA image of exactly width x height."""
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
                         input=svgText.encode("utf-8"), stdout=subprocess.PIPE, check=True).stdout
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    if image.size != (width, height):
        raise ValueError(f"rendered {image.size}, wanted {(width, height)}")
    return image


def flattenKeyed(rgba, outline=True):
    """Hard threshold onto the key green; optionally inks the silhouette's rim with a 1 px line.

    The rim is taken inside the shape (pixels that touch the key side by side), so the line is
    always exactly one pixel wide whatever the antialiasing of the source left there.
    """
    width, height = rgba.size
    src = rgba.load()
    opaque = [[src[x, y][3] >= 128 for x in range(width)] for y in range(height)]
    ink = hexRgb(INK)
    out = Image.new("RGB", (width, height), KEY)
    dst = out.load()
    for y in range(height):
        for x in range(width):
            if not opaque[y][x]:
                continue
            r, g, b, _ = src[x, y]
            if outline:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < width and 0 <= ny < height) or not opaque[ny][nx]:
                        r, g, b = ink
                        break
            if g > 200 and r < 70 and b < 70:
                g = 200  # never let a drawn pixel pass for see-through
            dst[x, y] = (r, g, b)
    return out


def writeBmp(image, path):
    """24-bit BI_RGB bitmap with the classic 40-byte header, bottom-up rows, no metadata."""
    image = image.convert("RGB")
    width, height = image.size
    stride = (width * 3 + 3) & ~3
    pixels = image.load()
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixels[x, y]
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def readBmp(path):
    with open(path, "rb") as f:
        return Image.open(io.BytesIO(f.read())).convert("RGB")


def writePng(image, path):
    # Pillow writes no time chunk unless asked, so the file is repeatable.
    image.save(path, format="PNG", optimize=False, compress_level=9)


class Blob:
    """One painted part: a union of shapes in a base colour with a lower-right shade and an ink rim."""
    counter = 0

    def __init__(self, depth, shapes, fill, shade, inkWidth=1.1, shadeShift=None):
        self.depth = depth
        self.shapes = shapes
        self.fill = fill
        self.shade = shade
        self.inkWidth = inkWidth
        self.shadeShift = shadeShift

    def svg(self):
        Blob.counter += 1
        cid = f"c{Blob.counter}"
        shapes = "".join(self.shapes)
        shift = self.shadeShift if self.shadeShift is not None else 1.6
        parts = []
        if self.inkWidth > 0:
            parts.append(f'<g fill="{INK}" stroke="{INK}" stroke-width="{self.inkWidth}" '
                         f'stroke-linejoin="round">{shapes}</g>')
        if self.shade and shift > 0:
            # A mask, not a clipPath: rsvg merges clip shapes into one path, and opposite windings
            # of overlapping shapes would then cut holes.
            parts.append(f'<mask id="{cid}"><g fill="#fff">{shapes}</g></mask>'
                         f'<g mask="url(#{cid})"><g fill="{self.shade}">{shapes}</g>'
                         f'<g fill="{self.fill}" transform="translate({-shift:.2f},{-shift:.2f})">'
                         f'{shapes}</g></g>')
        else:
            parts.append(f'<g fill="{self.fill}">{shapes}</g>')
        return "<g>" + "".join(parts) + "</g>"


def ellipse(x, y, rx, ry):
    return f'<ellipse cx="{x:.2f}" cy="{y:.2f}" rx="{rx:.2f}" ry="{ry:.2f}"/>'


def circle(x, y, r):
    return f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{r:.2f}"/>'


def polygon(points):
    return '<polygon points="' + " ".join(f"{x:.2f},{y:.2f}" for x, y in points) + '"/>'


