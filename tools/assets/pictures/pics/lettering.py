"""Button lettering: the normal and the hover look of one word, pixel-aligned.

Menu screen: white letters with a red outline, hover orange. Elsewhere: white letters with a
blue outline, hover filled blue.
"""
from PIL import Image

from .common import (BLUE, NIGHT, ORANGE, RED, RED_DARK, SNOW_SHADE, render_body, text)

LOOKS = {
    # name: (outline strokes outermost first as (colour, extra width), normal fill, hover fill, shadow)
    "menu": ([(RED_DARK, 2.6), (RED, 0.0)], "#ffffff", ORANGE, SNOW_SHADE),
    "blue": ([(NIGHT, 2.2), (BLUE, 0.0)], "#ffffff", BLUE, SNOW_SHADE),
    "small": ([(BLUE, 0.0)], "#ffffff", BLUE, None),
    "title": ([(RED_DARK, 0.0)], RED, RED, SNOW_SHADE),
}
SHADOW_OFFSET = {"title": 3.5}


def _svg_word(word, size, sw, look, hover, canvas_w, canvas_h, shadow_dx=1.6):
    strokes, normal_fill, hover_fill, shadow = LOOKS[look]
    fill = hover_fill if hover else normal_fill
    stroke_list = [(c, sw + extra) for c, extra in strokes]
    if hover and look == "small":
        stroke_list = [(NIGHT, sw)]
    x, y = canvas_w / 2, canvas_h * 0.68
    body = ""
    if shadow:
        widest = max(wd for _, wd in stroke_list)
        body += (f'<g transform="translate({shadow_dx},{shadow_dx})">'
                 + text(x, y, word, size, shadow, [(shadow, widest)]) + "</g>")
    body += text(x, y, word, size, fill, stroke_list)
    return body


def word_layers(word, size, sw, look, spacing_shadow=1.6):
    """Both looks of one word, cropped to the normal look's box (so they stay aligned)."""
    cw, ch = int(len(word) * size * 1.1 + 4 * sw + 40), int(size * 2.2 + 4 * sw)
    spacing_shadow = SHADOW_OFFSET.get(look, spacing_shadow)
    normal = render_body(cw, ch, _svg_word(word, size, sw, look, False, cw, ch, spacing_shadow))
    hover = render_body(cw, ch, _svg_word(word, size, sw, look, True, cw, ch, spacing_shadow))
    box = normal.getbbox()
    return normal.crop(box), hover.crop(box)


def fit_word(word, max_w, max_h, look, sw_ratio=0.16, min_sw=1.4):
    """The largest lettering of `word` that fits max_w x max_h; returns (normal, hover)."""
    probe = max_h
    n, _ = word_layers(word, probe, max(min_sw, probe * sw_ratio), look)
    size = round(2 * probe * min(max_w / n.width, max_h / n.height)) / 2 + 1.0
    while size > 4:
        sw = max(min_sw, size * sw_ratio)
        n, h = word_layers(word, size, sw, look)
        if n.width <= max_w and n.height <= max_h:
            return n, h
        size -= 0.5
    raise ValueError(f"cannot fit {word!r}")


def place(layer, w, h, dx=0, dy=0):
    """A w x h transparent picture with `layer` centred (integer offset, then nudged)."""
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    x = (w - layer.width) // 2 + dx
    y = (h - layer.height) // 2 + dy
    out.alpha_composite(layer, (x, y)) if x >= 0 and y >= 0 else out.paste(layer, (x, y), layer)
    return out
