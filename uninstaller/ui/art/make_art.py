#!/usr/bin/env python3
"""Draws the uninstaller's pictures and writes them beside this script.

    python3 make_art.py

side_strip.bmp      165 x 301, 8 bits per pixel: the progress dialog's strip
uninstaller_icon.ico 32 x 32, 16 colours: the program's icon
phase_marker.ico    32 x 32, 2 colours: the mark beside a finished phase

The pictures are drawn from the shapes below; change them here and run the
script again rather than editing the generated files.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bitmap_info(width, height, bits, colours):
    # BITMAPINFOHEADER; icons store twice the height (picture + mask).
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, 0, 0, 0,
                       colours, 0)


def palette_bytes(palette):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)


def packed_rows(pixels, width, bits):
    """Bottom-up rows of palette indices, each padded to 4 bytes."""
    out = b''
    per_byte = 8 // bits
    for row in reversed(pixels):
        line = bytearray()
        for x in range(0, width, per_byte):
            value = 0
            for i in range(per_byte):
                value = (value << bits) | (row[x + i] if x + i < width else 0)
            line.append(value)
        while len(line) % 4:
            line.append(0)
        out += bytes(line)
    return out


# ---- bitmap 113: a calm blue strip with a light emblem -------------------

STRIP_W, STRIP_H = 165, 301


def side_strip():
    # Indices 0..191: the gradient from deep navy to steel blue; 252..255:
    # the emblem and rule colours.
    palette = []
    for i in range(192):
        t = i / 191
        palette.append((int(12 + t * 48), int(28 + t * 80), int(72 + t * 110)))
    palette += [(0, 0, 0)] * (252 - len(palette))
    palette += [(150, 180, 215), (200, 215, 235), (235, 240, 248), (255, 255, 255)]
    light, pale, white = 253, 254, 255
    pixels = []
    cx, cy = STRIP_W // 2, 92
    for y in range(STRIP_H):
        row = []
        for x in range(STRIP_W):
            value = min(191, y * 191 // (STRIP_H - 1))
            # Emblem: a diamond outline with a V inside it.
            d = abs(x - cx) + abs(y - cy)
            if 44 <= d <= 47:
                value = pale
            elif -24 <= y - cy <= 20 and abs(x - cx) <= 22:
                # The V: two strokes meeting at the bottom point.
                depth = y - (cy - 24)           # 0 at the top of the V
                half = 22 - depth * 22 // 44    # where each stroke lies
                if abs(abs(x - cx) - half) <= 3:
                    value = white
            # Three thin rules near the bottom.
            if y in (236, 244, 252) and 24 <= x < STRIP_W - 24:
                value = light
            row.append(value)
        pixels.append(row)
    data = packed_rows(pixels, STRIP_W, 8)
    info = bitmap_info(STRIP_W, STRIP_H, 8, 256)
    colours = palette_bytes(palette)
    offset = 14 + len(info) + len(colours)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    return header + info + colours + data


# ---- icons ----------------------------------------------------------------

VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
         (128, 0, 128), (0, 128, 128), (192, 192, 192), (128, 128, 128),
         (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
         (0, 255, 255), (255, 255, 255)]
BLACK, OLIVE, NAVY, GREY, YELLOW, BLUE, WHITE = 0, 3, 4, 8, 11, 12, 15
CLEAR = None


def icon_file(pixels, bits, palette):
    size = 32
    colours = palette_bytes(palette)
    image = packed_rows([[0 if p is CLEAR else p for p in row] for row in pixels],
                        size, bits)
    mask = packed_rows([[1 if p is CLEAR else 0 for p in row] for row in pixels],
                       size, 1)
    body = bitmap_info(size, size * 2, bits, 0) + colours + image + mask
    count = len(palette) if len(palette) < 256 else 0
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size, size, count, 0, 1, bits, len(body), 22)
    return directory + entry + body


def uninstaller_icon():
    """An open box with a blue arrow leaving it upwards."""
    p = [[CLEAR] * 32 for _ in range(32)]

    def fill(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                p[y][x] = c

    # Box: dark back rim, yellow front, black outline.
    fill(4, 15, 27, 17, OLIVE)
    fill(4, 18, 27, 29, YELLOW)
    fill(4, 18, 27, 18, BLACK)
    for x in range(4, 28):
        p[15][x] = BLACK
        p[29][x] = BLACK
    for y in range(15, 30):
        p[y][4] = BLACK
        p[y][27] = BLACK
    fill(8, 22, 23, 23, OLIVE)       # a strip of tape across the front
    # Arrow: shaft and head, navy outline around blue.
    fill(13, 9, 18, 20, NAVY)
    fill(14, 10, 17, 20, BLUE)
    for row in range(8):
        y = 2 + row
        fill(15 - row, y, 16 + row, y, NAVY)
        if row > 0:
            fill(16 - row, y, 15 + row, y, BLUE)
    fill(9, 10, 22, 10, NAVY)
    return icon_file(p, 4, VGA16)


def phase_marker():
    """A black disc with a white tick, clear around it."""
    p = [[CLEAR] * 32 for _ in range(32)]
    cx = cy = 15.5
    for y in range(32):
        for x in range(32):
            if (x - cx) ** 2 + (y - cy) ** 2 <= 13.5 ** 2:
                p[y][x] = 0
    tick = [(8, 16), (13, 21), (23, 10)]
    for (x0, y0), (x1, y1) in zip(tick, tick[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            for dy in range(-1, 2):
                for dx in range(-1, 2):
                    p[y + dy][x + dx] = 1
    return icon_file(p, 1, [(0, 0, 0), (255, 255, 255)])


def main():
    for name, data in (('side_strip.bmp', side_strip()),
                       ('uninstaller_icon.ico', uninstaller_icon()),
                       ('phase_marker.ico', phase_marker())):
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
