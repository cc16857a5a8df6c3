"""The couple's window picture, 46x46: red rounded frame, white ground with blue snow dots.

The frame helpers are the shared window-picture style (the other inhabitants use the same frame).
"""
from common import (DARK_RED, GOLD, GOLD_SHADE, INK, RED, SKIN, SKIN_SHADE, SNOW, WOOD, Blob, circle, ellipse,
                    svgDocument)

SIZE = 46
FRAME_RADIUS = 7
FRAME_WIDTH = 3.5
DOT_BLUE = "#7fa6dc"
DOTS = [(7, 9), (12, 20), (8, 31), (38, 8), (35, 18), (39, 29), (21, 7), (27, 12), (16, 12), (31, 27), (24, 4)]
HAIR_DARK = "#4a2c1a"
HAIR_DARK_SHADE = "#2e1a0f"


def part(shapes, fill, shade, shift=1.2, ink=1.0):
    return Blob(0, shapes, fill, shade, inkWidth=ink, shadeShift=shift).svg()


def frameBack():
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="1.3" fill="{DOT_BLUE}"/>' for x, y in DOTS)
    return f'<rect x="0" y="0" width="{SIZE}" height="{SIZE}" rx="{FRAME_RADIUS}" fill="{SNOW}"/>' + dots


def frameFront():
    inset = FRAME_WIDTH / 2 + 0.5
    return (f'<rect x="{inset}" y="{inset}" width="{SIZE - 2 * inset}" height="{SIZE - 2 * inset}" '
            f'rx="{FRAME_RADIUS - inset / 2}" fill="none" stroke="{RED}" stroke-width="{FRAME_WIDTH}"/>'
            f'<rect x="0.5" y="0.5" width="{SIZE - 1}" height="{SIZE - 1}" rx="{FRAME_RADIUS}" fill="none" '
            f'stroke="{DARK_RED}" stroke-width="1"/>'
            f'<rect x="{2 * inset - 0.5}" y="{2 * inset - 0.5}" width="{SIZE - 4 * inset + 1}" '
            f'height="{SIZE - 4 * inset + 1}" rx="{FRAME_RADIUS - inset}" fill="none" stroke="{DARK_RED}" '
            f'stroke-width="0.8"/>')


def couple():
    heart = part(['<path d="M23,16 C19,12.5 15.5,10.5 15.5,7.6 A3.8,3.8 0 0 1 23,6.4 A3.8,3.8 0 0 1 30.5,7.6 '
                  'C30.5,10.5 27,12.5 23,16 Z"/>'], RED, DARK_RED, shift=1.0, ink=0.9)
    # Woman on the left: golden hair falling on bare shoulders.
    womanHairBack = part([ellipse(15.5, 27, 7.5, 9.5)], GOLD, GOLD_SHADE, shift=1.2)
    womanShoulders = part([ellipse(15, 44, 11, 7.5)], SKIN, SKIN_SHADE, shift=1.4)
    womanNeck = part([ellipse(15.5, 35.5, 2.6, 3.5)], SKIN, SKIN_SHADE, shift=0.8, ink=0.8)
    womanFace = part([ellipse(16.3, 27.5, 5.4, 6.3)], SKIN, SKIN_SHADE, shift=1.2)
    womanFringe = part(['<path d="M10.5,26 Q11,19.5 17,20 Q22,20.5 22,25.5 Q18,22.5 14,24.5 Q12,25.5 10.5,26 Z"/>'],
                       GOLD, GOLD_SHADE, shift=0.6, ink=0.8)
    # Man on the right: dark short hair, broader shoulders.
    manShoulders = part([ellipse(32, 44, 12.5, 8)], SKIN, SKIN_SHADE, shift=1.4)
    manNeck = part([ellipse(30.5, 35.5, 3, 3.5)], SKIN, SKIN_SHADE, shift=0.8, ink=0.8)
    manFace = part([ellipse(29.8, 27.5, 5.6, 6.5)], SKIN, SKIN_SHADE, shift=1.2)
    manHair = part(['<path d="M24,26.5 Q23.5,19.5 30,19.6 Q36.5,19.8 35.6,27 Q34.5,23.5 31,23.6 Q27,23.5 24,26.5 Z"/>'],
                   HAIR_DARK, HAIR_DARK_SHADE, shift=0.6, ink=0.8)
    eyes = "".join(f'<rect x="{x}" y="26" width="1" height="2" fill="{INK}" shape-rendering="crispEdges"/>' for x in (14, 18, 28, 31))
    smiles = (f'<path d="M15.5,30.6 Q17,31.8 18.5,30.6" fill="none" stroke="{DARK_RED}" stroke-width="0.8"/>'
              f'<path d="M28.3,30.6 Q29.8,31.8 31.3,30.6" fill="none" stroke="{DARK_RED}" stroke-width="0.8"/>')
    cheeks = "".join(f'<circle cx="{x}" cy="29.3" r="1" fill="#ec8f8f"/>' for x in (13.2, 19.6, 26.5, 33))
    return (heart + womanHairBack + womanShoulders + manShoulders + womanNeck + manNeck + womanFace + manFace
            + womanFringe + manHair + eyes + cheeks + smiles)


def milenciSvg():
    content = f'<clipPath id="inside"><rect x="2" y="2" width="42" height="42" rx="5"/></clipPath>'
    return svgDocument(SIZE, SIZE, frameBack() + content + f'<g clip-path="url(#inside)">{couple()}</g>'
                       + frameFront())
