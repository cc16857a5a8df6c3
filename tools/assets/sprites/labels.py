"""Score popups and the miss marker: heavy white lettering with a night-blue outline, 80x30."""
from common import FONT_FAMILY, NIGHT_BLUE, SNOW, renderSvg, svgDocument

WIDTH, HEIGHT = 80, 30
FONT_SIZE = 16.5
OUTLINE = 4.2  # stroke width; half of it lies outside the letters

LABELS = {
    "label00": "VEDLE!", "label10": "10 !!", "label20": "20 !!", "label40": "40 !!", "label50": "50 !!",
    "label100": "100 !!", "label-20": "-20 !!", "label-50": "-50 !!",
}


def labelSvg(content, size=FONT_SIZE):
    # paint-order puts the stroke under the fill, so the letters keep their full weight.
    body = (f'<text x="{WIDTH / 2}" y="{HEIGHT / 2 + size * 0.36:.2f}" font-family="{FONT_FAMILY}" '
            f'font-weight="bold" font-size="{size}" text-anchor="middle" fill="{SNOW}" stroke="{NIGHT_BLUE}" '
            f'stroke-width="{OUTLINE}" stroke-linejoin="round" paint-order="stroke">{content}</text>')
    return svgDocument(WIDTH, HEIGHT, body)
