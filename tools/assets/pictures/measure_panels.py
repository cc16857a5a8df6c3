"""Prints how readable the lettered pictures are as written: the text's x-height, its contrast
and the share of JPEG fringe pixels.

    tools/assets/pictures/measure_panels.py [NAME ...]    # default: the panels and their buttons

x-height: the ink rows of an "x" set as the picture sets its text (the generator's size and face),
counted where the coverage reaches half. Contrast: WCAG's ratio between the ground and the median
of the letters' cores (pixels darker than halfway between the ground and the darkest ink), both
read from the JPEG as decoded. Fringe: pixels whose colour (Cb or Cr) lies more than 6 levels
from the lossless drawing, the tint a JPEG halo gives, as a share of all pixels.
Needs what build.sh needs.
"""
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_pictures as mp  # noqa: E402
from pics import pictures as pc  # noqa: E402
from pics.common import render_body, text  # noqa: E402

DEFAULT = ["Image14", "Image28", "Image25", "Image19", "Image20", "Image9", "Image26", "Image27"]


def luminance(c):
    def lin(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = c[:3]
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(img, ground=(255, 255, 255)):
    lg = luminance(ground)
    lums = sorted(luminance(c) for c in img.getdata())
    darkest = lums[0]
    cores = [v for v in lums if v < (lg + darkest) / 2]
    if not cores:
        return None
    core = cores[len(cores) // 2]
    return (lg + 0.05) / (core + 0.05)


def x_height(size, family=None):
    """Ink rows of a lone "x" at the size, at half coverage or more."""
    h = int(size * 3)
    body = text(h, h * 0.75, "x", size, "#000000", anchor="middle",
                extra=f'font-family="{family}"' if family else "")
    if family:
        body = body.replace('font-family="Comfortaa" ', "", 1)
    img = render_body(h * 2, h, body)
    alpha = img.split()[3]
    rows = [y for y in range(img.height) if max(alpha.getpixel((x, y)) for x in range(img.width)) >= 128]
    return len(rows)


def fringe_share(written, drawn):
    a = written.convert("YCbCr").getdata()
    b = drawn.convert("YCbCr").getdata()
    off = sum(1 for p, q in zip(a, b) if abs(p[1] - q[1]) > 6 or abs(p[2] - q[2]) > 6)
    return off / len(a)


def main():
    names = sys.argv[1:] or DEFAULT
    for lang in ("cs", "en"):
        drawn = mp.make_all(lang)
        for name in names:
            path = mp.path_of(name, lang)
            if not os.path.exists(path):
                path = mp.path_of(name)
            written = Image.open(path).convert("RGB")
            setting = pc.TEXT_SETTINGS.get(name)
            xh = f"{x_height(*setting):2d} px" if setting else "   -  "
            ratio = contrast(written)
            print(f"{lang} {name:9s} {os.path.getsize(path):6d} B  x-height {xh}  "
                  f"contrast {ratio:5.2f}:1  fringe {100 * fringe_share(written, drawn[name]):5.2f} %")


if __name__ == "__main__":
    main()
