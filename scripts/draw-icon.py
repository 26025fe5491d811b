#!/usr/bin/env python3
"""Draws the engine's icon (ui/resources/palisade.ico): five pointed wooden
stakes in front of a blue disc, at 16, 24, 32, 48 and 256 pixels, 32-bit
with alpha. Run it again after changing the drawing; the build uses the
committed file."""
import math
import struct
import sys
import zlib


def pixel(x, y, size):
    """RGBA colour of the pixel centre (x, y) in an icon of the given size."""
    u, v = (x + 0.5) / size, (y + 0.5) / size          # 0..1, v grows down
    colour = (0, 0, 0, 0)
    if (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.48 ** 2:     # background disc
        shade = int(120 + 80 * (1 - v))
        colour = (30, 70, shade, 255)
    stakes = 5
    width = 0.8 / stakes
    for i in range(stakes):
        left = 0.1 + i * width
        centre = left + width / 2
        top = 0.14 + (0.06 if i % 2 else 0.0)
        half = width * 0.42
        point = top + half * 1.3
        if abs(u - centre) <= half and top <= v <= 0.9:
            if v >= point or abs(u - centre) <= half * (v - top) / (point - top):
                grain = 20 if abs(u - centre) < half * 0.35 else 0
                colour = (181 + grain, 120 + grain, 60, 255)
    if 0.58 <= v <= 0.66 and 0.1 <= u <= 0.9:            # cross beam
        colour = (120, 76, 36, 255)
    return colour


def bmp_image(size):
    """An icon directory entry's image in BMP form (BGRA rows bottom-up + mask)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            rows += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    return header + bytes(rows) + bytes(mask_row * size)


def png_image(size):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw += bytes(pixel(x, y, size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def main(path):
    sizes = [16, 24, 32, 48, 256]
    images = [png_image(s) if s == 256 else bmp_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "ui/resources/palisade.ico")
