"""Makes data/thorazin.ttf, the label font, from Debian's Comfortaa Bold (SIL OFL 1.1).

Usage: make_font.py <Comfortaa-Bold.ttf> <output.ttf>

The OFL lets us ship a modified copy only under a name other than the Reserved Font Name,
so every naming record becomes "thorazin"; the outlines, metrics and hinting stay as they are.
"""
import sys

from fontTools.ttLib import TTFont

FAMILY = "thorazin"
COPYRIGHT = ("Copyright 2011 Johan Aakerlund (aajohan@gmail.com). Modified for the game Kobrlin!: "
             "renamed thorazin. Licensed under the SIL Open Font License 1.1, see thorazin-LICENSE.txt.")

NAMES = {
    0: COPYRIGHT,
    1: FAMILY,            # family
    2: "Regular",         # subfamily: the only style of its own family
    3: "1.0;KOBRLIN;thorazin",  # unique id
    4: FAMILY,            # full name
    5: "Version 1.000",
    6: FAMILY,            # PostScript name
    16: FAMILY,           # typographic family
    17: "Regular",        # typographic subfamily
}

# Czech, and the letters Slovak, Polish and German add (the name box, the pause sign, the hints).
REQUIRED = ("0123456789-\u2212+ AaZz" + "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ" + "äľĺŕôÄĽĹŔÔ" + "ąćęłńśźżĄĆĘŁŃŚŹŻ"
            + "öüßÖÜ„“…")


def main(source, target):
    font = TTFont(source)
    name = font["name"]
    platforms = {(r.platformID, r.platEncID, r.langID) for r in name.names}
    for nameId, text in NAMES.items():
        for platformId, encodingId, languageId in platforms:
            name.setName(text, nameId, platformId, encodingId, languageId)
    leftovers = [r for r in name.names if "comfortaa" in r.toUnicode().lower()]
    assert not leftovers, leftovers

    # One regular style per family: clear the bold flags so no renderer picks a bold variant.
    os2 = font["OS/2"]
    os2.fsSelection = (os2.fsSelection & ~(1 << 5) & ~1) | (1 << 6)
    font["head"].macStyle &= ~1
    # Any digital signature would no longer match the renamed font.
    if "DSIG" in font:
        del font["DSIG"]

    cmap = font.getBestCmap()
    missing = [c for c in REQUIRED if ord(c) not in cmap]
    assert not missing, missing
    # Keep the output identical between runs: fontTools would stamp the current time.
    font["head"].modified = font["head"].created
    font.recalcTimestamp = False
    font.save(target)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
