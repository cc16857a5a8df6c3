#!/usr/bin/env python3
"""Packs the files the web page brings beside the program, one pack per language and stage.

web-packs.py STAGES ASSETS SOUNDS DIST
  STAGES  kobrlin-page-languages --stages: "CODE menu|round FILE" lines
  ASSETS  the assets folder; SOUNDS: the build's Ogg effects (sounds/NAME.wav travels as NAME.ogg)
  DIST    where DIST/menu-CODE.pack and DIST/round-CODE.pack go

A pack is a little-endian 32-bit length, that many bytes of JSON ([[path, size], ...] in order),
then each file's bytes in that order; the page writes each to /assets/<path>.
"""
import json
import os
import struct
import sys


def main():
    stages, assets, sounds, dist = sys.argv[1:5]
    packs = {}
    with open(stages, encoding="utf-8") as f:
        for line in f:
            code, stage, path = line.split()
            if stage not in ("menu", "round") or ".." in path.split("/"):
                raise SystemExit(f"web-packs.py: bad line {line!r}")
            packs.setdefault(f"{stage}-{code}.pack", []).append(path)
    for name, paths in sorted(packs.items()):
        index, blobs = [], []
        for path in paths:
            if path.startswith("sounds/") and path.endswith(".wav"):
                source = os.path.join(sounds, os.path.basename(path)[:-4] + ".ogg")
            else:
                source = os.path.join(assets, path)
            with open(source, "rb") as f:
                data = f.read()
            index.append([path, len(data)])
            blobs.append(data)
        header = json.dumps(index, separators=(",", ":")).encode()
        with open(os.path.join(dist, name), "wb") as out:
            out.write(struct.pack("<I", len(header)))
            out.write(header)
            for data in blobs:
                out.write(data)


if __name__ == "__main__":
    main()
