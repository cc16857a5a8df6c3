"""The drawn things: Santa, the inhabitants, the village, the wreath, the small icons.

Each function returns SVG in its own local coordinates; `at` places and scales it. `sw` is the
outline width in local units, chosen by the caller so that it lands on 1 or 2 screen pixels.
Light comes from the upper left.
"""
import math

from .common import (BEARD, BEARD_SHADE, BLUE, GOLD, GOLD_DARK, ICE, INK, NIGHT, ORANGE,
                     ORANGE_DARK, PINE, PINE_DARK, RED, RED_DARK, SKIN, SKIN_SHADE, SNOW,
                     SNOW_SHADE, STONE, STONE_DARK, WOOD, WOOD_DARK, flat, line, shaded, text)


def at(x, y, s, body, rot=0):
    r = f" rotate({rot})" if rot else ""
    return f'<g transform="translate({x},{y}) scale({s}){r}">{body}</g>'


def p(d):
    return f'<path d="{d}"/>'


def circ(cx, cy, r):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}"/>'


def ell(cx, cy, rx, ry):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/>'


def rect(x, y, w, h, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}"/>'


# ---------------------------------------------------------------- Santa

def santa_head(sw=3.0, detail=True):
    """Santa's head in a 100 x 100 box: red cap with a gold bobble, grey beard."""
    b = ""
    # beard behind the face
    beard = p("M20 52 C16 70 26 92 50 97 C74 92 84 70 80 52 C70 60 30 60 20 52 Z")
    b += shaded(beard, BEARD, BEARD_SHADE, 4, sw=sw)
    face = ell(50, 55, 25, 21)
    b += shaded(face, SKIN, SKIN_SHADE, 3, sw=sw)
    # rosy cheeks
    b += f'<g fill="#eb9a8c" opacity="0.85">{ell(34, 62, 6, 4.5)}{ell(66, 62, 6, 4.5)}</g>'
    # eyes with a glint
    b += f'<g fill="{INK}">{ell(40, 53, 3.6, 4.6)}{ell(60, 53, 3.6, 4.6)}</g>'
    if detail:
        b += f'<g fill="#ffffff">{circ(41.2, 51.4, 1.3)}{circ(61.2, 51.4, 1.3)}</g>'
    # eyebrows
    b += line("M34 45 Q40 41 45 45", BEARD_SHADE, sw * 1.2) + line("M55 45 Q60 41 66 45", BEARD_SHADE, sw * 1.2)
    # moustache
    must = p("M50 64 C44 58 30 60 27 70 C35 74 45 72 50 67 C55 72 65 74 73 70 C70 60 56 58 50 64 Z")
    b += shaded(must, "#ffffff", BEARD, 3, sw=sw)
    # nose
    b += shaded(ell(50, 61, 6, 5), "#ee9e8a", "#cf7a68", 2, sw=sw * 0.8)
    # mouth hint
    b += line("M46 75 Q50 78 54 75", INK, sw * 0.8)
    # cap: a red sock bending to the right, ending in the bobble
    cap = p("M20 40 C20 18 36 6 54 6 C70 6 82 14 90 30 C91 34 86 35 84 31 C78 22 72 20 70 24 L80 40 Z")
    b += shaded(cap, RED, RED_DARK, 4, sw=sw)
    trim = rect(15, 33, 70, 15, 7.5)
    b += shaded(trim, "#ffffff", SNOW_SHADE, 3, sw=sw)
    b += shaded(circ(88, 34, 9), GOLD, GOLD_DARK, 3, sw=sw)
    return b


def santa_standing(sw=3.0):
    """Santa standing, seen from the front and a little above, in a 200 x 300 box."""
    b = ""
    # shadow on the snow, falling to the lower right
    b += f'<g fill="{SNOW_SHADE}" opacity="0.9">{ell(118, 290, 78, 12)}</g>'
    # boots
    for x0, mirror in ((62, False), (104, True)):
        boot = p(f"M{x0} 262 L{x0 + 30} 262 L{x0 + 32} 282 C{x0 + 44 if mirror else x0 + 32} 284 "
                 f"{x0 + 44 if mirror else x0 + 32} 294 {x0 + 34 if mirror else x0 + 28} 294 "
                 f"L{x0 + (2 if mirror else -14)} 294 C{x0 - (2 if mirror else 16)} 294 "
                 f"{x0 - (0 if mirror else 16)} 284 {x0} 282 Z")
        b += shaded(boot, "#2e2a33", "#141218", 3, sw=sw)
    # legs
    legs = p("M60 236 L142 236 L138 266 L104 266 L100 250 L96 266 L62 266 Z")
    b += shaded(legs, RED, RED_DARK, 4, sw=sw)
    # sack behind the right shoulder (viewer's left)
    sack = p("M18 118 C2 150 4 196 30 206 C52 214 66 196 64 170 C62 140 50 118 36 108 Z")
    b += shaded(sack, "#a9743f", "#7a4a26", 6, sw=sw)
    b += line("M26 118 Q34 128 44 116", WOOD_DARK, sw)
    # coat
    coat = p("M58 112 C50 150 38 200 34 240 C60 252 140 252 166 240 C162 200 150 150 142 112 "
             "C120 100 80 100 58 112 Z")
    b += shaded(coat, RED, RED_DARK, 7, sw=sw)
    # white trim down the middle and along the hem
    b += shaded(p("M92 108 L108 108 L112 244 L88 244 Z"), "#ffffff", SNOW_SHADE, 4, sw=sw)
    b += shaded(p("M30 232 C60 246 140 246 170 232 L172 252 C140 266 60 266 28 252 Z"),
                "#ffffff", SNOW_SHADE, 5, sw=sw)
    # belt with a gold buckle
    b += shaded(p("M44 178 C80 188 120 188 156 178 L158 196 C120 206 80 206 42 196 Z"),
                "#2e2a33", "#141218", 3, sw=sw)
    b += shaded(rect(86, 176, 28, 26, 4), GOLD, GOLD_DARK, 3, sw=sw)
    b += flat(rect(94, 183, 12, 12, 2), "#2e2a33", sw=sw * 0.6)
    # left arm (viewer's left) holding the sack's neck
    b += shaded(p("M60 114 C40 124 30 140 34 152 L52 158 C54 146 62 136 70 130 Z"), RED, RED_DARK, 4, sw=sw)
    b += shaded(ell(36, 152, 13, 9), "#ffffff", SNOW_SHADE, 3, sw=sw)
    b += shaded(circ(30, 164, 11), PINE, PINE_DARK, 3, sw=sw)
    # right arm raised, waving
    b += shaded(p("M140 114 C158 110 170 92 172 70 L190 74 C190 100 176 128 150 140 Z"), RED, RED_DARK, 4, sw=sw)
    b += shaded(p("M168 70 C170 64 190 64 194 72 L192 80 C186 76 174 76 168 78 Z"),
                "#ffffff", SNOW_SHADE, 3, sw=sw)
    mitten = p("M170 66 C164 50 172 36 184 38 C196 40 198 56 192 68 Z")
    b += shaded(mitten, PINE, PINE_DARK, 3, sw=sw)
    b += shaded(p("M172 54 C164 50 162 42 166 40 C170 40 174 46 176 50 Z"), PINE, PINE_DARK, 2, sw=sw)
    # fur collar
    b += shaded(p("M56 110 C74 124 126 124 144 110 C140 98 60 98 56 110 Z"), "#ffffff", SNOW_SHADE, 4, sw=sw)
    # head
    b += at(38, 8, 1.24, santa_head(sw / 1.24))
    return b


# ---------------------------------------------------------------- inhabitants

def portrait_frame(inner, sw=1.0, box=(1, 1, 44, 44)):
    """A red rounded frame on white with blue snow dots around `inner`.

    `inner` is drawn for the 46 x 46 picture, its window 5..41; it is scaled to fit the frame's box
    (x, y, width, height), so a portrait can be smaller than its picture and keep clear of neighbours.
    """
    x, y, w, h = box
    b = flat(rect(x, y, w, h, 9 * w / 44), RED, INK, sw)
    wx, wy, ww, wh = x + 3.5, y + 3.5, w - 7, h - 7
    b += flat(rect(wx, wy, ww, wh, 6 * w / 44), "#ffffff", RED_DARK, sw * 0.8)
    dots = [(9, 10), (37, 9), (14, 20), (34, 22), (8, 31), (39, 35), (22, 8), (28, 15)]
    b += f'<g fill="{ICE}">' + "".join(circ(x - 1 + (dx - 1) * w / 44, y - 1 + (dy - 1) * h / 44, 1.3)
                                       for dx, dy in dots) + "</g>"
    s = (ww - 1) / 36
    tx, ty = wx + 0.5 - 5 * s, wy + 0.5 + (wh - 1 - 36 * s) / 2 - 5 * s
    cid = uid_clip()
    b += (f'<clipPath id="{cid}">{rect(wx + 0.5, wy + 0.5, ww - 1, wh - 1, 5.5 * w / 44)}</clipPath>'
          f'<g clip-path="url(#{cid})">{at(round(tx, 3), round(ty, 3), round(s, 4), inner)}</g>')
    b += f'<g fill="none" stroke="{RED_DARK}" stroke-width="{sw * 0.8}">{rect(wx, wy, ww, wh, 6 * w / 44)}</g>'
    return b


_clips = [0]


def uid_clip():
    _clips[0] += 1
    return f"portraitclip{_clips[0]}"


def young_man(sw=1.0):
    """A young man in a blue cap, waving: fills the 46 x 46 frame's window."""
    b = ""
    # jacket / shoulders
    b += shaded(p("M8 46 C8 36 14 31 23 31 C32 31 38 36 38 46 Z"), "#3b7dd8", "#2a5ea8", 1.5, sw=sw)
    b += line("M23 32 L23 46", "#2a5ea8", sw)
    # waving arm
    b += shaded(p("M33 35 C37 30 38 24 37 18 L41 17 C43 24 41 33 36 38 Z"), "#3b7dd8", "#2a5ea8", 1, sw=sw)
    b += shaded(circ(39.5, 14.5, 3.6), SKIN, SKIN_SHADE, 1, sw=sw)
    # neck and head
    b += shaded(rect(20.5, 26, 5, 6), SKIN, SKIN_SHADE, 1, sw=sw)
    b += shaded(ell(23, 20, 8, 8.6), SKIN, SKIN_SHADE, 1.5, sw=sw)
    b += f'<g fill="{INK}">{circ(20, 20.5, 1.1)}{circ(26, 20.5, 1.1)}</g>'
    b += line("M20.5 24.5 Q23 26.5 25.5 24.5", INK, sw * 0.8)
    # hair under the cap
    b += flat(p("M15.5 17 C16 14 19 13 20 15 L18 19 Z"), WOOD, INK, sw * 0.6)
    # blue cap with a bobble
    b += shaded(p("M14.5 16 C14 8 19 4 23 4 C28 4 32 8 31.5 16 Z"), "#2f6fc9", "#1f4d94", 1.5, sw=sw)
    b += shaded(rect(13.5, 14, 19, 4, 2), "#ffffff", SNOW_SHADE, 1, sw=sw * 0.8)
    b += shaded(circ(23, 4, 2.4), "#ffffff", SNOW_SHADE, 1, sw=sw * 0.8)
    return b


def old_woman(sw=1.0):
    """An old woman knitting in a rocking chair, her walking stick beside her."""
    b = ""
    # rocking chair: back, seat and the curved runner
    b += shaded(p("M9 10 C9 8 13 8 13 10 L13 34 L9 34 Z"), WOOD, WOOD_DARK, 1, sw=sw)
    b += line("M7 41 Q22 46 37 40", WOOD_DARK, sw * 2.2)
    b += line("M12 34 L12 42 M30 34 L30 43", WOOD_DARK, sw * 1.6)
    # walking stick, leaning on the right
    b += line("M39 19 Q42 19 41 22 L37 42", WOOD_DARK, sw * 1.6)
    # body: shawl and skirt
    b += shaded(p("M12 36 C12 26 16 21 22 21 C28 21 32 26 32 36 Z"), "#8d4fa8", "#673680", 1.5, sw=sw)
    b += shaded(p("M10 34 L34 34 L34 38 C26 40 18 40 10 38 Z"), "#5a6fb0", "#3f4f85", 1, sw=sw)
    # knitting: two needles and a red ball of wool
    b += line("M15 28 L28 33 M29 28 L16 33", "#c0c6d0", sw * 0.9)
    b += shaded(p("M18 29 L26 29 L25 33 L19 33 Z"), RED, RED_DARK, 0.8, sw=sw * 0.8)
    b += shaded(circ(33, 38, 3.2), RED, RED_DARK, 1, sw=sw * 0.8)
    # head: grey bun, glasses
    b += shaded(circ(22, 6.5, 3.4), "#d8dce4", "#a9b1c0", 1, sw=sw)
    b += shaded(ell(22, 14, 7, 7.4), SKIN, SKIN_SHADE, 1.5, sw=sw)
    b += shaded(p("M15 13 C15 7 29 7 29 13 C26 10 18 10 15 13 Z"), "#d8dce4", "#a9b1c0", 1, sw=sw * 0.8)
    b += f'<g fill="none" stroke="{INK}" stroke-width="{sw * 0.8}">{circ(19.4, 14.5, 2)}{circ(24.6, 14.5, 2)}</g>'
    b += line("M21.4 14.5 L22.6 14.5", INK, sw * 0.7)
    b += line("M20 18.4 Q22 19.6 24 18.4", INK, sw * 0.7)
    return b


# ---------------------------------------------------------------- village pieces

def fir(sw=2.0, snow=True):
    """A fir tree seen from the front-above, 40 wide x 56 tall, trunk foot at (20, 56)."""
    b = f'<g fill="{SNOW_SHADE}" opacity="0.8">{ell(26, 55, 16, 4)}</g>'
    b += shaded(rect(16, 44, 8, 11, 1.5), WOOD, WOOD_DARK, 1.5, sw=sw)
    tiers = [(0, 46, 40), (10, 34, 32), (20, 22, 24)]
    for i, (top, bottom, width) in enumerate(tiers):
        x0 = 20 - width / 2
        tier = p(f"M20 {top} L{x0 + width} {bottom} Q20 {bottom + 4} {x0} {bottom} Z")
        b += shaded(tier, PINE, PINE_DARK, 3, sw=sw)
        if snow:
            cap = p(f"M20 {top + 1} L{20 + width * 0.22} {top + 8} Q{20 + width * 0.1} {top + 6} "
                    f"20 {top + 8} Q{20 - width * 0.12} {top + 6} {20 - width * 0.22} {top + 8} Z")
            b += flat(cap, SNOW, INK, 0)
    return b


def christmas_tree(sw=2.0):
    """The decorated tree: 60 wide x 90 tall with lights and a star."""
    b = f'<g fill="{SNOW_SHADE}" opacity="0.8">{ell(38, 88, 24, 5)}</g>'
    b += shaded(rect(25, 74, 10, 13, 2), WOOD, WOOD_DARK, 2, sw=sw)
    tiers = [(10, 76, 60), (8, 56, 46), (6, 36, 32)]
    for top, bottom, width in tiers:
        x0 = 30 - width / 2
        b += shaded(p(f"M30 {top} L{x0 + width} {bottom} Q30 {bottom + 6} {x0} {bottom} Z"), PINE, PINE_DARK, 4, sw=sw)
    # garland and lights
    b += line("M14 64 Q30 72 48 60", GOLD, sw * 0.9)
    b += line("M18 44 Q30 50 42 42", GOLD, sw * 0.9)
    lights = [(16, 66, RED), (26, 69, GOLD), (37, 67, "#4aa8e8"), (46, 61, RED),
              (21, 47, "#4aa8e8"), (31, 49, RED), (40, 44, GOLD), (30, 30, RED), (24, 34, GOLD),
              (36, 34, "#4aa8e8")]
    for x, y, c in lights:
        b += flat(circ(x, y, 2.6), c, INK, sw * 0.5)
    # star
    pts = []
    for i in range(10):
        r = 9 if i % 2 == 0 else 4
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(f"{30 + r * math.cos(a):.2f} {6 + r * math.sin(a):.2f}")
    b += shaded(p("M" + " L".join(pts) + " Z"), GOLD, GOLD_DARK, 1.5, sw=sw)
    return b


def house(w=110, wall="#e9c29a", wall_shade="#c99a6c", roof=RED_DARK, sw=2.0, door_right=False):
    """A house seen from the front-above: snowy roof, lit windows. w x (w*0.95)."""
    h = w * 0.95
    roof_h = h * 0.5
    wall_top = roof_h - 4
    b = f'<g fill="{SNOW_SHADE}" opacity="0.85">{rect(8, h - 8, w, 12, 6)}</g>'
    # chimney
    b += shaded(rect(w * 0.68, 2, w * 0.12, roof_h * 0.55, 1), "#b0533a", "#84392a", 2, sw=sw)
    b += flat(rect(w * 0.66, 0, w * 0.16, 5, 2.5), SNOW, INK, sw * 0.7)
    # wall
    b += shaded(rect(6, wall_top, w - 12, h - wall_top - 2), wall, wall_shade, 4, sw=sw)
    # windows, lit
    ww = w * 0.17
    for wx in ((w * 0.16, w * 0.62) if not door_right else (w * 0.2, w * 0.44)):
        b += shaded(rect(wx, wall_top + 12, ww, ww * 0.95, 2), GOLD, GOLD_DARK, 2, sw=sw)
        b += line(f"M{wx + ww / 2} {wall_top + 12} L{wx + ww / 2} {wall_top + 12 + ww * 0.95} "
                  f"M{wx} {wall_top + 12 + ww * 0.47} L{wx + ww} {wall_top + 12 + ww * 0.47}", WOOD_DARK, sw * 0.7)
    # door with a small wreath
    dx = w * 0.42 if not door_right else w * 0.7
    dw = w * 0.17
    b += shaded(p(f"M{dx} {h - 2} L{dx} {wall_top + 16} Q{dx + dw / 2} {wall_top + 9} {dx + dw} {wall_top + 16} "
                  f"L{dx + dw} {h - 2} Z"), WOOD, WOOD_DARK, 2, sw=sw)
    b += f'<g fill="none" stroke="{PINE}" stroke-width="{sw * 1.4}">{circ(dx + dw / 2, wall_top + 22, dw * 0.22)}</g>'
    # roof with a thick snow cover
    roof_d = f"M0 {roof_h} L{w * 0.16} 6 L{w * 0.84} 6 L{w} {roof_h} Z"
    b += shaded(p(roof_d), roof, "#6b1010", 3, sw=sw)
    snow = (f"M2 {roof_h - 2} L{w * 0.17} 4 L{w * 0.83} 4 L{w - 2} {roof_h - 2} "
            f"Q{w * 0.9} {roof_h + 5} {w * 0.8} {roof_h - 1} Q{w * 0.7} {roof_h + 6} {w * 0.6} {roof_h - 1} "
            f"Q{w * 0.5} {roof_h + 7} {w * 0.4} {roof_h - 1} Q{w * 0.28} {roof_h + 5} {w * 0.18} {roof_h - 1} "
            f"Q{w * 0.08} {roof_h + 5} 2 {roof_h - 2} Z")
    b += shaded(p(snow), SNOW, SNOW_SHADE, 3, sw=sw)
    # icicles
    for i in range(7):
        x = w * (0.12 + i * 0.125)
        b += flat(p(f"M{x - 1.6} {roof_h + 1} L{x + 1.6} {roof_h + 1} L{x} {roof_h + 6 + (i % 3) * 2} Z"), "#dff0ff", INK, 0)
    return b


def car(sw=2.0):
    """The parked green car seen from above, nose up: 44 wide x 80 long."""
    b = f'<g fill="{SNOW_SHADE}" opacity="0.8">{rect(6, 6, 44, 80, 14)}</g>'
    # wheels
    for x, y in ((0, 14), (38, 14), (0, 56), (38, 56)):
        b += flat(rect(x, y, 6, 14, 2), "#2e2a33", INK, sw * 0.6)
    body = rect(3, 2, 38, 76, 13)
    b += shaded(body, "#2f8a4f", PINE, 3, sw=sw)
    # windscreen, roof with snow, rear window
    b += flat(p("M8 22 Q22 16 36 22 L34 30 Q22 27 10 30 Z"), "#9fd3f0", INK, sw * 0.7)
    b += shaded(rect(9, 30, 26, 26, 5), SNOW, SNOW_SHADE, 2, sw=sw * 0.7)
    b += flat(p("M10 56 Q22 59 34 56 L36 63 Q22 66 8 63 Z"), "#9fd3f0", INK, sw * 0.7)
    # headlights
    b += flat(ell(10, 6, 3.5, 2), GOLD, INK, sw * 0.5) + flat(ell(34, 6, 3.5, 2), GOLD, INK, sw * 0.5)
    return b


def fence(length, sw=2.0):
    """A snowy wooden fence along x, 22 tall."""
    b = ""
    b += shaded(rect(0, 7, length, 4, 1), WOOD, WOOD_DARK, 1.2, sw=sw * 0.7)
    b += shaded(rect(0, 15, length, 4, 1), WOOD, WOOD_DARK, 1.2, sw=sw * 0.7)
    n = int(length // 16) + 1
    for i in range(n):
        x = min(i * 16, length - 6)
        b += shaded(p(f"M{x} 22 L{x} 4 L{x + 3} 1 L{x + 6} 4 L{x + 6} 22 Z"), "#98633a", WOOD_DARK, 1.2, sw=sw * 0.7)
        b += flat(ell(x + 3, 2.4, 3.6, 1.8), SNOW, INK, 0)
    return b


def well(sw=2.0):
    """A stone well with a little snowy roof, 50 x 54."""
    b = f'<g fill="{SNOW_SHADE}" opacity="0.8">{ell(30, 48, 24, 7)}</g>'
    b += line("M10 42 L10 14 M40 42 L40 14", WOOD_DARK, sw * 2.2)
    b += shaded(p("M3 30 L47 30 L47 44 Q25 52 3 44 Z"), STONE, STONE_DARK, 3, sw=sw)
    b += line("M3 37 Q25 44 47 37 M14 30 L14 46 M26 31 L26 48 M38 30 L38 46", STONE_DARK, sw * 0.6)
    b += flat(ell(25, 30, 22, 6), STONE, INK, sw)
    b += flat(ell(25, 30, 17, 3.8), "#2d3b55", INK, sw * 0.6)
    b += flat(ell(25, 28, 20, 3), SNOW, INK, 0)
    b += shaded(p("M0 16 L25 2 L50 16 L46 18 L25 7 L4 18 Z"), RED_DARK, "#6b1010", 2, sw=sw)
    b += flat(p("M2 15 L25 2.5 L48 15 L42 14 L25 6 L8 14 Z"), SNOW, INK, 0)
    return b


def snowman(sw=2.0):
    """A small snowman, 30 x 44."""
    b = f'<g fill="{SNOW_SHADE}" opacity="0.8">{ell(19, 42, 14, 3.5)}</g>'
    b += shaded(circ(15, 31, 11), SNOW, SNOW_SHADE, 3, sw=sw)
    b += shaded(circ(15, 15, 8), SNOW, SNOW_SHADE, 2.5, sw=sw)
    b += flat(p("M15 15 L23 17 L15 18 Z"), ORANGE, INK, sw * 0.4)
    b += f'<g fill="{INK}">{circ(12.5, 12.5, 1.2)}{circ(17, 12.5, 1.2)}{circ(15, 27, 1.2)}{circ(15, 32, 1.2)}</g>'
    b += shaded(rect(8, 3, 14, 6, 1), "#2e2a33", "#141218", 1, sw=sw * 0.6)
    b += line("M5 21 Q12 24 25 21", RED, sw * 1.4)
    return b


def wreath(sw=2.0):
    """A pine wreath with a red bow and gold bells, 70 x 70, centre (35, 35)."""
    b = f'<g fill="{SNOW_SHADE}" opacity="0.7">{circ(38, 38, 33)}</g>'
    ring = f'<path fill-rule="evenodd" d="M35 3 A32 32 0 1 1 34.99 3 Z M35 17 A18 18 0 1 0 35.01 17 Z"/>'
    b += shaded(ring, PINE, PINE_DARK, 4, sw=sw)
    # needle tufts
    for i in range(16):
        a = i * math.tau / 16
        r = 25
        x, y = 35 + r * math.cos(a), 35 + r * math.sin(a)
        b += line(f"M{x:.2f} {y:.2f} l{5 * math.cos(a + 1.2):.2f} {5 * math.sin(a + 1.2):.2f}", "#2f8a4f", sw * 0.9)
    for i, (a, c) in enumerate(((0.4, RED), (1.3, RED), (2.4, GOLD), (3.4, RED), (4.2, GOLD), (5.2, RED))):
        x, y = 35 + 25 * math.cos(a - 1.57), 35 + 25 * math.sin(a - 1.57)
        b += flat(circ(round(x, 2), round(y, 2), 3.2), c, INK, sw * 0.6)
    # bow at the bottom
    b += shaded(p("M35 58 C26 48 14 52 16 60 C18 68 28 66 35 60 Z"), RED, RED_DARK, 2, sw=sw)
    b += shaded(p("M35 58 C44 48 56 52 54 60 C52 68 42 66 35 60 Z"), RED, RED_DARK, 2, sw=sw)
    b += shaded(p("M33 60 L26 74 L31 72 L34 76 L36 62 Z"), RED, RED_DARK, 1.5, sw=sw)
    b += shaded(p("M37 60 L44 74 L39 72 L36 76 L34 62 Z"), RED, RED_DARK, 1.5, sw=sw)
    b += shaded(circ(35, 59, 4), RED, RED_DARK, 1.2, sw=sw)
    return b


def snowflake(r, colour=ICE, sw=1.6):
    """A six-armed snowflake of radius r around (0, 0)."""
    d = ""
    for i in range(6):
        a = i * math.pi / 3
        c, s = math.cos(a), math.sin(a)
        d += f"M0 0 L{r * c:.2f} {r * s:.2f} "
        for t in (0.55,):
            bx, by = r * t * c, r * t * s
            for da in (0.7, -0.7):
                d += f"M{bx:.2f} {by:.2f} l{r * 0.3 * math.cos(a + da):.2f} {r * 0.3 * math.sin(a + da):.2f} "
    return line(d, colour, sw)


def gift_box(sw=2.0, box=RED, box_shade=RED_DARK, ribbon=GOLD):
    """A small gift box with a bow, 40 x 40."""
    b = shaded(rect(4, 16, 32, 22, 2), box, box_shade, 3, sw=sw)
    b += shaded(rect(2, 11, 36, 8, 2), box, box_shade, 2, sw=sw)
    b += flat(rect(17, 11, 6, 27), ribbon, INK, sw * 0.7)
    b += shaded(p("M20 11 C14 0 4 4 8 9 C10 12 16 12 20 11 Z"), ribbon, GOLD_DARK, 1.5, sw=sw)
    b += shaded(p("M20 11 C26 0 36 4 32 9 C30 12 24 12 20 11 Z"), ribbon, GOLD_DARK, 1.5, sw=sw)
    return b


def holly(sw=1.5):
    """A holly sprig: two leaves and three berries, 40 x 26."""
    leaf1 = p("M20 14 C16 8 10 10 6 4 C5 8 1 9 2 12 C4 14 1 17 4 18 C8 19 14 20 20 14 Z")
    leaf2 = p("M20 14 C24 8 30 10 34 4 C35 8 39 9 38 12 C36 14 39 17 36 18 C32 19 26 20 20 14 Z")
    b = shaded(leaf1, "#2f8a4f", PINE_DARK, 1.6, sw=sw) + shaded(leaf2, "#2f8a4f", PINE_DARK, 1.6, sw=sw)
    for x, y in ((17, 16), (23, 16), (20, 20)):
        b += shaded(circ(x, y, 3.2), RED, RED_DARK, 1, sw=sw * 0.8)
    return b


# ---------------------------------------------------------------- head-up icons

def dollar(sw=1.5):
    """A red dollar sign in 34 x 34."""
    s = ('<text x="17" y="29" font-family="Comfortaa" font-weight="bold" font-size="32" '
         'text-anchor="middle">$</text>')
    out = f'<g fill="{INK}" stroke="{INK}" stroke-width="{sw * 2.4}" stroke-linejoin="round">{s}</g>'
    out += f'<g fill="{RED_DARK}" transform="translate(0.8,0.8)">{s}</g>'
    out += f'<g fill="{RED}">{s}</g>'
    return out


def clock(sw=1.5):
    """A clock face in a dark ring, 37 x 37."""
    b = flat(circ(18.5, 18.5, 16.6), NIGHT, INK, sw)
    b += shaded(circ(18.5, 18.5, 12.6), "#ffffff", "#dbe6f5", 1.5, sw=sw * 0.7)
    for i in range(12):
        a = i * math.pi / 6
        r0 = 9.6 if i % 3 == 0 else 10.6
        b += line(f"M{18.5 + r0 * math.cos(a):.2f} {18.5 + r0 * math.sin(a):.2f} "
                  f"L{18.5 + 11.6 * math.cos(a):.2f} {18.5 + 11.6 * math.sin(a):.2f}", INK, sw * (0.9 if i % 3 == 0 else 0.6))
    b += line("M18.5 18.5 L18.5 10", INK, sw * 1.1) + line("M18.5 18.5 L24 21", RED, sw * 1.0)
    b += flat(circ(18.5, 18.5, 1.6), RED, INK, 0)
    # little bells on top
    b += flat(circ(8, 4.5, 3.2), GOLD, INK, sw * 0.7) + flat(circ(29, 4.5, 3.2), GOLD, INK, sw * 0.7)
    return b


def megaphone(waves, sw=1.2):
    """The orange megaphone, mouth to the right; with sound waves when `waves`."""
    b = ""
    b += shaded(p("M3 12 L10 12 L10 21 L3 21 Z"), ORANGE, ORANGE_DARK, 1.2, sw=sw)
    b += shaded(p("M10 12 L23 4 L23 29 L10 21 Z"), ORANGE, ORANGE_DARK, 2, sw=sw)
    b += shaded(ell(23.5, 16.5, 3, 12.5), "#ffd08a", ORANGE, 1, sw=sw)
    b += shaded(p("M7 21 L11 21 L13 28 L9 28 Z"), "#5a6270", "#3c424c", 1, sw=sw * 0.8)
    if waves:
        b += line("M29 11 Q32 16.5 29 22", INK, sw * 1.5)
        b += line("M33.5 7 Q38.5 16.5 33.5 26", INK, sw * 1.5)
    return b


# ---------------------------------------------------------------- logos

def workshop_logo(sw=1.6):
    """The developer's mark: a snowflake on a little anvil, 56 x 48."""
    b = shaded(p("M8 34 L48 34 C46 40 40 40 38 44 L18 44 C16 40 10 40 8 34 Z"), "#5a6f8e", NIGHT, 2, sw=sw)
    b += shaded(rect(14, 44, 28, 4, 1), "#5a6f8e", NIGHT, 1, sw=sw)
    b += at(28, 16, 1, snowflake(14, "#4aa8e8", 3.4))
    b += at(28, 16, 1, snowflake(14, "#ffffff", 1.2))
    return b


def post_logo(sw=1.6):
    """The media partner's mark: a red envelope with a gold seal, 50 x 36."""
    b = shaded(rect(2, 4, 46, 30, 3), RED, RED_DARK, 2.5, sw=sw)
    b += line("M3 6 L25 22 L47 6", "#ffffff", sw * 1.1)
    b += shaded(circ(25, 21, 6), GOLD, GOLD_DARK, 1.5, sw=sw)
    b += at(25, 21, 1, snowflake(3.6, RED_DARK, 1))
    return b
