"""Score popups and the miss marker, 80x30: heavy lettering, gains white on night blue, losses and the
miss red on dark red, each ringed with a thin snow-white rim so it reads over dark trees as over snow;
the miss marker on a snow plate ringed dark red besides."""
from common import DARK_RED, FONT_FAMILY, NIGHT_BLUE, RED, SNOW, renderSvg, svgDocument

WIDTH, HEIGHT = 80, 30
FONT_SIZE = 16.5
OUTLINE = 3.4  # stroke width; half of it lies outside the letters
RIM = 2.4      # the light rim around the outline, on top of its width
LOSS_INK = "#4a0a0a"

LABELS = {
    "label00": "VEDLE!", "label10": "10 !!", "label20": "20 !!", "label40": "40 !!", "label50": "50 !!",
    "label100": "100 !!", "label-20": "-20 !!", "label-50": "-50 !!",
}
# Each language's twins of the labels that carry words, with the size that keeps them inside the
# box; the score popups are numbers and stay as they are.
TWINS = {
    "en": {"label00": ("MISSED!", 15.5)},
    "sk": {"label00": ("VEDĽA!", FONT_SIZE)},
    "pl": {"label00": ("PUDŁO!", FONT_SIZE)},
    "de": {"label00": ("DANEBEN!", 13.5)},
}
# Each language's lettering of the gifts that carry a Czech word: the wool basket says what is in it.
GIFT_WORDS = {"en": {"plet": "KNIT"}, "sk": {"plet": "VLNA"}, "pl": {"plet": "WEŁNA"}, "de": {"plet": "WOLLE"}}


def isLoss(content):
    return content.startswith("-") or not content[0].isdigit()


def labelSvg(content, size=FONT_SIZE):
    fill, ink = (RED, LOSS_INK) if isLoss(content) else (SNOW, NIGHT_BLUE)
    common = (f'x="{WIDTH / 2}" y="{HEIGHT / 2 + size * 0.36:.2f}" font-family="{FONT_FAMILY}" '
              f'font-weight="bold" font-size="{size}" text-anchor="middle" stroke-linejoin="round"')
    # Three layers, widest first: the light rim, the dark outline, the letters at full weight.
    body = (f'<text {common} fill="{SNOW}" stroke="{SNOW}" stroke-width="{OUTLINE + RIM}">{content}</text>'
            f'<text {common} fill="{ink}" stroke="{ink}" stroke-width="{OUTLINE}">{content}</text>'
            f'<text {common} fill="{fill}">{content}</text>')
    if not content[0].isdigit() and not content.startswith("-"):
        # The miss sign stands on a plate of its own: the rules draw it at most at 200/255, and
        # without one the cobbles and the plaza's rim show through its letters.
        body = (f'<rect x="2" y="2" width="{WIDTH - 4}" height="{HEIGHT - 4}" rx="6" fill="{SNOW}" '
                f'stroke="{LOSS_INK}" stroke-width="1.4"/>') + body
    if isLoss(content):
        # A darker lower half gives the red letters the same one step of shade as the rest.
        body += (f'<clipPath id="lower"><rect x="0" y="{HEIGHT / 2 + 1}" width="{WIDTH}" height="{HEIGHT}"/>'
                 f'</clipPath><text {common} fill="{DARK_RED}" clip-path="url(#lower)" opacity="0.45">'
                 f'{content}</text>')
    return svgDocument(WIDTH, HEIGHT, body)
