"""The village square from above, 425x296, opaque: paved circle, Christmas tree, the couple's house,
the green car by the fence. The middle stays calm: Santa stands there and the gifts fall through it.

The picture sits in the window's garland frame: nothing is cut by its edges except the two trodden
paths, which leave at the kick row on either side and go on, outside, to the other two houses."""
import math
import random

from common import (DARK_RED, GOLD, GOLD_SHADE, INK, NIGHT_BLUE, PINE, PINE_DARK, RED, SNOW, SNOW_SHADOW, WOOD,
                    WOOD_LIGHT, svgDocument)

WIDTH, HEIGHT = 425, 296
PLAZA = (212, 186, 140, 100)      # centre x, centre y, half width, half height of the paved circle
PATH_Y = (200, 240)               # the paths out, top and bottom: the row a kicked gift slides along
STONE = "#cfd6e2"
STONE_LINE = "#aeb9cc"
CAR = "#2f8f4e"
CAR_SHADE = "#1f6b3a"
PATH = "#dfe7f4"
PATH_EDGE = "#bccbe2"
SHADOW = "#21406e"


def outlined(shape, fill, width=2):
    return shape.replace("/>", f' fill="{fill}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"/>')


def castShadow(shape, dx=7, dy=6, opacity=0.16):
    filled = shape.replace("/>", ' fill="' + SHADOW + '"/>')
    return f'<g transform="translate({dx},{dy})" opacity="{opacity}">{filled}</g>'


def ground(rng):
    drifts = "".join(f'<ellipse cx="{rng.uniform(0, WIDTH):.1f}" cy="{rng.uniform(0, HEIGHT):.1f}" '
                     f'rx="{rng.uniform(14, 34):.1f}" ry="{rng.uniform(4, 9):.1f}" fill="{SNOW_SHADOW}" opacity="0.35"/>'
                     for _ in range(26))
    return f'<rect width="{WIDTH}" height="{HEIGHT}" fill="{SNOW}"/>' + drifts


def plaza(rng):
    """The paved circle, seen from above at the same slant as the figures, so it is an ellipse."""
    cx, cy, rx, ry = PLAZA
    k = ry / rx
    parts = [f'<ellipse cx="{cx}" cy="{cy + 4}" rx="{rx + 2}" ry="{ry + 2}" fill="{SNOW_SHADOW}"/>',
             f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{STONE}" stroke="{INK}" stroke-width="2"/>',
             f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 7}" ry="{(rx - 7) * k:.1f}" fill="none" stroke="{STONE_LINE}" '
             f'stroke-width="1.2"/>']
    # Rings of flat stones; faint, so the figures stay the loudest thing in the middle.
    for ring in range(1, 9):
        rr = rx - 7 - ring * 15
        if rr <= 8:
            break
        parts.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rr}" ry="{rr * k:.1f}" fill="none" stroke="{STONE_LINE}" '
                     f'stroke-width="0.9"/>')
        count = max(6, int(2 * math.pi * rr / 17))
        offset = rng.uniform(0, math.pi)
        for n in range(count):
            a = offset + 2 * math.pi * n / count
            x1, y1 = cx + rr * math.cos(a), cy + rr * k * math.sin(a)
            x2, y2 = cx + (rr + 15) * math.cos(a), cy + (rr + 15) * k * math.sin(a)
            parts.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{STONE_LINE}" '
                         f'stroke-width="0.9"/>')
    # Snow blown over the stones at the edges.
    for _ in range(18):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0.78, 0.95)
        parts.append(f'<ellipse cx="{cx + d * rx * math.cos(a):.1f}" cy="{cy + d * ry * math.sin(a):.1f}" '
                     f'rx="{rng.uniform(8, 16):.1f}" ry="{rng.uniform(3, 5):.1f}" fill="{SNOW}" opacity="0.8"/>')
    # Santa's spot: his shadow falls to the lower right of his feet.
    parts.append(f'<ellipse cx="216" cy="266" rx="21" ry="5.5" fill="{SHADOW}" opacity="0.18"/>')
    return "".join(parts)


def paths():
    """Two trodden paths from the paving out through the frame, where kicked gifts leave."""
    top, bottom = PATH_Y
    mid = (top + bottom) / 2
    cx, cy, rx, ry = PLAZA
    out = []
    for x0, x1 in ((-4, cx - rx + 30), (cx + rx - 30, WIDTH + 4)):
        shape = (f'<path d="M{x0},{top + 3} Q{(x0 + x1) / 2:.1f},{top - 3} {x1},{top + 1} L{x1},{bottom - 1} '
                 f'Q{(x0 + x1) / 2:.1f},{bottom + 3} {x0},{bottom - 3} Z"/>')
        out.append(shape.replace("/>", f' fill="{PATH}"/>'))
        out.append(shape.replace("/>", f' fill="none" stroke="{PATH_EDGE}" stroke-width="1.5"/>'))
    # Footprints along both, as if someone walks them every day.
    for i in range(16):
        x = 6 + i * 9.5 if i < 8 else 348 + (i - 8) * 10
        if 85 < x < 340:
            continue
        y = mid + (-5 if i % 2 else 5)
        out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="2.6" ry="1.8" fill="{SNOW_SHADOW}"/>')
    return "".join(out)


def firTree(cx, cy, r, lights=False, rng=None):
    """A fir seen from above: star-shaped tiers of boughs, dusted with snow."""
    out = [castShadow(f'<circle cx="{cx}" cy="{cy}" r="{r}"/>', dx=r * 0.25, dy=r * 0.2)]
    tiers = [(1.0, PINE_DARK), (0.72, PINE), (0.45, "#2b8048")]
    for scale, colour in tiers:
        rr = r * scale
        n = 9
        pts = []
        for k in range(2 * n):
            a = -math.pi / 2 + math.pi * k / n
            d = rr if k % 2 == 0 else rr * 0.72
            pts.append(f"{cx + d * math.cos(a):.1f},{cy + d * math.sin(a):.1f}")
        out.append(f'<polygon points="{" ".join(pts)}" fill="{colour}" stroke="{INK}" stroke-width="2" '
                   f'stroke-linejoin="round"/>')
        # Snow sits on the lit, upper-left side of every tier.
        out.append(f'<path d="M{cx - rr * 0.75:.1f},{cy - rr * 0.05:.1f} Q{cx - rr * 0.6:.1f},{cy - rr * 0.65:.1f} '
                   f'{cx + rr * 0.05:.1f},{cy - rr * 0.78:.1f}" fill="none" stroke="{SNOW}" stroke-width="{max(2, rr * 0.12):.1f}" '
                   f'stroke-linecap="round" opacity="0.9"/>')
    if lights:
        colours = [RED, GOLD, "#4f8fe6", SNOW, "#e86bb0"]
        for k in range(22):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(0.2, 0.9) * r
            c = colours[k % len(colours)]
            x, y = cx + d * math.cos(a), cy + d * math.sin(a)
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4" fill="{c}" opacity="0.25"/>'
                       f'<circle cx="{x:.1f}" cy="{y:.1f}" r="2.2" fill="{c}" stroke="{INK}" stroke-width="0.8"/>')
        # Garland spiralling to the top.
        spiral = " ".join(f"{cx + r * (0.85 - t * 0.8) * math.cos(t * 11):.1f},{cy + r * (0.85 - t * 0.8) * math.sin(t * 11):.1f}"
                          for t in [i / 60 for i in range(61)])
        out.insert(-len(colours) * 0, f'<polyline points="{spiral}" fill="none" stroke="{GOLD}" stroke-width="1.6" opacity="0.9"/>')
        star = []
        for k in range(10):
            a = -math.pi / 2 + math.pi * k / 5
            d = 11 if k % 2 == 0 else 4.6
            star.append(f"{cx + d * math.cos(a):.1f},{cy + d * math.sin(a):.1f}")
        out.append(f'<circle cx="{cx}" cy="{cy}" r="14" fill="{GOLD}" opacity="0.25"/>')
        out.append(f'<polygon points="{" ".join(star)}" fill="{GOLD}" stroke="{INK}" stroke-width="1.6" '
                   f'stroke-linejoin="round"/>')
        out.append(f'<polygon points="{cx - 2},{cy - 6} {cx},{cy - 9} {cx + 1},{cy - 3}" fill="#fff3b8"/>')
    return "".join(out)


def house():
    # Roof seen from above with its eaves; the front wall with the door shows below it.
    x0, x1, top, eave = 96, 212, 3, 64
    wall = (f'<rect x="{x0 + 6}" y="{eave - 4}" width="{x1 - x0 - 12}" height="20" fill="#e9d2b0" stroke="{INK}" '
            f'stroke-width="2"/>'
            f'<rect x="{x0 + 6}" y="{eave + 10}" width="{x1 - x0 - 12}" height="6" fill="#c9ab86"/>'
            f'<rect x="147" y="{eave}" width="14" height="16" rx="6" fill="{WOOD}" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="157" cy="{eave + 9}" r="1.3" fill="{GOLD}"/>')
    windows = "".join(f'<rect x="{x}" y="{eave + 1}" width="12" height="9" fill="#ffe7a0" stroke="{INK}" stroke-width="1.6"/>'
                      f'<line x1="{x + 6}" y1="{eave + 1}" x2="{x + 6}" y2="{eave + 10}" stroke="{INK}" stroke-width="1"/>'
                      for x in (112, 184))
    shadow = castShadow(f'<rect x="{x0}" y="{top}" width="{x1 - x0}" height="{eave - top + 16}"/>', dx=9, dy=7, opacity=0.18)
    roof = f'<rect x="{x0}" y="{top}" width="{x1 - x0}" height="{eave - top}" rx="4" fill="{DARK_RED}" stroke="{INK}" stroke-width="2"/>'
    tiles = "".join(f'<line x1="{x0 + 2}" y1="{y}" x2="{x1 - 2}" y2="{y}" stroke="{RED}" stroke-width="1.4"/>'
                    for y in range(top + 6, eave, 6))
    snow = (f'<path d="M{x0 + 3},{eave - 9} Q{x0 + 10},{eave - 4} {x0 + 22},{eave - 8} Q{x0 + 40},{eave - 2} {x0 + 58},{eave - 8} '
            f'Q{x0 + 78},{eave - 3} {x0 + 95},{eave - 8} Q{x0 + 106},{eave - 4} {x1 - 3},{eave - 9} L{x1 - 3},{top} L{x0 + 3},{top} Z" '
            f'fill="{SNOW}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
            f'<line x1="{x0 + 6}" y1="{(top + eave) / 2 - 6}" x2="{x1 - 6}" y2="{(top + eave) / 2 - 6}" stroke="{SNOW_SHADOW}" stroke-width="3"/>'
            f'<rect x="{x0 + 60}" y="{(top + eave) / 2 - 4}" width="{x1 - x0 - 66}" height="{eave - (top + eave) / 2 - 8}" fill="{SNOW_SHADOW}" opacity="0.45"/>')
    chimney = (f'<rect x="188" y="8" width="14" height="14" fill="{RED}" stroke="{INK}" stroke-width="2"/>'
               f'<rect x="190" y="10" width="10" height="10" fill="#3a3140"/>'
               f'<circle cx="204" cy="2" r="5" fill="#e6ecf6" opacity="0.8"/><circle cx="214" cy="-2" r="6" fill="#e6ecf6" opacity="0.7"/>')
    return shadow + roof + tiles + snow + chimney + wall + windows


def fence():
    """The fence along the right, open where the path goes through, a post on either side."""
    x = 404
    top, bottom = PATH_Y
    out = castShadow(f'<rect x="{x - 3}" y="80" width="8" height="{top - 84}"/>', dx=6, dy=3)
    out += castShadow(f'<rect x="{x - 3}" y="{bottom + 4}" width="8" height="{284 - bottom - 4}"/>', dx=6, dy=3)
    for y0, y1 in ((80, top - 4), (bottom + 4, 284)):
        out += (f'<rect x="{x - 1}" y="{y0}" width="4" height="{y1 - y0}" fill="{WOOD}" stroke="{INK}" stroke-width="1.4"/>'
                f'<line x1="{x + 1}" y1="{y0}" x2="{x + 1}" y2="{y1}" stroke="{SNOW}" stroke-width="1.2"/>')
    posts = [y for y in range(78, top - 8, 22)] + [top - 10, bottom + 2] + [y for y in range(bottom + 22, 286, 22)]
    for y in posts:
        out += (f'<rect x="{x - 3}" y="{y}" width="8" height="8" rx="1.5" fill="{WOOD_LIGHT}" stroke="{INK}" stroke-width="1.6"/>'
                f'<rect x="{x - 2}" y="{y}" width="6" height="3" fill="{SNOW}"/>')
    return out


def car():
    x, y, w, h = 352, 112, 40, 78
    shadow = castShadow(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12"/>', dx=7, dy=6, opacity=0.22)
    wheels = "".join(f'<rect x="{wx}" y="{wy}" width="7" height="14" rx="3" fill="#3a3140" stroke="{INK}" stroke-width="1.6"/>'
                     for wx in (x - 4, x + w - 3) for wy in (y + 10, y + h - 24))
    body = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="{CAR}" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M{x + w - 4},{y + 14} V{y + h - 12}" stroke="{CAR_SHADE}" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M{x + 6},{y + h - 3} H{x + w - 10}" stroke="{CAR_SHADE}" stroke-width="3"/>')
    glass = (f'<path d="M{x + 6},{y + 22} Q{x + w / 2},{y + 14} {x + w - 6},{y + 22} L{x + w - 8},{y + 30} H{x + 8} Z" '
             f'fill="#a9d4f2" stroke="{INK}" stroke-width="1.6"/>'
             f'<path d="M{x + 8},{y + h - 20} H{x + w - 8} L{x + w - 6},{y + h - 13} Q{x + w / 2},{y + h - 9} {x + 6},{y + h - 13} Z" '
             f'fill="#a9d4f2" stroke="{INK}" stroke-width="1.6"/>'
             f'<line x1="{x + 11}" y1="{y + 21}" x2="{x + 16}" y2="{y + 19}" stroke="#ffffff" stroke-width="1.5"/>')
    roof = (f'<rect x="{x + 7}" y="{y + 31}" width="{w - 14}" height="{h - 52}" rx="4" fill="{SNOW}" stroke="{INK}" stroke-width="1.6"/>'
            f'<path d="M{x + w - 9},{y + 34} V{y + h - 24}" stroke="{SNOW_SHADOW}" stroke-width="3"/>')
    lamps = (f'<rect x="{x + 5}" y="{y + 2}" width="8" height="4" rx="2" fill="#fff3b8" stroke="{INK}" stroke-width="1"/>'
             f'<rect x="{x + w - 13}" y="{y + 2}" width="8" height="4" rx="2" fill="#fff3b8" stroke="{INK}" stroke-width="1"/>'
             f'<rect x="{x + 5}" y="{y + h - 5}" width="7" height="3" fill="{RED}"/><rect x="{x + w - 12}" y="{y + h - 5}" width="7" height="3" fill="{RED}"/>')
    return shadow + wheels + body + glass + roof + lamps


def lampPost(x, y):
    return (castShadow(f'<circle cx="{x}" cy="{y}" r="6"/>', dx=5, dy=4, opacity=0.2)
            + f'<circle cx="{x}" cy="{y}" r="10" fill="{GOLD}" opacity="0.22"/>'
            + f'<circle cx="{x}" cy="{y}" r="6" fill="{NIGHT_BLUE}" stroke="{INK}" stroke-width="2"/>'
            + f'<circle cx="{x - 1}" cy="{y - 1}" r="3" fill="#ffe7a0"/>')


def snowman(x, y):
    return (castShadow(f'<circle cx="{x}" cy="{y}" r="12"/>', dx=6, dy=5, opacity=0.2)
            + f'<circle cx="{x}" cy="{y}" r="12" fill="{SNOW}" stroke="{INK}" stroke-width="2"/>'
            + f'<circle cx="{x - 1}" cy="{y - 1}" r="7.5" fill="{SNOW}" stroke="{SNOW_SHADOW}" stroke-width="1.5"/>'
            + f'<circle cx="{x - 1}" cy="{y - 1}" r="4.5" fill="#3a3140" stroke="{INK}" stroke-width="1.2"/>'
            + f'<path d="M{x - 1},{y + 5} l7,3 l-6,0 Z" fill="#f08a32" stroke="{INK}" stroke-width="1"/>'
            + f'<path d="M{x - 12},{y + 6} q6,3 12,1" fill="none" stroke="{RED}" stroke-width="3"/>')


def namestiSvg():
    rng = random.Random(2024)
    body = (ground(rng) + paths() + plaza(rng) + fence() + car()
            + firTree(30, 272, 19) + firTree(300, 28, 18) + firTree(252, 48, 12) + firTree(384, 36, 20)
            + house()
            + firTree(58, 66, 46, lights=True, rng=rng)
            + lampPost(84, 150) + lampPost(318, 262) + lampPost(330, 118)
            + snowman(45, 175))
    return svgDocument(WIDTH, HEIGHT, body)
