"""Prints how far apart the twelve gifts stay for the eye, in grey and for the three dichromacies.

    tools/assets/sprites/colour_blind.py [SPRITES_FOLDER]     # default: assets/sprites

Each gift is laid on the cobbles' grey as the game shows it; two gifts differ by the mean CIELAB
distance (dE76) of their pixels where either is drawn. Grey is the luminance alone; protanopia,
deuteranopia and tritanopia are Machado, Oliveira and Fernandes's (2009) matrices at severity 1,
applied in linear RGB. For each view: the closest pair and its distance, the vibrator against the
skateboard, and the T-shirt's lettering against the shirt. Needs python3-numpy and python3-pil.
"""
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
GIFTS = ["mobil", "tele", "plet", "condom", "gel", "vibr", "prkno", "bryle", "triko", "hul", "palka", "lampa"]
KEY = (0, 255, 0)
COBBLES = (150, 154, 162)

MACHADO = {
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
}


def to_linear(c):
    c = c / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def view(linear, name):
    if name == "normal":
        return linear
    if name == "grey":
        y = linear @ np.array([0.2126, 0.7152, 0.0722])
        return np.repeat(y[..., None], 3, axis=-1)
    return np.clip(linear @ np.array(MACHADO[name]).T, 0, 1)


def lab(linear):
    xyz = linear @ np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]).T
    xyz /= np.array([0.9505, 1.0, 1.089])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], axis=-1)


def load(folder, name):
    rgb = np.asarray(Image.open(os.path.join(folder, name + ".bmp")).convert("RGB")).astype(float)
    mask = np.all(rgb == KEY, axis=-1)
    rgb[mask] = COBBLES
    return to_linear(rgb), ~mask


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites")
    gifts = {g: load(folder, g) for g in GIFTS}
    for name in ("normal", "grey", "protanopia", "deuteranopia", "tritanopia"):
        labs = {g: lab(view(lin, name)) for g, (lin, _) in gifts.items()}
        pairs = {}
        for i, a in enumerate(GIFTS):
            for b in GIFTS[i + 1:]:
                either = gifts[a][1] | gifts[b][1]
                pairs[(a, b)] = float(np.linalg.norm(labs[a] - labs[b], axis=-1)[either].mean())
        (ca, cb), closest = min(pairs.items(), key=lambda kv: kv[1])
        # The T-shirt's lettering: the mean distance of its letter pixels from the shirt's white.
        lin, _ = gifts["triko"]
        shirt = lab(view(lin, name))
        letters = shirt[19:26, 12:29].reshape(-1, 3)
        ground = np.median(shirt[28:33, 13:28].reshape(-1, 3), axis=0)
        spread = np.linalg.norm(letters - ground, axis=-1)
        print(f"{name:13s} closest {ca}-{cb} {closest:5.1f}  vibr-prkno {pairs[('vibr', 'prkno')]:5.1f}  "
              f"COOL on the shirt {np.percentile(spread, 90):5.1f}")


if __name__ == "__main__":
    main()
