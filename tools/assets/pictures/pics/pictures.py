"""Every window picture except the two full-window ones (scene.py).

Each maker returns a PIL RGB image at the picture's own size; keyed bitmaps carry their
see-through colour in the bottom-left pixel and around the figure.
"""
from PIL import Image, ImageFont

from . import figures as f
from .common import (BAR_GREY, BAR_GREY2, BLUE, EXIT_KEY, FONT, ICE, INK, KEY_GREEN, NIGHT, RED,
                     RED_DARK, SNOW_SHADE, key_out, on_ground, render_body, text)
from .lettering import fit_word, place, word_layers
from .words import words

WHITE = (255, 255, 255)
FONT_FILE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def keyed(body, w, h, key):
    return key_out(render_body(w, h, body), key)


# ------------------------------------------------------------------ window

# Both portraits are 38 x 40 inside their 46 x 46 pictures: the old woman's hangs at the left of hers,
# clear of the playfield that covers the picture's right edge; the young man's matches it.
PORTRAIT = (38, 40)


def image2():
    w, h = PORTRAIT
    return keyed(f.portrait_frame(f.young_man(1.0), 1.2, (4, 3, w, h)), 46, 46, KEY_GREEN)


def image3():
    w, h = PORTRAIT
    return keyed(f.portrait_frame(f.old_woman(1.0), 1.2, (1, 5, w, h)), 46, 46, KEY_GREEN)


def santa1():
    return keyed(f.at(1, 1, 0.58, f.santa_head(1.6 / 0.58)), 60, 60, KEY_GREEN)


def image4():
    return keyed(f.dollar(1.2), 34, 34, BAR_GREY)


def image5():
    return keyed(f.clock(1.3), 37, 37, BAR_GREY)


def exit_pair(lang="cs"):
    """Image11 and its twin `menu`: a white box in a two-tone blue frame; outer line see-through."""
    box = (f'<rect x="1" y="1" width="62" height="30" rx="5" fill="{BLUE}"/>'
           f'<rect x="3" y="3" width="58" height="26" rx="3.5" fill="{ICE}"/>'
           f'<rect x="4" y="4" width="56" height="24" rx="3" fill="#ffffff"/>')
    normal, hover = fit_word(words(lang)["exit"], 50, 19, "blue", sw_ratio=0.13, min_sw=1.6)
    out = []
    for layer in (normal, hover):
        img = render_body(64, 32, box)
        img.alpha_composite(place(layer, 64, 32, 0, 0))
        pic = key_out(img, EXIT_KEY)
        for x in range(64):                      # the outer line is always the see-through colour
            pic.putpixel((x, 0), EXIT_KEY)
            pic.putpixel((x, 31), EXIT_KEY)
        for y in range(32):
            pic.putpixel((0, y), EXIT_KEY)
            pic.putpixel((63, y), EXIT_KEY)
        out.append(pic)
    return out


def music_switch():
    """zvukon (41 x 32) and zvukoff (29 x 31, one pixel further right on the window)."""
    on = on_ground(render_body(41, 32, f.megaphone(True, 1.2)), BAR_GREY)
    off = on_ground(render_body(29, 31, f.at(-1, 0, 1, f.megaphone(False, 1.2))), BAR_GREY)
    return on, off


def speed_pair(word, w):
    normal, hover = fit_word(word, w - 1, 14, "small", sw_ratio=0.26, min_sw=2.8)
    return [key_out(place(l, w, 14), BAR_GREY2) for l in (normal, hover)]


# ------------------------------------------------------------------ game-over dialog

def _blue_pair(word, w, h, margin=4):
    normal, hover = fit_word(word, w - margin, h - margin + 1, "blue", sw_ratio=0.14, min_sw=1.6)
    return [on_ground(place(l, w, h), WHITE) for l in (normal, hover)]


def image6(lang="cs"):
    body = f.at(2, 68, 1, f.holly(1.5)) + f.at(158, 68, 1, f.holly(1.5))
    body += f.at(14, 12, 1, f.snowflake(5, ICE, 1.4)) + f.at(186, 14, 1, f.snowflake(6, ICE, 1.4))
    img = render_body(200, 100, body)
    word, _ = fit_word(words(lang)["game_over"], 176, 46, "blue", sw_ratio=0.12, min_sw=2)
    img.alpha_composite(word, ((200 - word.width) // 2, 14))
    return on_ground(img, WHITE)


def image7(lang="cs"):
    return _blue_pair(words(lang)["nick"], 58, 23)[0]


def ok_pair(lang="cs"):
    return _blue_pair(words(lang)["ok"], 58, 23, margin=6)


def nosave_pair(lang="cs"):
    return _blue_pair(words(lang)["no_save"], 116, 24)


def image10(lang="cs"):
    return _blue_pair(words(lang)["score"], 116, 24)[0]


def image9(lang="cs"):
    first, second = words(lang)["save_note"]
    body = text(100, 12.5, first, 10, BLUE)
    body += text(100, 26, second, 10, BLUE)
    return on_ground(render_body(200, 30, body), WHITE)


# ------------------------------------------------------------------ menu screen

MENU_WORDS = [("Image13", "start2", "start"), ("Image15", "help2", "help"),
              ("Image16", "score2", "score"), ("Image18", "exit2", "exit")]


def menu_buttons(lang="cs"):
    """All menu buttons in one lettering size; ODKAZY's twin is one pixel lower on the window."""
    menu = words(lang)["menu"]
    size = 30.0
    while True:
        sw = size * 0.13
        boxes = [word_layers(menu[w], size, sw, "menu")[0].size for _, _, w in MENU_WORDS]
        if all(bw <= 103 and bh <= 30 for bw, bh in boxes):
            break
        size -= 0.5
    out = {}
    for normal_name, twin_name, word in MENU_WORDS:
        n, h = word_layers(menu[word], size, size * 0.13, "menu")
        out[normal_name] = on_ground(place(n, 111, 34), WHITE)
        out[twin_name] = on_ground(place(h, 111, 34), WHITE)
    n, h = word_layers(menu["links"], size, size * 0.13, "menu")
    out["Image17"] = on_ground(place(n, 129, 31), WHITE)
    out["odkazy2"] = on_ground(place(h, 129, 31, 0, -1), WHITE)
    return out


# ------------------------------------------------------------------ information panels


def justified(words, x0, x1, y0, size, leading, colour):
    """Justified paragraph as SVG; the last word of a line is anchored at the right margin."""
    font = ImageFont.truetype(FONT_FILE, round(size))
    space = font.getlength(" ") * size / round(size)
    width = lambda s: font.getlength(s) * size / round(size)
    lines, cur = [], []
    for word in words:
        trial = cur + [word]
        if cur and sum(width(w) for w in trial) + space * (len(trial) - 1) > x1 - x0:
            lines.append(cur)
            cur = [word]
        else:
            cur = trial
    lines.append(cur)
    body, y = "", y0
    for i, ln in enumerate(lines):
        last = i == len(lines) - 1
        if last or len(ln) == 1:
            body += text(x0, y, " ".join(ln), size, colour, anchor="start")
        else:
            gap = (x1 - x0 - sum(width(w) for w in ln)) / (len(ln) - 1)
            x = x0
            for j, w in enumerate(ln):
                if j == len(ln) - 1:
                    body += text(x1, y, w, size, colour, anchor="end")
                else:
                    body += text(round(x, 2), y, w, size, colour, anchor="start")
                x += width(w) + gap
        y += leading
    return body, y - leading, len(lines)


def image14(lang="cs"):
    body, last_y, _ = justified(words(lang)["help"].split(), 7, 163, 18, 10.5, 15.2, RED)
    assert last_y < 258, last_y         # the OK button covers the bottom right corner
    return on_ground(render_body(170, 270, body), WHITE)


def image19(lang="cs"):
    (best1, best2), (by1, by2) = words(lang)["best_score"], words(lang)["reached_by"]
    body = text(85, 29, best1, 15, RED, [(RED_DARK, 0.8)])
    body += text(85, 46, best2, 15, RED, [(RED_DARK, 0.8)])
    body += text(85, 130, by1, 15, RED, [(RED_DARK, 0.8)])
    body += text(85, 147, by2, 15, RED, [(RED_DARK, 0.8)])
    body += f.at(14, 226, 1, f.holly(1.5))
    body += f.at(12, 12, 1, f.snowflake(5, ICE, 1.3)) + f.at(158, 12, 1, f.snowflake(5, ICE, 1.3))
    body += f.at(12, 124, 1, f.snowflake(4, ICE, 1.2)) + f.at(158, 124, 1, f.snowflake(4, ICE, 1.2))
    return on_ground(render_body(170, 270, body), WHITE)


def image20(lang="cs"):
    body = text(85, 20, words(lang)["made_by"], 10.5, NIGHT)
    body += text(85, 44, "Sněhová dílna", 16, RED, [(RED_DARK, 0.8)])
    body += f.at(57, 76, 1, f.workshop_logo(1.6))
    body += text(85, 140, "www.snehova-dilna.example", 8.6, BLUE)
    body += text(85, 176, words(lang)["media_partner"], 10.5, NIGHT)
    body += f.at(12, 195, 0.8, f.post_logo(1.6 / 0.8))
    body += text(58, 215, "Vánoční pošta", 13, RED, [(RED_DARK, 0.7)], anchor="start")
    body += text(85, 236, "www.vanocni-posta.example", 8.6, BLUE)
    body += line_sep(156)
    return on_ground(render_body(170, 270, body), WHITE)


def line_sep(y, colour=SNOW_SHADE):
    return f.at(0, 0, 1, f'<path d="M40 {y} L130 {y}" stroke="{colour}" stroke-width="1" fill="none" stroke-dasharray="2 3"/>')
