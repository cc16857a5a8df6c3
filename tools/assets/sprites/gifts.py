"""The twelve falling gifts, 41x37 each: one bold silhouette per object, lit from the upper left.

Every drawing keeps a 1 px see-through margin inside its box, so the outline is never cut off.
"""
from common import (BLACK, BLACK_SHADE, DARK_RED, FONT_FAMILY, GOLD, GOLD_SHADE, GREY, GREY_SHADE, INK,
                    NIGHT_BLUE, PINK, PINK_SHADE, RED, SNOW, SNOW_SHADOW, WOOD, WOOD_LIGHT, Blob, circle,
                    ellipse, polygon, svgDocument)

WIDTH, HEIGHT = 41, 37
GLASS = "#a9d4f2"
GLASS_SHADE = "#6f9fcf"
BLUE = "#3d6fb8"
BLUE_SHADE = "#27497e"
BROWN = "#8a5530"
BROWN_SHADE = "#5e3619"
PURPLE = "#8d4fa8"
PURPLE_SHADE = "#673680"
SCREEN = "#bfe6ff"
SCREEN_SHADE = "#7fb4dc"
PALE_PINK = "#fcd3e4"
LETTER_RED = "#b81f22"   # the T-shirt's lettering: dark enough to stand off the white in grey too


def part(shapes, fill, shade=None, shift=1.4, ink=1.0, transform=None):
    svg = Blob(0, shapes if isinstance(shapes, list) else [shapes], fill, shade, inkWidth=ink,
               shadeShift=shift).svg()
    return f'<g transform="{transform}">{svg}</g>' if transform else svg


def rect(x, y, w, h, r=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}"/>'


def path(d):
    return f'<path d="{d}"/>'


def line(x1, y1, x2, y2, colour, width=1.0, cap="round"):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="{cap}"/>')


def text(x, y, size, content, fill, anchor="middle", spacing=0.0):
    return (f'<text x="{x}" y="{y}" font-family="{FONT_FAMILY}" font-weight="bold" font-size="{size}" '
            f'text-anchor="{anchor}" letter-spacing="{spacing}" fill="{fill}">{content}</text>')


def mobil():
    # A night-blue handset: the dark body stands out from the grey cobbles as from the snow, and the
    # lit screen and white keys give it a face.
    body = part(rect(12.5, 8, 16, 27, 4), BLUE, BLUE_SHADE, shift=1.8)
    antenna = part([rect(23.5, 3.5, 3, 6, 1.2), circle(25, 4.2, 2.0)], RED, DARK_RED, shift=0.8)
    screen = part(rect(15, 11, 11, 9, 1.5), SCREEN, SCREEN_SHADE, shift=1.2, ink=0.9)
    glint = line(17, 13, 20, 13, SNOW, 1.0)
    keys = "".join(f'<rect x="{15.6 + 3.6 * c:.1f}" y="{22.3 + 3 * r}" width="2.4" height="1.8" rx="0.4" '
                   f'fill="{SNOW}"/>' for r in range(3) for c in range(3))
    return f'<g transform="rotate(-12 20.5 19)">{antenna}{body}{screen}{glint}{keys}</g>'


def tele():
    rods = line(20.5, 11, 13, 3.5, INK, 1.4) + line(20.5, 11, 29, 3, INK, 1.4)
    tips = part([circle(13, 3.5, 1.5), circle(29, 3, 1.5)], GOLD, GOLD_SHADE, shift=0.6, ink=0.8)
    base = part(ellipse(20.5, 11.5, 4.5, 2.2), BLACK, BLACK_SHADE, shift=0.8)
    legs = part([rect(9, 31, 3, 4, 1), rect(29, 31, 3, 4, 1)], BLACK, BLACK_SHADE, shift=0.6)
    box = part(rect(3, 11.5, 35, 21.5, 4), WOOD_LIGHT, WOOD, shift=1.8)
    screen = part(rect(6.5, 15, 22, 15, 3.5), GLASS, GLASS_SHADE, shift=2.2, ink=1.0)
    glint = line(9.5, 18, 13.5, 18, SNOW, 1.2) + line(9.5, 20.5, 11, 20.5, SNOW, 1.2)
    knobs = part([circle(33.5, 18, 1.8), circle(33.5, 24, 1.8)], GOLD, GOLD_SHADE, shift=0.6, ink=0.8)
    grille = "".join(line(31.8, 28 + i * 1.6, 35.2, 28 + i * 1.6, WOOD, 0.8) for i in range(2))
    return rods + tips + base + legs + box + screen + glint + knobs + grille


def plet(word="PLET"):
    needles = (line(10, 4, 24, 22, INK, 2.2) + line(10, 4, 24, 22, GREY, 1.0)
               + line(31, 3, 18, 22, INK, 2.2) + line(31, 3, 18, 22, GREY, 1.0))
    needleTips = part([circle(10, 4, 1.8), circle(31, 3, 1.8)], RED, DARK_RED, shift=0.6, ink=0.8)
    balls = (part(circle(13, 17, 6.2), RED, DARK_RED, shift=1.8)
             + part(circle(27.5, 17, 6.0), BLUE, BLUE_SHADE, shift=1.8)
             + part(circle(20.5, 14.5, 6.2), GOLD, GOLD_SHADE, shift=1.8))
    threads = (f'<path d="M16,12 q4,3 0,7 M24,11 q-3,3 1,7" fill="none" stroke="{GOLD_SHADE}" stroke-width="0.8"/>'
               f'<path d="M9,15 q3,2 1,5" fill="none" stroke="{DARK_RED}" stroke-width="0.8"/>'
               f'<path d="M30,13 q-3,3 -1,7" fill="none" stroke="{BLUE_SHADE}" stroke-width="0.8"/>')
    basket = part(path("M3,21 H38 L35,34.5 Q34.6,35.5 33.5,35.5 H7.5 Q6.4,35.5 6,34.5 Z"), WOOD_LIGHT, WOOD, shift=1.6)
    rim = part(rect(2, 19.5, 37, 4, 2), BROWN, BROWN_SHADE, shift=0.8)
    weave = "".join(line(8 + 5 * i, 24.5, 8.5 + 5 * i, 34.5, WOOD, 0.7) for i in range(6))
    label = text(20.5, 33, 9, word, SNOW, spacing=0.3)
    labelInk = (f'<text x="20.5" y="33" font-family="{FONT_FAMILY}" font-weight="bold" font-size="9" '
                f'text-anchor="middle" letter-spacing="0.3" fill="{INK}" stroke="{INK}" stroke-width="2" '
                f'stroke-linejoin="round">{word}</text>')
    return needles + needleTips + balls + threads + basket + rim + weave + labelInk + label


def condom():
    # A wrapped packet with a crimped edge and the ring showing through the foil.
    teeth = []
    x0, y0, size = 7.5, 5, 26
    steps = 9
    pts = []
    for side in range(4):
        for i in range(steps):
            t = i / steps
            inset = 0 if i % 2 == 0 else 1.3
            if side == 0:
                pts.append((x0 + size * t, y0 - 0 + inset))
            elif side == 1:
                pts.append((x0 + size - inset, y0 + size * t))
            elif side == 2:
                pts.append((x0 + size * (1 - t), y0 + size - inset))
            else:
                pts.append((x0 + inset, y0 + size * (1 - t)))
    packet = part(polygon(pts), PINK, PINK_SHADE, shift=2.0)
    ring = (f'<circle cx="20.5" cy="18" r="7.5" fill="none" stroke="{PINK_SHADE}" stroke-width="2.4"/>'
            f'<circle cx="20" cy="17.5" r="7.5" fill="none" stroke="#fbc3d8" stroke-width="1.2"/>')
    tear = f'<path d="M10,9 l3,-2.5" stroke="{SNOW}" stroke-width="1.2" stroke-linecap="round"/>'
    heart = f'<path d="M29,30.5 c-1.6,-1.4 -3,-2.4 -3,-3.6 a1.5,1.5 0 0 1 3,-0.3 a1.5,1.5 0 0 1 3,0.3 c0,1.2 -1.4,2.2 -3,3.6 z" fill="{RED}"/>'
    return f'<g transform="rotate(-10 20.5 18)">{packet}{ring}{tear}</g>'


def gel():
    lid = part(rect(9, 4, 23, 7, 2.5), BLUE, BLUE_SHADE, shift=1.2)
    ridges = "".join(line(12 + 3 * i, 5.5, 12 + 3 * i, 9.5, BLUE_SHADE, 0.8) for i in range(6))
    jar = part(path("M8,12 H33 Q36,12 36,16 V30 Q36,35 31,35 H10 Q5,35 5,30 V16 Q5,12 8,12 Z"),
               "#dcecfb", "#9fb9dc", shift=2.0)
    jelly = f'<path d="M7,19 Q20.5,16 34,19 V29 Q34,33 30,33 H11 Q7,33 7,29 Z" fill="#f7b6cf" opacity="0.85"/>'
    label = part(rect(10, 18, 21, 12, 2), SNOW, SNOW_SHADOW, shift=1.0, ink=0.9)
    drop = part(path("M20.5,19.5 Q24.5,24.5 23.3,26.3 A3.2,3.2 0 0 1 17.7,26.3 Q16.5,24.5 20.5,19.5 Z"),
                "#4fa3e6", BLUE, shift=0.8, ink=0.8)
    glint = line(8, 15, 8, 22, SNOW, 1.2)
    return lid + ridges + jar + jelly + label + drop + glint


def vibr():
    # A curved massager with a rounded head, a purple base with buttons, and buzz lines around it:
    # the shaking is what tells it from a lipstick. Pale and ringed, where the skateboard is dark
    # and striped lengthwise, so the two diagonal shapes stay apart in grey and for every eye.
    body = part(path("M8.5,31.5 Q5,28 8,24.5 L20,13.5 Q22,11.5 22.5,9 Q24,4.5 28.5,4 Q33.5,4 34.5,9 "
                     "Q35.5,13.5 31.5,15.5 Q28.5,17 26.5,19.5 L15.5,32 Q12,35 8.5,31.5 Z"),
                PALE_PINK, PINK, shift=2.0)
    rings = "".join(f'<path d="{d}" fill="none" stroke="{PURPLE}" stroke-width="1.6" stroke-linecap="round"/>'
                    for d in ("M13.2,20.6 L18.6,26.2", "M16.6,17.4 L22,23"))
    ridge = f'<path d="M20.5,14.5 Q25,18.5 28,16.5" fill="none" stroke="{PINK_SHADE}" stroke-width="1.2"/>'
    base = part(path("M8.5,31.5 Q5,28 8,24.5 L10.5,22.2 L17.8,29.5 L15.5,32 Q12,35 8.5,31.5 Z"),
                PURPLE, PURPLE_SHADE, shift=1.2)
    buttons = "".join(f'<circle cx="{x}" cy="{y}" r="1.1" fill="{SNOW}"/>' for x, y in ((10.5, 28.5), (13, 31)))
    glint = f'<path d="M25,8.5 Q27,5.6 30,5.8" fill="none" stroke="#fde0ec" stroke-width="1.4" stroke-linecap="round"/>'
    buzz = "".join(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="1.5" stroke-linecap="round"/>'
                   for d in ("M36.5,3.5 Q39.5,8 37.5,12.5", "M37,16 Q38.5,19.5 36,22",
                             "M23.5,2 Q19,2 16,5.5", "M13.5,10.5 Q11,12 10,15"))
    return buzz + body + rings + ridge + base + buttons + glint


def prkno():
    wheels = part([circle(11, 29, 3.4), circle(18.5, 33, 3.4), circle(27, 12, 3.4), circle(34, 16, 3.4)],
                  GOLD, GOLD_SHADE, shift=1.0)
    trucks = line(11, 29, 18.5, 33, GREY_SHADE, 2.2) + line(27, 12, 34, 16, GREY_SHADE, 2.2)
    # Dark grip tape over the red board, whose edge shows below it, and a white stripe lengthwise.
    board = "M4,25 Q2,28 5,29.5 L11,32.5 Q14,34 16,32 L38,12 Q40,9 37,7.5 L31,4.5 Q28,3 26,5 Z"
    deck = (part(path(board), RED, DARK_RED, shift=0.8, transform="translate(0.8,1.4)")
            + part(path(board), BLACK, BLACK_SHADE, shift=1.2))
    stripe = f'<path d="M10,28 L31.5,8.5" stroke="{SNOW}" stroke-width="2.2" stroke-linecap="round"/>'
    bolts = "".join(f'<circle cx="{x}" cy="{y}" r="0.7" fill="{GREY}"/>' for x, y in ((13, 26), (15, 27.5), (29, 12), (31, 13.5)))
    return f'<g transform="translate(0,-1)">{trucks}{wheels}{deck}{stripe}{bolts}</g>'


def bryle():
    temples = (line(3, 16, 1.8, 10, INK, 2.4) + line(38, 16, 39.2, 10, INK, 2.4))
    frames = part([circle(11, 20, 9), circle(30, 20, 9)], NIGHT_BLUE, None, shift=0)
    lenses = part([circle(11, 20, 6.6), circle(30, 20, 6.6)], GLASS, GLASS_SHADE, shift=1.6, ink=0.9)
    bridge = f'<path d="M18.5,17.5 Q20.5,14.5 22.5,17.5" fill="none" stroke="{INK}" stroke-width="3"/>' \
             f'<path d="M18.5,17.5 Q20.5,14.5 22.5,17.5" fill="none" stroke="{NIGHT_BLUE}" stroke-width="1.4"/>'
    glints = (f'<path d="M7,17.5 Q8.5,15 11,14.8" fill="none" stroke="{SNOW}" stroke-width="1.3" stroke-linecap="round"/>'
              f'<path d="M26,17.5 Q27.5,15 30,14.8" fill="none" stroke="{SNOW}" stroke-width="1.3" stroke-linecap="round"/>')
    return temples + frames + lenses + bridge + glints


def triko():
    shirt = part(path("M14,3 Q20.5,7.5 27,3 L37,8 Q39,9 38.5,11 L36,17 Q35.5,18.5 34,18 L31,16.8 V33 Q31,35 29,35 "
                      "H12 Q10,35 10,33 V16.8 L7,18 Q5.5,18.5 5,17 L2.5,11 Q2,9 4,8 Z"), SNOW, SNOW_SHADOW, shift=1.8)
    collar = f'<path d="M14.3,3.6 Q20.5,9.5 26.7,3.6" fill="none" stroke="{RED}" stroke-width="2"/>'
    seams = (f'<path d="M10,16.8 L10.5,11 M31,16.8 L30.5,11" fill="none" stroke="{SNOW_SHADOW}" stroke-width="0.8"/>')
    letters = (f'<text x="20.5" y="25" font-family="{FONT_FAMILY}" font-weight="bold" font-size="7" letter-spacing="-0.2" '
               f'text-anchor="middle" fill="{LETTER_RED}" stroke="{DARK_RED}" stroke-width="0.9" '
               f'stroke-linejoin="round">COOL</text>')
    return shirt + collar + seams + letters


def hul():
    shaft = part(path("M27.5,1.5 L31,3 L15.5,30 L11.5,29 Z"), WOOD_LIGHT, WOOD, shift=1.0)
    blade = part(path("M11.5,29 L15.5,30 Q17,30.5 18,31.5 L20,34 Q20.5,35.5 19,35.5 L4,35.5 Q2,35.5 2.5,33.5 "
                      "L3.5,31 Q4.2,29.5 6,29.5 Z"), BLACK, BLACK_SHADE, shift=1.0)
    tape = "".join(line(8 + 2.5 * i, 30.5, 7.5 + 2.5 * i, 35, "#6b6270", 0.8) for i in range(4))
    grip = part(path("M27.5,1.5 L31,3 L28.6,7.2 L25.1,5.6 Z"), BLACK, BLACK_SHADE, shift=0.6)
    puck = part([ellipse(31, 31.5, 6.5, 3.2), rect(24.5, 29.5, 13, 2)], BLACK, BLACK_SHADE, shift=0.8)
    puckTop = f'<ellipse cx="31" cy="29.6" rx="6.4" ry="2.8" fill="#5a5160" stroke="{INK}" stroke-width="0.8"/>'
    return shaft + blade + tape + grip + puck + puckTop


def palka():
    handle = part(path("M7,33 L15,24 L18.5,27 L10.5,36 Q9,37 7.8,36 L6.5,34.8 Q6,34 7,33 Z"), RED, DARK_RED, shift=1.0)
    throat = part(path("M14,25.5 L19,18.5 L22,21.5 L17,26.5 Z"), GREY, GREY_SHADE, shift=0.6)
    head = part(ellipse(25.5, 13.5, 11.5, 10.5), GREY, GREY_SHADE, shift=1.2, transform="rotate(-40 25.5 13.5)")
    strings = ""
    for i in range(-4, 5):
        strings += line(25.5 + 2 * i, 5.5, 25.5 + 2 * i, 21.5, SNOW, 0.7, cap="butt")
        strings += line(16.5, 13.5 + 1.8 * i, 34.5, 13.5 + 1.8 * i, SNOW, 0.7, cap="butt")
    net = (f'<g transform="rotate(-40 25.5 13.5)"><clipPath id="net"><ellipse cx="25.5" cy="13.5" rx="8.8" ry="7.8"/>'
           f'</clipPath><ellipse cx="25.5" cy="13.5" rx="8.8" ry="7.8" fill="{NIGHT_BLUE}" stroke="{INK}" '
           f'stroke-width="0.9"/><g clip-path="url(#net)">{strings}</g></g>')
    wrap = "".join(line(9 + 1.8 * i, 33.5 - 2 * i, 11.2 + 1.8 * i, 35.5 - 2 * i, DARK_RED, 0.8) for i in range(4))
    ball = part(circle(34.5, 30.5, 4.2), GOLD, GOLD_SHADE, shift=1.2)
    seam = f'<path d="M31,29 Q34.5,31.5 38,29.5" fill="none" stroke="{SNOW}" stroke-width="0.9"/>'
    return f'<g transform="translate(0,-1)">{handle}{wrap}{throat}{head}{net}{ball}{seam}</g>'


def lampa():
    base = part([ellipse(12, 32.5, 9.5, 3.3), rect(2.5, 30, 19, 3)], NIGHT_BLUE, BLUE_SHADE, shift=1.0)
    arms = (line(12, 30, 7, 17, INK, 3.6) + line(12, 30, 7, 17, GREY, 1.8)
            + line(7, 17, 22, 8, INK, 3.6) + line(7, 17, 22, 8, GREY, 1.8))
    rays = "".join(line(28 + 3 * dx, 23, 28 + 5.5 * dx, 27.5, GOLD_SHADE, 1.3) for dx in (-1, 0, 1))
    bulb = part(ellipse(28, 19.5, 3.6, 2.6), GOLD, GOLD_SHADE, shift=0.7, ink=0.9)
    shade = part(path("M23.5,3.5 Q28,0.8 32.5,3.5 L37.5,16 Q28,21 18.5,16 Z"), RED, DARK_RED, shift=2.0)
    rim = f'<path d="M19.3,16.2 Q28,20.4 36.7,16.2" fill="none" stroke="{DARK_RED}" stroke-width="1"/>'
    joints = part([circle(12, 30, 2.2), circle(7, 17, 2.3), circle(22.5, 8, 2.0)], RED, DARK_RED, shift=0.6, ink=0.9)
    return base + arms + rays + bulb + shade + rim + joints


GIFTS = {
    "mobil": mobil, "tele": tele, "plet": plet, "condom": condom, "gel": gel, "vibr": vibr,
    "prkno": prkno, "bryle": bryle, "triko": triko, "hul": hul, "palka": palka, "lampa": lampa,
}


def giftSvg(name, word=None):
    """`word`: the lettering of a gift that carries one (the English twin's)."""
    return svgDocument(WIDTH, HEIGHT, GIFTS[name](word) if word else GIFTS[name]())
