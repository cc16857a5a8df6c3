"""Contact sheet of every picture and the two mock-ups composed at the layout positions.

See-through works as in the game: every pixel of the bottom-left pixel's colour is left out.
"""
from PIL import Image, ImageDraw, ImageFont

LABEL_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
UI_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def cut_key(img, key):
    """RGBA copy with every pixel of `key` see-through."""
    rgba = img.convert("RGBA")
    px = rgba.load()
    for y in range(rgba.height):
        for x in range(rgba.width):
            if px[x, y][:3] == key:
                px[x, y] = (0, 0, 0, 0)
    return rgba


def checker(w, h, cell=8):
    img = Image.new("RGB", (w, h), (236, 236, 236))
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range((y // cell % 2) * cell, w, cell * 2):
            d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(200, 200, 200))
    return img


def contact_sheet(entries, width=1320):
    """entries: (name, PIL image, key colour or None); small pictures at 2x, full-window ones at 1x."""
    font = ImageFont.truetype(LABEL_FONT, 12)
    tiles = []
    for name, img, key in entries:
        scale = 1 if img.width >= 320 else 2
        big = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
        see_through = key is not None or img.mode == "RGBA"
        ground = checker(big.width, big.height) if see_through else Image.new("RGB", big.size, (255, 255, 255))
        if see_through:
            cut = cut_key(big, key) if key is not None else big
            ground.paste(cut, (0, 0), cut)
        else:
            ground.paste(big.convert("RGB"), (0, 0))
        label = f"{name}  {img.width}x{img.height}" + (f"  key {key[0]},{key[1]},{key[2]}" if key else "")
        lw = int(font.getlength(label))
        tile = Image.new("RGB", (max(ground.width, lw) + 8, ground.height + 24), (250, 250, 252))
        tile.paste(ground, (4, 4))
        ImageDraw.Draw(tile).text((4, ground.height + 7), label, font=font, fill=(33, 64, 110))
        tiles.append(tile)
    rows, row, x = [], [], 0
    for t in tiles:
        if row and x + t.width > width:
            rows.append(row)
            row, x = [], 0
        row.append(t)
        x += t.width + 8
    rows.append(row)
    height = sum(max(t.height for t in r) + 8 for r in rows) + 8
    sheet = Image.new("RGB", (width, height), (214, 222, 234))
    y = 8
    for r in rows:
        x = 8
        for t in r:
            sheet.paste(t, (x, y))
            x += t.width + 8
        y += max(t.height for t in r) + 8
    return sheet


class Screen:
    """A 640 x 480 window being composed, with picture controls placed as in the layout."""

    def __init__(self, base):
        self.img = base.convert("RGBA")

    def pic(self, img, x, y, key=None, box=None):
        if box:                                  # centred in its box, cut to it
            bx, by, bw, bh = box
            ox, oy = int((bw - img.width) / 2), int((bh - img.height) / 2)
            x, y = bx + ox, by + oy
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            src = cut_key(img, key) if key else img.convert("RGBA")
            layer.paste(src, (x, y))
            clip = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            clip.paste(layer.crop((bx, by, bx + bw, by + bh)), (bx, by))
            self.img.alpha_composite(clip)
            return
        src = cut_key(img, img.convert("RGB").getpixel((0, img.height - 1))) if key else img.convert("RGBA")
        self.img.alpha_composite(src, (x, y))

    def rect(self, x, y, w, h, fill, outline=None, width=1):
        ImageDraw.Draw(self.img).rectangle([x, y, x + w - 1, y + h - 1], fill=fill, outline=outline, width=width)

    def label(self, x, y, s, size, colour, box=None):
        font = ImageFont.truetype(UI_FONT, size)
        d = ImageDraw.Draw(self.img)
        if box:
            bx, by, bw, bh = box
            tw = d.textlength(s, font=font)
            d.text((bx + (bw - tw) / 2, by + (bh - size) / 2 - 2), s, font=font, fill=colour)
        else:
            d.text((x, y), s, font=font, fill=colour)


def playfield_stand_in(caption="hrací plocha"):
    img = Image.new("RGB", (425, 296), (226, 233, 244))
    d = ImageDraw.Draw(img)
    for x in range(-296, 425, 24):
        d.line([(x, 0), (x + 296, 296)], fill=(214, 223, 237), width=6)
    d.rectangle([0, 0, 424, 295], outline=(150, 165, 190))
    font = ImageFont.truetype(LABEL_FONT, 16)
    d.text((212, 148), f"{caption} 425×296", font=font, fill=(120, 135, 160), anchor="mm")
    return img


def game_screen(p, dialog=False, playfield=None, name="jmeno"):
    s = Screen(p["Image1"])
    s.pic(p["Image2"], 536, 152, key=True)
    s.pic(p["Image3"], 32, 304, key=True)
    for x in (24, 72, 120):
        s.pic(p["santa1"], x, 408, key=True)
    s.label(280, 450, "1250", 20, (0, 128, 0))
    s.pic(p["Image4"], 248, 445, key=True)
    s.pic(p["Image5"], 360, 443, key=True)
    s.label(400, 450, "87", 20, (0, 128, 0))
    s.pic(p["menu" if dialog else "Image11"], 538, 445, key=True)
    s.pic(p["zvukoff"], 192, 445)
    s.pic(p["zvukon"], 191, 445)
    s.pic(p["pomalu2" if dialog else "Image22"], 472, 448, key=True)
    s.pic(p["rychle1"], 473, 464, key=True)
    s.pic(playfield if playfield is not None else playfield_stand_in(), 72, 33)
    if dialog:
        gx, gy = 128, 112
        s.rect(gx, gy, 350, 225, (255, 255, 255), (0, 128, 192), 2)
        s.pic(p["Image6"], gx + 72, gy + 2)
        s.label(0, 0, "1250", 20, (0, 128, 192), box=(gx + 1, gy + 96, 348, 33))
        s.pic(p["Image7"], gx + 64, gy + 135)
        s.pic(p["Image8"], gx + 280, gy + 167)
        s.pic(p["nosave2"], gx + 16, gy + 167)
        s.pic(p["Image10"], 0, 0, box=(gx + 1, gy + 72, 348, 24))
        s.pic(p["Image9"], 0, 0, box=(gx + 1, gy + 192, 348, 30))
        s.rect(gx + 120, gy + 136, 145, 19, (255, 255, 255), (160, 160, 160))
        s.label(gx + 123, gy + 138, name, 11, (0, 0, 0))
    return s.img.convert("RGB")


def menu_screen(p, panel=None, hover="start2"):
    s = Screen(p["Image12"])
    for name, x, y in (("Image13", 135, 168), ("Image15", 135, 208), ("Image16", 135, 248),
                       ("Image17", 127, 288), ("Image18", 135, 328), ("Image29", 24, 168)):
        s.pic(p[name], x, y)
    twin_at = {"start2": (135, 168), "help2": (135, 208), "score2": (135, 248),
               "odkazy2": (127, 289), "exit2": (135, 328), "denni2": (24, 168)}
    if hover:
        s.pic(p[hover], *twin_at[hover])
    px, py = 352, 112
    if panel:
        s.rect(px, py, 177, 289, (255, 255, 255))
    if panel == "napoveda":
        s.pic(p["Image14"], px + 1, py + 1)
        s.pic(p["Image8"], px + 112, py + 264)
    elif panel == "klavesy":
        # The keys card in the help panel, with the page button that leads back to the help text.
        s.pic(p["Image25"], px + 1, py + 1)
        s.pic(p["Image27"], px + 8, py + 264)
        s.pic(p["Image8"], px + 112, py + 264)
    elif panel == "hiskore":
        s.pic(p["Image19"], 0, 0, box=(px, py + 48, 177, 257))
        s.pic(p["ok2"], px + 112, py + 264)
        s.label(0, 0, "1250", 27, (0, 128, 192), box=(px, py + 104, 177, 49))
        s.label(0, 0, "Ježíšek", 16, (0, 128, 192), box=(px, py + 208, 177, 49))
    elif panel == "links":
        s.pic(p["Image20"], 0, 0, box=(px, py, 177, 270))
        s.pic(p["Image8"], px + 112, py + 264)
    return s.img.convert("RGB")


def grid(images, cols):
    w, h = images[0].size
    rows = (len(images) + cols - 1) // cols
    out = Image.new("RGB", (cols * w + (cols - 1) * 8, rows * h + (rows - 1) * 8), (40, 40, 48))
    for i, im in enumerate(images):
        out.paste(im, ((i % cols) * (w + 8), (i // cols) * (h + 8)))
    return out


def keys_sheet(p_cs, p_en):
    """The help panel showing the keys card in both languages at actual size, then the panel and
    both page buttons (normal and hover) at 3x."""
    px, py, pw, ph = 352, 112, 177, 289
    screens = [menu_screen(p, "klavesy", "help2") for p in (p_cs, p_en)]
    top = grid(screens, 2)
    panels = [sc.crop((px, py, px + pw, py + ph)).resize((pw * 3, ph * 3), Image.NEAREST) for sc in screens]
    buttons = []
    for p in (p_cs, p_en):
        strip = Image.new("RGB", (96 * 2 + 8, 23 * 2 + 8), (255, 255, 255))
        for i, name in enumerate(("Image26", "klavesy2", "Image27", "zpet2")):
            strip.paste(p[name], ((i % 2) * 104, (i // 2) * 31))
        buttons.append(strip.resize((strip.width * 3, strip.height * 3), Image.NEAREST))
    row = max(b.height for b in buttons)
    out = Image.new("RGB", (top.width, top.height + 8 + ph * 3 + 8 + row), (40, 40, 48))
    out.paste(top, (0, 0))
    for i, panel in enumerate(panels):
        out.paste(panel, (i * (panel.width + 8), top.height + 8))
    for i, b in enumerate(buttons):
        out.paste(b, (i * (b.width + 8), top.height + 8 + ph * 3 + 8))
    return out
