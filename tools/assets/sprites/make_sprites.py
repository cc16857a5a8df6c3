"""Builds every playfield sprite into assets/sprites/*.bmp, each language's twins of the lettered ones
into assets/sprites/<code>/, and the review pictures in docs/."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from common import KEY, flattenKeyed, readBmp, renderSvg, writeBmp, writePng
from gifts import GIFTS, HEIGHT as GIFT_H, WIDTH as GIFT_W, giftSvg
from labels import GIFT_WORDS, TWINS, HEIGHT as LABEL_H, LABELS, WIDTH as LABEL_W, labelSvg
from milenci import SIZE as MILENCI_SIZE, milenciSvg
from namesti import HEIGHT as FIELD_H, WIDTH as FIELD_W, namestiSvg
from santa import KICKS, STANCES, renderSanta

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "sprites")
DOCS = os.path.join(ROOT, "docs")
SHEET_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
SANTA_AT = (170, 190)      # where the game draws Santa on the playfield
GIFT_X, GIFT_KICK_Y = 190, 200  # the gifts' column and the row they are kicked along


def buildAll():
    pictures = {"namesti": renderSvg(namestiSvg(), FIELD_W, FIELD_H).convert("RGB")}
    for name in GIFTS:
        pictures[name] = flattenKeyed(renderSvg(giftSvg(name), GIFT_W, GIFT_H))
        requireMargin(name, pictures[name])
    for name, pose in list(STANCES.items()) + list(KICKS.items()):
        pictures[name] = renderSanta(pose)
    # The frame's own dark red rim is its outline; the corners are the only see-through.
    pictures["milenci"] = flattenKeyed(renderSvg(milenciSvg(), MILENCI_SIZE, MILENCI_SIZE), outline=False)
    for name, content in LABELS.items():
        pictures[name] = flattenKeyed(renderSvg(labelSvg(content), LABEL_W, LABEL_H), outline=False)
    return pictures


def buildTwins(lang):
    pictures = {name: flattenKeyed(renderSvg(giftSvg(name, word), GIFT_W, GIFT_H))
                for name, word in GIFT_WORDS[lang].items()}
    for name, (content, size) in TWINS[lang].items():
        pictures[name] = flattenKeyed(renderSvg(labelSvg(content, size), LABEL_W, LABEL_H), outline=False)
    return pictures


def requireMargin(name, picture):
    """A gift touching its box edge would have its outline cut off there."""
    px = picture.load()
    w, h = picture.size
    edge = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    touching = [p for p in edge if px[p] != KEY]
    if touching:
        raise ValueError(f"{name} touches the edge of its box at {touching[:4]}")


def checker(image, scale):
    """Enlarged copy with the see-through shown as a checkerboard."""
    big = image.resize((image.width * scale, image.height * scale), Image.NEAREST)
    px = big.load()
    for y in range(big.height):
        for x in range(big.width):
            if px[x, y] == KEY:
                px[x, y] = (205, 212, 222) if (x // 6 + y // 6) % 2 else (232, 236, 242)
    return big


def contactSheet(pictures):
    scale, pad = 2, 8
    rows = [["namesti"],
            list(GIFTS)[:6], list(GIFTS)[6:],
            list(STANCES)[:4] + ["milenci"], list(STANCES)[4:],
            list(KICKS),
            list(LABELS)[:4], list(LABELS)[4:]]
    tiles = [[checker(pictures[n], scale) for n in row] for row in rows]
    width = max(sum(t.width + pad for t in row) + pad for row in tiles)
    height = sum(max(t.height for t in row) + pad for row in tiles) + pad
    sheet = Image.new("RGB", (width, height), (90, 100, 120))
    y = pad
    for row in tiles:
        x = pad
        for t in row:
            sheet.paste(t, (x, y))
            x += t.width + pad
        y += max(t.height for t in row) + pad
    return sheet


def blit(target, sprite, x, y):
    src = sprite.load()
    dst = target.load()
    for sy in range(sprite.height):
        for sx in range(sprite.width):
            tx, ty = x + sx, y + sy
            if 0 <= tx < target.width and 0 <= ty < target.height and src[sx, sy] != KEY:
                dst[tx, ty] = src[sx, sy]


def onGround(ground, sprite, x, y, scale):
    """A crop of the playfield at (x, y) the sprite's size, with the sprite on it, enlarged."""
    tile = ground.crop((x, y, x + sprite.width, y + sprite.height))
    blit(tile, sprite, 0, 0)
    return tile.resize((tile.width * scale, tile.height * scale), Image.NEAREST)


def caption(sheet, x, y, words):
    font = ImageFont.truetype(SHEET_FONT, 12)
    ImageDraw.Draw(sheet).text((x, y), words, font=font, fill=(240, 244, 250))


def groundSheet(ground, pictures, names, places, titles, perRow3):
    """Each sprite on the playfield where the game shows it: one row at 1x, then rows at 3x."""
    pad, label = 8, 16
    one = [onGround(ground, pictures[n], *places[n], 1) for n in names]
    font = ImageFont.truetype(SHEET_FONT, 12)
    slots = [max(t.width, int(font.getlength(title)) + 4) for t, title in zip(one, titles)]
    three = [onGround(ground, pictures[n], *places[n], 3) for n in names]
    rows3 = [three[i:i + perRow3] for i in range(0, len(three), perRow3)]
    width = max(sum(s + pad for s in slots) + pad,
                max(sum(t.width + pad for t in row) + pad for row in rows3))
    height = pad + one[0].height + label + pad + sum(t[0].height + label + pad for t in rows3)
    sheet = Image.new("RGB", (width, height), (90, 100, 120))
    x, y = pad, pad
    for tile, title, slot in zip(one, titles, slots):
        sheet.paste(tile, (x, y))
        caption(sheet, x, y + tile.height + 1, title)
        x += slot + pad
    y += one[0].height + label + pad
    k = 0
    for row in rows3:
        x = pad
        for tile in row:
            sheet.paste(tile, (x, y))
            caption(sheet, x + 2, y + tile.height + 1, titles[k])
            x += tile.width + pad
            k += 1
        y += row[0].height + label + pad
    return sheet


def stanceSheet(pictures):
    names = list(STANCES) + list(KICKS)
    titles = [f"{n} ({i + 1})" for i, n in enumerate(STANCES)] + ["kick left", "kick right", "kick up"]
    places = {n: (SANTA_AT[0], SANTA_AT[1]) for n in names}
    return groundSheet(pictures["namesti"], pictures, names, places, titles, 4)


def giftSheet(pictures):
    # Every gift where it falls past the cobbles, and once more on the snow at the kick row.
    names = list(GIFTS)
    places = {n: (GIFT_X, 120) for n in names}
    over = groundSheet(pictures["namesti"], pictures, names, places, names, 6)
    places = {n: (40, GIFT_KICK_Y) for n in names}
    snow = groundSheet(pictures["namesti"], pictures, names, places, names, 6)
    sheet = Image.new("RGB", (max(over.width, snow.width), over.height + snow.height), (90, 100, 120))
    sheet.paste(over, (0, 0))
    sheet.paste(snow, (0, over.height))
    return sheet


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(DOCS, exist_ok=True)
    pictures = buildAll()
    for name, picture in pictures.items():
        writeBmp(picture, os.path.join(OUT, name + ".bmp"))
    for lang in TWINS:
        os.makedirs(os.path.join(OUT, lang), exist_ok=True)
        for name, picture in buildTwins(lang).items():
            requireMargin(name, picture)
            writeBmp(picture, os.path.join(OUT, lang, name + ".bmp"))
    # Review pictures are made from the written files, so they show exactly what ships.
    shipped = {name: readBmp(os.path.join(OUT, name + ".bmp")) for name in pictures}
    writePng(contactSheet(shipped), os.path.join(DOCS, "contact-sprites.png"))
    writePng(stanceSheet(shipped), os.path.join(DOCS, "stances.png"))
    writePng(giftSheet(shipped), os.path.join(DOCS, "gifts.png"))
    print(f"{len(pictures)} sprites written to {OUT}")


if __name__ == "__main__":
    sys.exit(main())
