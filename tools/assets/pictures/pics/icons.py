"""The program icon and the mouse cursor, with a small writer for Windows .ico/.cur files."""
import struct

from PIL import Image

from . import figures as f
from .common import ICE, INK, RED, render, render_body, svg_doc


def icon_svg_body():
    """32 x 32 units: Santa's head in a white square with a light-blue frame and snow dots."""
    b = f'<rect x="0.5" y="0.5" width="31" height="31" rx="4" fill="#ffffff" stroke="{ICE}" stroke-width="2.2"/>'
    b += f'<rect x="0.5" y="0.5" width="31" height="31" rx="4" fill="none" stroke="#5aa6d8" stroke-width="0.6"/>'
    b += f'<g fill="{ICE}">' + "".join(f'<circle cx="{x}" cy="{y}" r="1.1"/>' for x, y in
                                       ((5, 6), (27, 5), (4, 24), (28, 26), (16, 3.6), (5, 15), (28, 16))) + "</g>"
    b += f.at(3.5, 2.8, 0.27, f.santa_head(1.4 / 0.27, detail=False))
    return b


def icon(size):
    return render(svg_doc(32, 32, icon_svg_body()), size, size)


def cursor_body():
    """32 x 32: a candy-striped arrow with a holly sprig; tip at (1, 1)."""
    arrow = "M1.5 1.5 L1.5 22 L6.5 17.5 L10.5 26.5 L14.5 24.8 L10.6 16 L17.5 16 Z"
    cid = "arrowclip"
    b = f'<clipPath id="{cid}"><path d="{arrow}"/></clipPath>'
    b += f'<path d="{arrow}" fill="#ffffff"/>'
    stripes = "".join(f'<path d="M{-10 + i * 6} 0 l30 30 l0 3.2 l-30 -30 Z" />' for i in range(-3, 8))
    b += f'<g clip-path="url(#{cid})" fill="{RED}">{stripes}</g>'
    b += f'<path d="{arrow}" fill="none" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
    b += f.at(13, 19, 0.4, f.holly(1.3 / 0.4))
    return b


def cursor():
    return render_body(32, 32, cursor_body())


def _dib(img, bits):
    """BITMAPINFOHEADER + XOR bitmap + AND mask, bottom-up, for a square RGBA image."""
    w, h = img.size
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b, a = px[x, y]
            if bits == 24:
                row += bytes((b, g, r) if a >= 128 else (0, 0, 0))
            else:
                row += bytes((b, g, r, a))
        row += b"\0" * (-len(row) % 4)
        xor += row
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray((w + 7) // 8)
        for x in range(w):
            if px[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        row += b"\0" * (-len(row) % 4)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bits, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_bytes(img, bits=24, cursor_hotspot=None):
    """One-entry .ico (type 1) or, with a hot spot, .cur (type 2)."""
    w, h = img.size
    dib = _dib(img, bits)
    kind = 1 if cursor_hotspot is None else 2
    planes, count = (1, bits) if cursor_hotspot is None else cursor_hotspot
    return (struct.pack("<HHH", 0, kind, 1)
            + struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, planes, count, len(dib), 22) + dib)
