"""The two full-window pictures: the game screen's village (Image1) and the menu card (Image12)."""

from PIL import Image

from . import figures as f
from .common import (require_width, BAR_GREY, BAR_GREY2, GOLD, ICE, INK, NIGHT, PINE, PINE_DARK, RED, RED_DARK, SNOW,
                     SNOW_SHADE, flat, line, render_body, shaded, text)
from .lettering import fit_word
from .words import words

W, H = 640, 480
PLAYFIELD = (72, 33, 425, 296)
BAR_TOP = 400


def _snow_ground():
    b = f'<rect width="{W}" height="{H}" fill="{SNOW}"/>'
    # soft drifts, always shaded towards the lower right
    drifts = [(30, 190, 60, 18), (600, 210, 50, 14), (560, 350, 70, 16), (40, 380, 60, 14),
              (300, 20, 90, 10), (610, 120, 40, 10), (20, 290, 40, 10), (460, 395, 60, 8)]
    for x, y, rx, ry in drifts:
        b += f'<ellipse cx="{x + 3}" cy="{y + 3}" rx="{rx}" ry="{ry}" fill="#e2eaf6"/>'
        b += f'<ellipse cx="{x}" cy="{y}" rx="{rx * 0.8}" ry="{ry * 0.7}" fill="#fbfdff"/>'
    return b


# The playfield sits in a garland frame; the two paths that leave it at the kick row (the
# playfield's own paths, rows 200 to 240) go on through gaps in the garland to the houses.
GATE = (PLAYFIELD[1] + 196, PLAYFIELD[1] + 244)
FRAME_BAND = 11


def _paths():
    """The trodden paths from the frame's gates to the two houses' doors."""
    top, bottom = GATE[0] + 4, GATE[1] - 4
    x0, x1 = PLAYFIELD[0], PLAYFIELD[0] + PLAYFIELD[2]
    left = (f"M{x0 + 2} {top} C{x0 - 20} {top} {54} {top - 2} {50} {LEFT_DOOR[1]} "
            f"L{LEFT_DOOR[0] - 4} {LEFT_DOOR[1]} C{LEFT_DOOR[0] - 6} {bottom + 6} {x0 - 24} {bottom} {x0 + 2} {bottom} Z")
    # the young man's door faces down, so his path turns down beside the house and along its front
    dx, dy = RIGHT_DOOR
    right = (f"M{x1 - 2} {top} L{x1 + 8} {top} C{x1 + 22} {top} {x1 + 22} {top + 14} {x1 + 22} {dy - 12} "
             f"C{x1 + 22} {dy - 2} {x1 + 28} {dy} {x1 + 40} {dy} L{dx + 18} {dy} L{dx + 18} {dy + 12} "
             f"L{x1 + 26} {dy + 12} C{x1 + 6} {dy + 12} {x1 + 2} {dy} {x1 + 2} {bottom + 12} "
             f"C{x1 + 2} {bottom + 4} {x1} {bottom} {x1 - 2} {bottom} Z")
    b = ""
    for d in (left, right):
        b += f'<path d="{d}" fill="#dfe7f4" stroke="#bccbe2" stroke-width="1.5"/>'
    # footprints, two by two, along the middle
    steps = [(x0 - 6 - 9 * i, (top + bottom) / 2 + (4 if i % 2 else -4)) for i in range(2)]
    steps += [(x1 + 12 + (4 if i % 2 else -4), (top + bottom) / 2 + 10 * i) for i in range(1, 6)]
    steps += [(x1 + 36 + 10 * i, RIGHT_DOOR[1] + 6 + (3 if i % 2 else -3)) for i in range(4)]
    b += f'<g fill="{SNOW_SHADE}">' + "".join(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="2.6" ry="1.8"/>'
                                             for x, y in steps) + "</g>"
    return b


def _frame():
    """A pine garland round the playfield with baubles, tied with red bows either side of each gate."""
    x, y, w, h = PLAYFIELD
    band = FRAME_BAND
    ox, oy, ow, oh = x - band / 2, y - band / 2, w + band, h + band
    ring = (f'<rect x="{ox}" y="{oy}" width="{ow}" height="{oh}" rx="4" fill="none" '
            f'stroke-width="{{}}" stroke="{{}}"/>')
    # the garland is cut at the gates by painting the path over it afterwards
    b = f'<g transform="translate(3,3)" opacity="0.5">{ring.format(band + 2, SNOW_SHADE)}</g>'
    b += ring.format(band + 3, INK) + ring.format(band - 1, PINE_DARK)
    # needle tufts along the band, lit on the upper left
    tufts = ""
    for i in range(0, int(2 * (ow + oh)), 7):
        px, py = _along(ox, oy, ow, oh, i)
        tufts += f"M{px - 2.5:.1f} {py + 1.5:.1f} L{px + 2:.1f} {py - 2:.1f} "
    b += line(tufts, PINE, 1.6)
    colours = [RED, GOLD, "#4aa8e8", RED, GOLD]
    for k, i in enumerate(range(14, int(2 * (ow + oh)), 33)):
        px, py = _along(ox, oy, ow, oh, i)
        if GATE[0] - 8 < py < GATE[1] + 8 and (px < x or px > x + w):
            continue
        b += flat(f'<circle cx="{px:.1f}" cy="{py:.1f}" r="2.8"/>', colours[k % len(colours)], INK, 1.2)
    # the gates: the snow path runs through, a bow on each side
    for gx in (x - band, x + w):
        b += f'<rect x="{gx - 1}" y="{GATE[0]}" width="{band + 2}" height="{GATE[1] - GATE[0]}" fill="#dfe7f4"/>'
        b += line(f"M{gx - 1} {GATE[0]} L{gx + band + 1} {GATE[0]} M{gx - 1} {GATE[1]} L{gx + band + 1} {GATE[1]}",
                  "#bccbe2", 1.5)
        for gy in (GATE[0] - 3, GATE[1] + 3):
            b += f.at(gx + band / 2, gy, 0.5, _bow(1.4 / 0.5))
    return b


def _along(x, y, w, h, i):
    """A point i pixels along the rectangle's outline, clockwise from its top left corner."""
    if i < w:
        return x + i, y
    i -= w
    if i < h:
        return x + w, y + i
    i -= h
    if i < w:
        return x + w - i, y + h
    return x, y + h - (i - w)


def _bow(sw):
    """A red bow centred on (0, 0), about 40 wide."""
    b = shaded('<path d="M0 0 C-9 -10 -21 -6 -19 2 C-17 10 -7 8 0 2 Z"/>', RED, RED_DARK, 2, sw=sw)
    b += shaded('<path d="M0 0 C9 -10 21 -6 19 2 C17 10 7 8 0 2 Z"/>', RED, RED_DARK, 2, sw=sw)
    b += shaded('<path d="M-2 2 L-9 16 L-4 14 L-1 18 L1 4 Z"/>', RED, RED_DARK, 1.5, sw=sw)
    b += shaded('<path d="M2 2 L9 16 L4 14 L1 18 L-1 4 Z"/>', RED, RED_DARK, 1.5, sw=sw)
    b += shaded('<circle cx="0" cy="1" r="4"/>', RED, RED_DARK, 1.2, sw=sw)
    return b


def banner_and_wreaths(lang="cs"):
    b = ""
    # ribbon with folded ends
    y0, y1 = 5, 29
    b += shaded(f'<path d="M62 {y0 + 5} L86 {y0 + 5} L86 {y1 + 5} L62 {y1 + 5} L70 {(y0 + y1) / 2 + 5} Z"/>',
                RED_DARK, "#6b1010", 1.5)
    b += shaded(f'<path d="M578 {y0 + 5} L554 {y0 + 5} L554 {y1 + 5} L578 {y1 + 5} L570 {(y0 + y1) / 2 + 5} Z"/>',
                RED_DARK, "#6b1010", 1.5)
    b += shaded(f'<rect x="78" y="{y0}" width="484" height="{y1 - y0}" rx="3"/>', RED, RED_DARK, 2.5)
    b += line(f"M84 {y0 + 3.5} L556 {y0 + 3.5} M84 {y1 - 3.5} L556 {y1 - 3.5}", GOLD, 1.2)
    # between the ribbon's gold rules, clear of the wreaths
    b += text(320, 22, require_width(words(lang)["banner"], 13.5, 460, 3), 13.5, "#ffffff", [(RED_DARK, 3)])
    b += f.at(1, 0, 1, f.wreath(2))
    b += f.at(569, 0, 1, f.wreath(2))
    return b


LEFT_DOOR = (46, 226)       # the old woman's door, where the left path ends
RIGHT_DOOR = (565, 294)     # the young man's door


def village_body(frame=True):
    b = _snow_ground()
    b += _paths()
    # left side: firs, the old woman's house by the left gate, a fir and a snowman; her portrait
    # (Image3) hangs below the house, on the garland's corner. The decorated tree and the green car
    # stand on the square itself, so they are not repeated out here.
    b += f.at(4, 86, 1.3, f.fir(2 / 1.3))
    b += f.at(0, 170, 0.6, f.house(100, wall="#e6c9a8", wall_shade="#c4a07a", roof="#5a6f8e",
                                   sw=2 / 0.6, door_right=True))
    b += f.at(2, 352, 0.8, f.fir(2 / 0.8))
    b += f.at(36, 356, 0.8, f.snowman(2 / 0.8))
    # right side: firs at the top, the young man's portrait (Image2) over his house by the right
    # gate, a fir and the well below
    b += f.at(516, 70, 1.2, f.fir(2 / 1.2))
    b += f.at(584, 92, 1, f.fir(2))
    b += f.at(522, 200, 1, f.house(100, sw=2))
    b += f.at(600, 318, 1, f.fir(2))
    b += f.at(520, 322, 1, f.well(2))
    # along the bottom: fence, firs, a snowman
    b += f.at(150, 374, 1, f.fence(300, 2))
    b += f.at(84, 342, 0.9, f.fir(2 / 0.9))
    b += f.at(456, 342, 0.9, f.fir(2 / 0.9))
    b += f.at(112, 352, 0.75, f.fir(2 / 0.75))
    # falling snow
    rng = [(17, 60), (46, 160), (30, 280), (20, 300), (520, 160), (610, 180), (628, 300), (560, 310),
           (100, 360), (200, 345), (330, 352), (410, 344), (490, 380), (620, 390), (12, 395), (575, 150)]
    b += f'<g fill="#ffffff" stroke="{SNOW_SHADE}" stroke-width="0.8">' + "".join(
        f'<circle cx="{x}" cy="{y}" r="2"/>' for x, y in rng) + "</g>"
    if frame:
        b += _frame()
    return b


def hud_bar():
    b = f'<rect x="0" y="{BAR_TOP}" width="{W}" height="{H - BAR_TOP}" fill="rgb{BAR_GREY}"/>'
    b += f'<rect x="462" y="{BAR_TOP + 3}" width="{W - 462}" height="{H - BAR_TOP - 3}" fill="rgb{BAR_GREY2}"/>'
    # snow lying on the bar's upper edge
    d = f"M0 {BAR_TOP + 2} "
    for i in range(0, W + 1, 40):
        d += f"Q{i + 20} {BAR_TOP - 3 + (i // 40 % 2) * 2} {i + 40} {BAR_TOP + 2} "
    d += f"L{W} {BAR_TOP - 8} L0 {BAR_TOP - 8} Z"
    b += f'<path d="{d}" fill="{SNOW}"/>'
    b += line(d.split(" L")[0], "#9aa8bd", 1.4)
    return b


def image1(lang="cs"):
    body = village_body() + banner_and_wreaths(lang) + hud_bar()
    return render_body(W, H, body).convert("RGB")


# ------------------------------------------------------------------ menu card

CARD = (12, 40, 616, 430)
BUTTONS = (120, 160, 142, 210)          # the area that must stay plain white
PANEL = (352, 112, 177, 289)


def _board():
    """A snow-capped wooden board around the panels' place, a decorated tree in it while it is empty."""
    x, y, w, h = PANEL[0] - 1, PANEL[1] - 1, PANEL[2] + 2, PANEL[3] + 2
    rim = 9
    b = f'<rect x="{x - rim + 4}" y="{y - rim + 4}" width="{w + 2 * rim}" height="{h + 2 * rim}" rx="6" fill="{SNOW_SHADE}"/>'
    b += shaded(f'<rect x="{x - rim}" y="{y - rim}" width="{w + 2 * rim}" height="{h + 2 * rim}" rx="6"/>',
                "#a8703e", "#7a4a26", 2.5, sw=2)
    b += flat(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="2"/>', "#eef5fd", INK, 2)
    # a pale winter sky and a snowy hill for the tree to stand on
    b += f'<path d="M{x + 1} {y + h - 60} Q{x + w / 2} {y + h - 84} {x + w - 1} {y + h - 56} L{x + w - 1} {y + h - 1} ' \
         f'L{x + 1} {y + h - 1} Z" fill="#ffffff" stroke="{SNOW_SHADE}" stroke-width="1.5"/>'
    b += f.at(x + w / 2 - 60, y + h - 230, 2.0, f.christmas_tree(2 / 2.0))
    b += f.at(x + 18, y + h - 56, 0.9, f.gift_box(2 / 0.9))
    b += f.at(x + w - 58, y + h - 52, 0.8, f.gift_box(2 / 0.8, box="#3b7dd8", box_shade="#2a5ea8"))
    for fx, fy in ((x + 26, y + 30), (x + w - 30, y + 46), (x + 40, y + 110), (x + w - 24, y + 130)):
        b += f.at(fx, fy, 1, f.snowflake(5, ICE, 1.3))
    # snow lying on the top rail, nails in the corners
    b += flat(f'<path d="M{x - rim + 1} {y - rim + 3} Q{x - rim} {y - rim - 5} {x + 20} {y - rim - 4} '
              f'L{x + w - 10} {y - rim - 5} Q{x + w + rim + 2} {y - rim - 5} {x + w + rim - 1} {y - rim + 4} '
              f'Q{x + w / 2} {y - rim + 7} {x - rim + 1} {y - rim + 3} Z"/>', SNOW, INK, 1.5)
    for nx, ny in ((x - rim / 2, y + 10), (x + w + rim / 2, y + 10), (x - rim / 2, y + h - 10),
                   (x + w + rim / 2, y + h - 10)):
        b += flat(f'<circle cx="{nx}" cy="{ny}" r="2"/>', "#c0c6d0", INK, 1)
    return b


def image12(lang="cs"):
    x, y, w, h = CARD
    # the village, faded behind the card
    scene = render_body(W, H, village_body())
    fade = Image.new("RGBA", (W, H), (255, 255, 255, 150))
    scene.alpha_composite(fade)
    b = ""
    b += f'<rect x="{x + 4}" y="{y + 4}" width="{w}" height="{h}" rx="14" fill="{SNOW_SHADE}"/>'
    b += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="#ffffff" stroke="{NIGHT}" stroke-width="1.5"/>'
    b += f'<rect x="{x + 7}" y="{y + 7}" width="{w - 14}" height="{h - 14}" rx="9" fill="none" stroke="{ICE}" stroke-width="2"/>'
    # snowflakes in the empty parts of the card
    flakes = [(300, 60, 7), (294, 200, 6), (66, 180, 7), (300, 250, 7), (312, 330, 9),
              (420, 64, 7), (486, 80, 8), (584, 130, 9), (592, 246, 8), (574, 360, 7), (280, 400, 7),
              (360, 438, 6), (546, 60, 5), (40, 110, 5), (110, 200, 5), (600, 420, 6), (330, 290, 5)]
    for fx, fy, r in flakes:
        b += f.at(fx, fy, 1, f.snowflake(r, ICE, 1.6 if r > 6 else 1.3))
    # the notice board the help, score and links panels open in; until then it frames the tree
    b += _board()
    # Santa waving beside the buttons, clear of the board and the title
    b += f.at(14, 226, 0.52, f.santa_standing(2 / 0.52))
    # the media partner's logo with its gift box, lower left (click area 32, 408, 153 x 33)
    b += text(34, 403, require_width(words(lang)["media_partner_card"], 9, 150), 9, NIGHT, anchor="start")
    b += f.at(33, 408, 0.82, f.gift_box(2 / 0.82))
    b += text(70, 424, "Vánoční", 13, RED, [(RED_DARK, 0.6)], anchor="start")
    b += text(70, 439, "pošta", 13, RED, [(RED_DARK, 0.6)], anchor="start")
    b += f.at(132, 416, 0.62, f.post_logo(2 / 0.62))
    # credit line, lower right
    b += text(608, 455, require_width(words(lang)["credit"], 11, 300), 11, NIGHT, anchor="end")
    b += banner_and_wreaths(lang)
    card = render_body(W, H, b)
    scene.alpha_composite(card)
    # the title: red capitals at the upper left
    title, _ = fit_word("KOBRLIN!", 300, 86, "title", sw_ratio=0.09, min_sw=2)
    scene.alpha_composite(title, (36, 70))
    return scene.convert("RGB")
