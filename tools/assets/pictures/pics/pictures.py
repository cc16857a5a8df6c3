"""Every window picture except the two full-window ones (scene.py).

Each maker returns a PIL RGB image at the picture's own size; keyed bitmaps carry their
see-through colour in the bottom-left pixel and around the figure.
"""
from PIL import Image, ImageFont

from . import figures as f
from .common import (require_width, BAR_GREY, BAR_GREY2, BLUE, EXIT_KEY, FONT, GOLD, ICE, INK, KEY_GREEN, NIGHT, PINE,
                     RED, RED_DARK, SNOW_SHADE, key_out, on_ground, render_body, text)
from .lettering import fit_word, place, word_layers
from .words import words

WHITE = (255, 255, 255)
NOTE_BLUE = "#003a60"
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
    # The dialog's blue darkened for small text: 4.5:1 on the white, on whole-pixel baselines.
    first, second = words(lang)["save_note"]
    body = text(100, 12, require_width(first, 11, 196), 11, NOTE_BLUE)
    body += text(100, 26, require_width(second, 11, 196), 11, NOTE_BLUE)
    return on_ground(render_body(200, 30, body), WHITE)


# ------------------------------------------------------------------ menu screen

MENU_WORDS = [("Image13", "start2", "start"), ("Image15", "help2", "help"),
              ("Image16", "score2", "score"), ("Image18", "exit2", "exit")]


# Four rows taller than START's at the bottom, its word as high as START's: the box covers a
# snowflake of the card's that it would otherwise cut in half.
DAILY_BOX = (107, 38)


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
    # The day's round beside START: the same lettering, smaller only where its word would not fit
    # its narrower box.
    daily_size = size
    while word_layers(menu["daily"], daily_size, daily_size * 0.13, "menu")[0].size[0] > DAILY_BOX[0] - 8:
        daily_size -= 0.5
    n, h = word_layers(menu["daily"], daily_size, daily_size * 0.13, "menu")
    out["Image29"] = on_ground(place(n, *DAILY_BOX, 0, -2), WHITE)
    out["denni2"] = on_ground(place(h, *DAILY_BOX, 0, -2), WHITE)
    return out


# ------------------------------------------------------------------ information panels


# Running text: Comfortaa Bold at 13 px (an x-height of 7 px at 1x), set ragged right on whole-pixel
# baselines so no line is stretched, in a red dark enough for 4.5:1 on white even at the strokes' edges.
BODY_SIZE = 13
BODY_RED = "#9b1b1d"


def ragged_lines(words_, width, size, font_file=FONT_FILE):
    font = ImageFont.truetype(font_file, 40)
    measure = lambda s: font.getlength(s) * size / 40
    lines, cur = [], ""
    for word in words_.split(" "):     # breaks at plain spaces only, never at a no-break one
        trial = f"{cur} {word}".strip(" ")
        if cur and measure(trial) > width:
            lines.append(cur)
            cur = word
        else:
            cur = trial
    lines.append(cur)
    return lines


def paragraph(words_, x0, x1, y0, size, leading, colour):
    """Left-aligned paragraph as SVG, one whole-pixel baseline a line; its lines and last baseline."""
    lines = ragged_lines(words_, x1 - x0, size)
    body = "".join(text(x0, y0 + round(i * leading), ln, size, colour, anchor="start") for i, ln in enumerate(lines))
    return body, y0 + round((len(lines) - 1) * leading), lines


def image14(lang="cs", touch=False):
    help_text = words(lang)["help_touch" if touch else "help"]
    _, last, lines = paragraph(help_text, 6, 165, 0, BODY_SIZE, 15, BODY_RED)
    top = 18 + max(0, (250 - 18 - last) // 2)       # the block centred above the page buttons
    body, last_y, _ = paragraph(help_text, 6, 165, top, BODY_SIZE, 15, BODY_RED)
    assert last_y <= 255, (lang, touch, last_y, lines)   # the OK and page buttons cover the bottom row
    return on_ground(render_body(170, 270, body), WHITE)


def image19(lang="cs"):
    (best1, best2), (by1, by2) = words(lang)["best_score"], words(lang)["reached_by"]
    for line_ in (best1, best2, by1, by2):
        require_width(line_, 15, 140, 0.8)  # clear of the snowflakes in the corners
    body = text(85, 29, best1, 15, RED, [(RED_DARK, 0.8)])
    body += text(85, 46, best2, 15, RED, [(RED_DARK, 0.8)])
    body += text(85, 130, by1, 15, RED, [(RED_DARK, 0.8)])
    body += text(85, 147, by2, 15, RED, [(RED_DARK, 0.8)])
    body += f.at(14, 226, 1, f.holly(1.5))
    body += f.at(12, 12, 1, f.snowflake(5, ICE, 1.3)) + f.at(158, 12, 1, f.snowflake(5, ICE, 1.3))
    body += f.at(12, 124, 1, f.snowflake(4, ICE, 1.2)) + f.at(158, 124, 1, f.snowflake(4, ICE, 1.2))
    return on_ground(render_body(170, 270, body), WHITE)


def image20(lang="cs"):
    body = text(85, 20, require_width(words(lang)["made_by"], 10.5, 164), 10.5, NIGHT)
    body += text(85, 44, "Sněhová dílna", 16, RED, [(RED_DARK, 0.8)])
    body += f.at(57, 76, 1, f.workshop_logo(1.6))
    body += text(85, 140, "www.snehova-dilna.example", 8.6, BLUE)
    body += text(85, 176, require_width(words(lang)["media_partner"], 10.5, 164), 10.5, NIGHT)
    body += f.at(12, 195, 0.8, f.post_logo(1.6 / 0.8))
    body += text(58, 215, "Vánoční pošta", 13, RED, [(RED_DARK, 0.7)], anchor="start")
    body += text(85, 236, "www.vanocni-posta.example", 8.6, BLUE)
    body += line_sep(156)
    return on_ground(render_body(170, 270, body), WHITE)


def line_sep(y, colour=SNOW_SHADE):
    return f.at(0, 0, 1, f'<path d="M40 {y} L130 {y}" stroke="{colour}" stroke-width="1" fill="none" stroke-dasharray="2 3"/>')


# ------------------------------------------------------------------ keys card

KEY_FILL = "#eef4fb"


def key_cap(x, y, label, w=None, size=8.5):
    """A keyboard key seen from above: a light cap on a darker base, its label in night blue."""
    font = ImageFont.truetype(FONT_FILE, 9)
    size = size if len(label) < 4 else 7.5
    w = w or max(15, round(font.getlength(label) * size / 9) + 7)
    body = (f'<rect x="{x}" y="{y + 1.5}" width="{w}" height="15" rx="3" fill="{SNOW_SHADE}" '
            f'stroke="{NIGHT}" stroke-width="1"/>'
            f'<rect x="{x + 1}" y="{y}" width="{w - 2}" height="13" rx="2.5" fill="{KEY_FILL}" '
            f'stroke="{NIGHT}" stroke-width="0.8"/>')
    if label in ("<", ">"):
        cx, cy, d = x + w / 2, y + 6.5, -1 if label == "<" else 1
        body += (f'<path d="M{cx - 4 * d},{cy} L{cx + 3 * d},{cy} M{cx + 0.5 * d},{cy - 3} '
                 f'L{cx + 3.5 * d},{cy} L{cx + 0.5 * d},{cy + 3}" fill="none" stroke="{NIGHT}" '
                 f'stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>')
    else:
        body += text(x + w / 2, y + 9.8, label, size, NIGHT)
    return body, w


def pad_icon(x, y):
    """A game controller: two grips, the D-pad on the left, four buttons on the right."""
    shape = (f'<rect x="{x}" y="{y + 3}" width="38" height="12" rx="6"/>'
             f'<circle cx="{x + 7}" cy="{y + 14}" r="5.5"/><circle cx="{x + 31}" cy="{y + 14}" r="5.5"/>')
    body = (f'<g fill="{NIGHT}" stroke="{NIGHT}" stroke-width="2">{shape}</g>'
            f'<g fill="{SNOW_SHADE}">{shape}</g>')
    body += f'<path d="M{x + 7},{y + 5} h3 v3 h3 v3 h-3 v3 h-3 v-3 h-3 v-3 h3 z" fill="{NIGHT}"/>'
    for dx, dy, colour in ((30, 5.5, RED), (33.5, 9, GOLD), (26.5, 9, BLUE), (30, 12.5, PINE)):
        body += f'<circle cx="{x + dx}" cy="{y + dy}" r="1.7" fill="{colour}" stroke="{NIGHT}" stroke-width="0.5"/>'
    return body


def phone_icon(x, y):
    """A phone on its side with a fingertip tapping beside the screen's square."""
    body = (f'<rect x="{x}" y="{y + 2}" width="30" height="16" rx="3" fill="{NIGHT}"/>'
            f'<rect x="{x + 3}" y="{y + 4}" width="24" height="12" rx="1" fill="{KEY_FILL}"/>'
            f'<rect x="{x + 11}" y="{y + 5}" width="8" height="10" fill="{SNOW_SHADE}"/>')
    for dx in (7, 23):
        body += (f'<circle cx="{x + dx}" cy="{y + 10}" r="2.2" fill="none" stroke="{RED}" stroke-width="1"/>'
                 f'<circle cx="{x + dx}" cy="{y + 10}" r="0.9" fill="{RED}"/>')
    return body


# Each row: the keys (or an icon, or the game's own turn keys) at the left, then the words of `keys`
# under that name.
KEY_ROWS = [
    ("arrows", "turn"),
    ("pause", [("P", None), ("Pause", None)]),
    ("escape", [("Esc", None)]),
    ("music", [("M", None)]),
    ("size", [("F10", None)]),
    ("full", [("F11", None)]),
    ("pad", "pad"),
    ("touch", "phone"),
]


# Where the card leaves room for the turn keys, which the game draws from the player's settings
# (the arrows unless remapped): x, y, width, height in the card's pixels. ui/KeysCard.h holds the
# same rectangle.
TURN_KEYS_SLOT = (6, 33, 50, 17)


def keys_card(lang="cs"):
    """The controls on a card the size of the help text, to be shown on the help panel in its place."""
    w = words(lang)
    body = text(85, 22, w["keys_title"], 15, RED, [(RED_DARK, 0.8)])
    body += f.at(12, 12, 1, f.snowflake(4, ICE, 1.2)) + f.at(158, 12, 1, f.snowflake(4, ICE, 1.2))
    text_x, size, leading = 59, BODY_SIZE, 14
    y = 31
    for name, keys in KEY_ROWS:
        lines = ragged_lines(w["keys"][name], 166 - text_x, size)
        row_h = max(21, leading * len(lines) + 5)
        top = y + (row_h - 17) // 2
        if keys == "turn":
            assert (6, top) == TURN_KEYS_SLOT[:2], (lang, top)
        elif keys == "pad":
            body += pad_icon(9, top - 1)
        elif keys == "phone":
            body += phone_icon(12, top - 2)
        else:
            x = 6
            for label, width in keys:
                cap, cw = key_cap(x, top, label, width)
                body += cap
                x += cw + 3
        first = y + (row_h - leading * len(lines)) // 2 + 10
        for i, ln in enumerate(lines):
            body += text(text_x, first + i * leading, ln, size, BODY_RED, anchor="start")
        y += row_h
    assert y <= 260, (lang, y)       # the OK and page buttons cover the bottom row
    return on_ground(render_body(170, 270, body), WHITE)


def with_turn_keys(card):
    """The card as the game shows it by default: the two arrow keys in the turn keys' slot."""
    x, y = TURN_KEYS_SLOT[:2]
    left, w = key_cap(x, y, "<")
    right, _ = key_cap(x + w + 3, y, ">")
    out = card.convert("RGBA")
    out.alpha_composite(render_body(card.width, card.height, left + right))
    return out.convert("RGB")


def keys_pairs(lang="cs"):
    """The help panel's page buttons, to the keys card and back, both in one size of OK's lettering."""
    w = words(lang)
    labels = (w["keys_button"], w["back_button"])
    size = 18.0
    while True:
        layers = [word_layers(word, size, max(1.6, size * 0.14), "blue") for word in labels]
        if all(n.width <= 90 and n.height <= 18 for n, _ in layers):
            break
        size -= 0.5
    return [on_ground(place(layer, 96, 23), WHITE) for pair in layers for layer in pair]


# The body text's size (and face, where not Comfortaa) of the pictures that carry running text.
TEXT_SETTINGS = {"Image14": (BODY_SIZE,), "Image28": (BODY_SIZE,), "Image25": (BODY_SIZE,)}
