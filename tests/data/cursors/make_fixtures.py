#!/usr/bin/python3
# Makes the cursor fixtures: source pictures as PNG (written here with zlib only), turned
# into .cur and .ico files by icotool (Debian package icoutils), a writer independent of ours.
# The tests decode each .cur/.ico and compare it with its .png. Run from any folder:
#   /usr/bin/python3 tests/data/cursors/make_fixtures.py
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, size, pixel):
    rows = []
    for y in range(size):
        rows.append(b'\0' + b''.join(struct.pack('BBBB', *pixel(x, y)) for x in range(size)))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    data = zlib.compress(b''.join(rows), 9)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', data) + chunk(b'IEND', b''))


def hole(x, y):
    return (x + 2 * y) % 7 == 0


def many_colours(x, y):
    return (0, 0, 0, 0) if hole(x, y) else ((x * 8) & 255, (y * 8) & 255, 128, 255)


def soft_alpha(x, y):
    return (200, (x * 8) & 255, (y * 8) & 255, (x * 8 + y) & 255)


def few_colours(count):
    colours = [((i * 37) & 255, (i * 91) & 255, (i * 53 + 17) & 255) for i in range(count)]

    def pixel(x, y):
        if hole(x, y):
            return (0, 0, 0, 0)
        return colours[(x // 3 + y * 5) % count] + (255,)
    return pixel


def black_white(x, y):
    if hole(x, y):
        return (0, 0, 0, 0)
    return (255, 255, 255, 255) if (x // 4 + y // 4) % 2 else (0, 0, 0, 255)


def plain(colour):
    return lambda x, y: (0, 0, 0, 0) if hole(x, y) else colour + (255,)


def icotool(*args):
    subprocess.run(['icotool', '-c', *args], check=True, cwd=HERE)


write_png('alpha32.png', 32, soft_alpha)
write_png('rgb24.png', 32, many_colours)
write_png('palette8.png', 32, few_colours(100))
write_png('palette4.png', 32, few_colours(12))
write_png('mono1.png', 32, black_white)
write_png('size16.png', 16, plain((255, 0, 0)))
write_png('size32.png', 32, plain((0, 255, 0)))
write_png('size48.png', 48, plain((0, 0, 255)))

icotool('--cursor', '-X', '3', '-Y', '5', '-o', 'alpha32.cur', 'alpha32.png')
icotool('--cursor', '-X', '31', '-Y', '0', '-o', 'rgb24.cur', 'rgb24.png')
icotool('--cursor', '-X', '7', '-Y', '9', '-o', 'palette8.cur', 'palette8.png')
icotool('--cursor', '-X', '0', '-Y', '31', '-o', 'palette4.cur', 'palette4.png')
icotool('--cursor', '-X', '16', '-Y', '16', '-o', 'mono1.cur', 'mono1.png')
icotool('--cursor', '-X', '2', '-Y', '4', '-o', 'sizes.cur', 'size16.png', 'size48.png', 'size32.png')
icotool('--cursor', '-X', '1', '-Y', '2', '-r', 'alpha32.png', '-o', 'png.cur')
icotool('-o', 'sizes.ico', 'size16.png', 'size48.png', 'size32.png')
