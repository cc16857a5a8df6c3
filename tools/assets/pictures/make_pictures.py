"""Builds the window pictures, the program icon, the cursor and the look-at-me sheets.

Run through build.sh. Writes assets/pictures/*, assets/icon/*, data/cursor.cur and
docs/contact-pictures.png, then checks them. Each language's twins of the pictures that carry words
go to assets/pictures/<code>/, with docs/contact-english.png, docs/contact-<code>.png and
docs/keys-card.png; a twin whose words are the Czech ones is not written, the game shows the Czech
file. The window as the game
shows these pictures is rendered by the game itself: tools/docs/screenshots.sh.
"""
import os
import struct
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)

from pics import icons, pictures as pc, scene, sheets  # noqa: E402
from pics.words import LANGUAGES, words  # noqa: E402
from pics.common import (BAR_GREY, BAR_GREY2, EXIT_KEY, KEY_GREEN, write_bmp, write_jpeg,  # noqa: E402
                         write_png)

PICTURES = os.path.join(ROOT, "assets", "pictures")
TWIN_LANGUAGES = [lang for lang in LANGUAGES if lang != "cs"]
ICON_DIR = os.path.join(ROOT, "assets", "icon")
CURSOR = os.path.join(ROOT, "data", "cursor.cur")
DOCS = os.path.join(ROOT, "docs")
CURSOR_HOTSPOT = (1, 1)

# control -> (size, kind, see-through colour); kind "jpg" or "bmp"
TABLE = {
    "Image1": ((640, 480), "jpg", None), "Image2": ((46, 46), "bmp", KEY_GREEN),
    "Image3": ((46, 46), "bmp", KEY_GREEN), "santa1": ((60, 60), "bmp", KEY_GREEN),
    "Image4": ((34, 34), "bmp", BAR_GREY), "Image5": ((37, 37), "bmp", BAR_GREY),
    "Image11": ((64, 32), "bmp", EXIT_KEY), "menu": ((64, 32), "bmp", EXIT_KEY),
    "zvukoff": ((29, 31), "bmp", None), "zvukon": ((41, 32), "bmp", None),
    "Image22": ((55, 14), "bmp", BAR_GREY2), "pomalu2": ((55, 14), "bmp", BAR_GREY2),
    "rychle1": ((53, 14), "bmp", BAR_GREY2), "rychle2": ((53, 14), "bmp", BAR_GREY2),
    "Image6": ((200, 100), "jpg", None), "Image7": ((58, 23), "jpg", None),
    "Image8": ((58, 23), "jpg", None), "nosave": ((116, 24), "jpg", None),
    "Image10": ((116, 24), "jpg", None), "Image9": ((200, 30), "jpg", None),
    "nosave2": ((116, 24), "jpg", None), "ok2": ((58, 23), "jpg", None),
    "Image12": ((640, 480), "jpg", None), "Image13": ((111, 34), "jpg", None),
    "start2": ((111, 34), "jpg", None), "Image15": ((111, 34), "jpg", None),
    "Image16": ((111, 34), "jpg", None), "Image17": ((129, 31), "jpg", None),
    "Image18": ((111, 34), "jpg", None), "help2": ((111, 34), "jpg", None),
    "odkazy2": ((129, 31), "jpg", None), "exit2": ((111, 34), "jpg", None),
    "score2": ((111, 34), "jpg", None), "Image14": ((170, 270), "jpg", None),
    "Image19": ((170, 270), "jpg", None), "Image20": ((170, 270), "jpg", None),
    # The keys card for the help panel and its page buttons there (to the card, back to the help).
    "Image25": ((170, 270), "jpg", None), "Image26": ((96, 23), "jpg", None),
    "klavesy2": ((96, 23), "jpg", None), "Image27": ((96, 23), "jpg", None), "zpet2": ((96, 23), "jpg", None),
    # The help text where a touch has been seen: taps instead of the arrow keys.
    "Image28": ((170, 270), "jpg", None),
    # The day's round, left of START, and its lit twin.
    "Image29": ((107, 38), "jpg", None), "denni2": ((107, 38), "jpg", None),
}

# The pictures that carry words: each has an English twin of the same size.
LETTERED = ["Image1", "Image11", "menu", "Image22", "pomalu2", "rychle1", "rychle2", "Image6", "Image7",
            "Image8", "nosave", "Image10", "Image9", "nosave2", "ok2", "Image12", "Image13", "start2",
            "Image15", "Image16", "Image17", "Image18", "help2", "odkazy2", "exit2", "score2", "Image14",
            "Image19", "Image20", "Image25", "Image26", "klavesy2", "Image27", "zpet2", "Image28",
            "Image29", "denni2"]


# The two full-window scenes are painted, soft-edged but for their banner: a coarser luma keeps the
# JPEGs of Czech and English together within the budget below, the bytes they took before their
# chroma was quantised finely.
SCENE_QUALITY = (72, 92)
JPEG_BUDGET = 665_000  # 650 000 before the day's button and its twins


def write_picture(img, name, lang, tmp):
    kind = TABLE[name][1]
    if kind == "bmp":
        write_bmp(img, path_of(name, lang), tmp)
    else:
        write_jpeg(img, path_of(name, lang), tmp, *([SCENE_QUALITY] if name in ("Image1", "Image12") else []))


def make_all(lang="cs"):
    p = {}
    w = words(lang)
    p["Image1"] = scene.image1(lang)
    p["Image12"] = scene.image12(lang)
    if lang == "cs":
        p["Image2"], p["Image3"], p["santa1"] = pc.image2(), pc.image3(), pc.santa1()
        p["Image4"], p["Image5"] = pc.image4(), pc.image5()
        p["zvukon"], p["zvukoff"] = pc.music_switch()
    p["Image11"], p["menu"] = pc.exit_pair(lang)
    p["Image22"], p["pomalu2"] = pc.speed_pair(w["slow"], 55)
    p["rychle1"], p["rychle2"] = pc.speed_pair(w["fast"], 53)
    p["Image6"], p["Image7"], p["Image10"], p["Image9"] = pc.image6(lang), pc.image7(lang), pc.image10(lang), pc.image9(lang)
    p["Image8"], p["ok2"] = pc.ok_pair(lang)
    p["nosave"], p["nosave2"] = pc.nosave_pair(lang)
    p.update(pc.menu_buttons(lang))
    p["Image14"], p["Image19"], p["Image20"] = pc.image14(lang), pc.image19(lang), pc.image20(lang)
    p["Image28"] = pc.image14(lang, touch=True)  # the help where a touch has been seen
    p["Image25"] = pc.keys_card(lang)
    p["Image26"], p["klavesy2"], p["Image27"], p["zpet2"] = pc.keys_pairs(lang)
    return p


def round_length():
    """The longest round as the help states it, from the round's own constants: the clock's ticks
    and the one after them that ends the round, 1.1 s each ("2\u00a0min\u00a013\u00a0s")."""
    def constant(header, name):
        with open(os.path.join(ROOT, "game", header), encoding="utf-8") as fh:
            for line in fh:
                if f" {name} = " in line:
                    return int(line.split("=")[1].strip().rstrip(";"))
        raise KeyError(name)
    seconds = round((constant("Round.h", "kRoundTicks") + 1) * constant("Timers.h", "kClockTickUs") / 1e6)
    return f"{seconds // 60}\u00a0min\u00a0{seconds % 60}\u00a0s"


def path_of(name, lang="cs"):
    return os.path.join(PICTURES if lang == "cs" else os.path.join(PICTURES, lang), f"{name}.{TABLE[name][1]}")


def check_written(problems, twins):
    files = [(name, path_of(name)) for name in TABLE]
    files += [(name, path_of(name, lang)) for lang, names in twins.items() for name in names]
    for name, path in files:
        size, kind, key = TABLE[name]
        with open(path, "rb") as fh:
            head = fh.read(64)
        img = Image.open(path)
        if img.size != size:
            problems.append(f"{path}: size {img.size}, wanted {size}")
        if kind == "bmp":
            bpp = struct.unpack_from("<H", head, 28)[0]
            if head[:2] != b"BM" or bpp != 24 or struct.unpack_from("<I", head, 14)[0] != 40:
                problems.append(f"{name}: not a 24-bit BITMAPINFOHEADER bitmap (bpp {bpp})")
        else:
            if img.mode != "RGB" or img.info.get("progressive") or img.info.get("progression"):
                problems.append(f"{name}: not a baseline colour JPEG ({img.mode})")
            if b"Exif" in head or img.info.get("exif"):
                problems.append(f"{name}: carries metadata")
        if key is None:
            continue
        rgb = img.convert("RGB")
        if rgb.getpixel((0, size[1] - 1)) != key:
            problems.append(f"{name}: bottom-left pixel is {rgb.getpixel((0, size[1] - 1))}, not {key}")
        near = sum(1 for c in rgb.getdata() if c != key and max(abs(c[i] - key[i]) for i in range(3)) < 12)
        if near:
            problems.append(f"{name}: {near} pixels close to the see-through colour")
        if key == KEY_GREEN:
            greenish = sum(1 for r, g, b in rgb.getdata() if (r, g, b) != key and g > 200 and r < 70 and b < 70)
            if greenish:
                problems.append(f"{name}: {greenish} green-looking opaque pixels")
    czech_bytes = sum(os.path.getsize(path_of(name)) for name in TABLE if TABLE[name][1] == "jpg")
    jpeg_bytes = czech_bytes + sum(os.path.getsize(path_of(n, "en")) for n in twins["en"] if TABLE[n][1] == "jpg")
    if jpeg_bytes > JPEG_BUDGET:
        problems.append(f"the Czech and English JPEGs take {jpeg_bytes} bytes, over the budget of {JPEG_BUDGET}")
    # the menu buttons lie on the white card: their ground must be the card's white
    card = Image.open(path_of("Image12")).convert("RGB")
    for name, x, y in (("Image13", 135, 168), ("Image15", 135, 208), ("Image16", 135, 248),
                       ("Image17", 127, 288), ("Image18", 135, 328), ("Image29", 24, 168)):
        w, h = TABLE[name][0]
        for cx, cy in ((x - 2, y + h // 2), (x + w + 1, y + h // 2), (x + 2, y - 2), (x + 2, y + h + 1)):
            c = card.getpixel((cx, cy))
            if min(c) < 250:
                problems.append(f"card not white next to {name} at {cx},{cy}: {c}")


def main():
    for d in [PICTURES, ICON_DIR, os.path.dirname(CURSOR), DOCS] + [os.path.join(PICTURES, l) for l in TWIN_LANGUAGES]:
        os.makedirs(d, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        p = make_all()
        for name, (size, kind, _) in TABLE.items():
            assert p[name].size == size, (name, p[name].size)
            write_picture(p[name], name, "cs", tmp)

        # every language's twins, only where its words differ from the Czech ones
        twins = {}
        for lang in TWIN_LANGUAGES:
            p_lang = make_all(lang)
            twins[lang] = [name for name in LETTERED if p_lang[name].tobytes() != p[name].tobytes()]
            folder = os.path.join(PICTURES, lang)
            for name in os.listdir(folder):
                if os.path.splitext(name)[0] not in twins[lang]:
                    os.remove(os.path.join(folder, name))
            for name in twins[lang]:
                write_picture(p_lang[name], name, lang, tmp)
        english = twins["en"]

        # program icon: 24-bit colour with a 1-bit mask, plus PNG renderings
        ico32 = icons.icon(32)
        with open(os.path.join(ICON_DIR, "kobrlin.ico"), "wb") as fh:
            fh.write(icons.ico_bytes(ico32, bits=24))
        for size in (32, 48, 64, 128, 192, 256, 512):  # 192 and 512: the web page's app icons
            write_png(icons.icon(size), os.path.join(ICON_DIR, f"kobrlin-{size}.png"), tmp)

        # cursor: 32-bit colour with alpha and its AND mask
        with open(CURSOR, "wb") as fh:
            fh.write(icons.ico_bytes(icons.cursor(), bits=32, cursor_hotspot=CURSOR_HOTSPOT))

        problems = []
        check_written(problems, twins)
        for lang in LANGUAGES:
            for key in ("help", "help_touch"):
                if round_length() not in words(lang)[key]:
                    problems.append(f"the {lang} {key} text does not give the round's length, {round_length()}")

        # sheets from the files as written, so they show what the game will show
        written = {name: Image.open(path_of(name)).convert("RGB") for name in TABLE}
        entries = [(n, written[n], TABLE[n][2]) for n in TABLE if TABLE[n][0][0] < 320]
        entries += [("kobrlin.ico 32", icons.icon(32), None), ("cursor.cur", icons.cursor(), None)]
        entries += [(n, written[n], None) for n in ("Image1", "Image12")]
        write_png(sheets.contact_sheet(entries), os.path.join(DOCS, "contact-pictures.png"), tmp)

        written_en = dict(written)
        written_en.update({name: Image.open(path_of(name, "en")).convert("RGB") for name in english})
        pairs, big = [], []
        sprites = os.path.join(ROOT, "assets", "sprites")
        if os.path.exists(os.path.join(sprites, "en", "label00.bmp")):
            pairs += [(f"label00 {lang}", Image.open(os.path.join(sprites, *sub, "label00.bmp")).convert("RGB"),
                       KEY_GREEN) for lang, sub in (("cs", ()), ("en", ("en",)))]
        for name in english:
            key = TABLE[name][2]
            pair = [(f"{name} cs", written[name], key), (f"{name} en", written_en[name], key)]
            (big if TABLE[name][0][0] >= 320 else pairs).extend(pair)
        write_png(sheets.contact_sheet(pairs + big), os.path.join(DOCS, "contact-english.png"), tmp)
        # The game draws the turn keys into the card's slot; the sheet shows the arrows it draws by default.
        cards = [dict(w, Image25=pc.with_turn_keys(w["Image25"])) for w in (written, written_en)]
        write_png(sheets.keys_sheet(*cards), os.path.join(DOCS, "keys-card.png"), tmp)
        # the other languages' twins beside the Czech pictures, one sheet each
        for lang in TWIN_LANGUAGES[1:]:
            theirs = {name: Image.open(path_of(name, lang)).convert("RGB") for name in twins[lang]}
            label = os.path.join(sprites, lang, "label00.bmp")
            pairs = ([(f"label00 {lang}", Image.open(label).convert("RGB"), KEY_GREEN)]
                     if os.path.exists(label) else [])
            big = []
            for name in twins[lang]:
                pair = [(f"{name} cs", written[name], TABLE[name][2]), (f"{name} {lang}", theirs[name], TABLE[name][2])]
                (big if TABLE[name][0][0] >= 320 else pairs).extend(pair)
            write_png(sheets.contact_sheet(pairs + big), os.path.join(DOCS, f"contact-{lang}.png"), tmp)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        sys.exit(1)
    counts = ", ".join(f"{len(names)} {lang}" for lang, names in twins.items())
    print(f"{len(TABLE)} pictures, twins {counts}, icon, cursor and sheets written")


if __name__ == "__main__":
    main()
