"""The two full-window pictures: the game screen's village (Image1) and the menu card (Image12)."""
import math

from PIL import Image

from . import figures as f
from .common import (BAR_GREY, BAR_GREY2, GOLD, ICE, INK, NIGHT, RED, RED_DARK, SNOW, SNOW_SHADE,
                     STONE, STONE_DARK, flat, line, render_body, shaded, text)
from .lettering import fit_word

W, H = 640, 480
PLAYFIELD = (72, 33, 425, 296)
BAR_TOP = 400
BANNER = "Sněhová dílna a Vánoční pošta přejí veselé Vánoce"


def _snow_ground():
    b = f'<rect width="{W}" height="{H}" fill="{SNOW}"/>'
    # soft drifts, always shaded towards the lower right
    drifts = [(30, 190, 60, 18), (600, 210, 50, 14), (560, 350, 70, 16), (40, 380, 60, 14),
              (300, 20, 90, 10), (610, 120, 40, 10), (20, 290, 40, 10), (460, 395, 60, 8)]
    for x, y, rx, ry in drifts:
        b += f'<ellipse cx="{x + 3}" cy="{y + 3}" rx="{rx}" ry="{ry}" fill="#e2eaf6"/>'
        b += f'<ellipse cx="{x}" cy="{y}" rx="{rx * 0.8}" ry="{ry * 0.7}" fill="#fbfdff"/>'
    return b


def _square():
    """The circular paved square around the playfield; only its rim shows."""
    cx, cy, rx, ry = 284, 186, 238, 190
    b = f'<ellipse cx="{cx + 3}" cy="{cy + 3}" rx="{rx + 2}" ry="{ry + 2}" fill="{SNOW_SHADE}"/>'
    b += f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{STONE}" stroke="{INK}" stroke-width="2"/>'
    # rings of cobbles
    d = ""
    for k in range(1, 4):
        rrx, rry = rx - k * 11, ry - k * 11
        d += f"M{cx - rrx} {cy} A{rrx} {rry} 0 1 0 {cx + rrx} {cy} A{rrx} {rry} 0 1 0 {cx - rrx} {cy} "
        n = 90 - k * 6
        for i in range(n):
            a = (i + 0.5 * (k % 2)) * math.tau / n
            x0, y0 = cx + (rrx + 11) * math.cos(a), cy + (rry + 11) * math.sin(a)
            x1, y1 = cx + rrx * math.cos(a), cy + rry * math.sin(a)
            d += f"M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f} "
    b += line(d, STONE_DARK, 1.1)
    # a dusting of snow on the stones
    for i, (a, s) in enumerate(((0.3, 1.0), (1.1, 0.8), (1.9, 1.2), (2.6, 0.9), (3.5, 1.0),
                                (4.4, 0.7), (5.3, 1.1), (5.9, 0.8))):
        x, y = cx + (rx - 14) * math.cos(a), cy + (ry - 14) * math.sin(a)
        b += f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{16 * s:.1f}" ry="{6 * s:.1f}" fill="{SNOW}" opacity="0.9"/>'
    return b


def banner_and_wreaths():
    b = ""
    # ribbon with folded ends
    y0, y1 = 5, 29
    b += shaded(f'<path d="M62 {y0 + 5} L86 {y0 + 5} L86 {y1 + 5} L62 {y1 + 5} L70 {(y0 + y1) / 2 + 5} Z"/>',
                RED_DARK, "#6b1010", 1.5)
    b += shaded(f'<path d="M578 {y0 + 5} L554 {y0 + 5} L554 {y1 + 5} L578 {y1 + 5} L570 {(y0 + y1) / 2 + 5} Z"/>',
                RED_DARK, "#6b1010", 1.5)
    b += shaded(f'<rect x="78" y="{y0}" width="484" height="{y1 - y0}" rx="3"/>', RED, RED_DARK, 2.5)
    b += line(f"M84 {y0 + 3.5} L556 {y0 + 3.5} M84 {y1 - 3.5} L556 {y1 - 3.5}", GOLD, 1.2)
    b += text(320, 22, BANNER, 13.5, "#ffffff", [(RED_DARK, 3)])
    b += f.at(1, 0, 1, f.wreath(2))
    b += f.at(569, 0, 1, f.wreath(2))
    return b


def village_body():
    b = _snow_ground()
    b += _square()
    # left side: the decorated tree, the old woman's house, a fir and a snowman
    b += f.at(6, 84, 1, f.christmas_tree(2))
    b += f.at(-4, 198, 0.72, f.house(100, wall="#e6c9a8", wall_shade="#c4a07a", roof="#5a6f8e",
                                    sw=2 / 0.72, door_right=True))
    b += f.at(4, 350, 0.8, f.fir(2 / 0.8))
    b += f.at(40, 356, 0.8, f.snowman(2 / 0.8))
    # right side: the young man's house, the parked car, firs
    b += f.at(498, 52, 1, f.house(100, sw=2))
    b += f.at(590, 206, 1, f.car(2))
    b += f.at(512, 214, 1, f.fir(2))
    b += f.at(540, 270, 0.75, f.fir(2 / 0.75))
    b += f.at(600, 318, 1, f.fir(2))
    b += f.at(510, 330, 1, f.well(2))
    # along the bottom: fence, firs, a snowman
    b += f.at(150, 374, 1, f.fence(300, 2))
    b += f.at(84, 340, 0.9, f.fir(2 / 0.9))
    b += f.at(456, 336, 0.9, f.fir(2 / 0.9))
    b += f.at(112, 352, 0.75, f.fir(2 / 0.75))
    # falling snow
    rng = [(17, 60), (46, 170), (30, 280), (58, 320), (520, 160), (610, 180), (628, 300), (560, 310),
           (100, 360), (200, 345), (330, 352), (410, 344), (490, 380), (620, 390), (12, 395), (575, 90)]
    b += f'<g fill="#ffffff" stroke="{SNOW_SHADE}" stroke-width="0.8">' + "".join(
        f'<circle cx="{x}" cy="{y}" r="2"/>' for x, y in rng) + "</g>"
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


def image1():
    body = village_body() + banner_and_wreaths() + hud_bar()
    return render_body(W, H, body).convert("RGB")


# ------------------------------------------------------------------ menu card

CARD = (12, 40, 616, 430)
BUTTONS = (120, 160, 142, 210)          # the area that must stay plain white
PANEL = (352, 112, 177, 289)


def image12():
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
    flakes = [(300, 86, 9), (342, 160, 6), (66, 196, 8), (84, 300, 10), (300, 230, 7), (310, 330, 9),
              (60, 370, 6), (420, 74, 7), (486, 100, 10), (606, 130, 6), (592, 246, 8), (280, 400, 7),
              (360, 420, 6), (546, 60, 5), (40, 110, 5), (98, 250, 5), (330, 276, 5)]
    for fx, fy, r in flakes:
        b += f.at(fx, fy, 1, f.snowflake(r, ICE, 1.6 if r > 6 else 1.3))
    # Santa standing at the right
    b += f.at(392, 110, 1.06, f.santa_standing(2 / 1.06))
    # the media partner's logo with its gift box, lower left (click area 32, 408, 153 x 33)
    b += text(34, 403, "mediální partner", 9, NIGHT, anchor="start")
    b += f.at(33, 408, 0.82, f.gift_box(2 / 0.82))
    b += text(70, 424, "Vánoční", 13, RED, [(RED_DARK, 0.6)], anchor="start")
    b += text(70, 439, "pošta", 13, RED, [(RED_DARK, 0.6)], anchor="start")
    b += f.at(132, 416, 0.62, f.post_logo(2 / 0.62))
    # credit line, lower right
    b += text(608, 455, "hru pro vás vyrobila Sněhová dílna", 11, NIGHT, anchor="end")
    b += banner_and_wreaths()
    card = render_body(W, H, b)
    scene.alpha_composite(card)
    # the title: red capitals at the upper left
    title, _ = fit_word("KOBRLIN!", 300, 86, "title", sw_ratio=0.09, min_sw=2)
    scene.alpha_composite(title, (36, 70))
    return scene.convert("RGB")
