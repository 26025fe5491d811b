#!/usr/bin/env python3
"""Draws the wizard's bitmaps into ui/resources: the side image (bitmap 2,
212 x 424, 24 bits), the banner (bitmap 3, 600 x 64, 24 bits) and the button
images Next/OK, Cancel/No, Browse and Retry (bitmaps 4-7, 64 x 64, 32 bits
with alpha). Run it again after changing a drawing; the build uses the
committed files."""
import math
import os
import struct
import sys


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def stakes(u, v, count, top, bottom, colour):
    """Pointed wooden stakes across 0..1 of the width; colour or None."""
    width = 1.0 / count
    index = int(u / width)
    if index >= count:
        return None
    centre = (index + 0.5) * width
    half = width * 0.40
    peak = top + (0.03 if index % 2 else 0.0)
    point = peak + half * 1.6
    offset = abs(u - centre)
    if offset > half or v < peak or v > bottom:
        return None
    if v < point and offset > half * (v - peak) / (point - peak):
        return None
    grain = 18 if offset < half * 0.3 else (-14 if offset > half * 0.8 else 0)
    return tuple(max(0, min(255, c + grain)) for c in colour)


def side_pixel(x, y, w, h):
    u, v = (x + 0.5) / w, (y + 0.5) / h
    sky = mix((38, 84, 150), (150, 196, 228), v / 0.62)
    colour = sky
    # a low sun behind the fence
    if (u - 0.68) ** 2 + ((v - 0.50) * h / w) ** 2 < 0.13 ** 2:
        colour = (250, 214, 120)
    if v > 0.60:
        colour = mix((70, 130, 60), (36, 80, 34), (v - 0.60) / 0.40)
    stake = stakes(u, v, 5, 0.44, 0.84, (176, 116, 58))
    if stake:
        colour = stake
    if 0.66 <= v <= 0.69:
        colour = (118, 74, 36)
    return colour


def banner_pixel(x, y, w, h):
    u, v = (x + 0.5) / w, (y + 0.5) / h
    colour = mix((255, 255, 255), (214, 228, 244), (u - 0.35) / 0.65)
    if u > 0.86:
        local = (u - 0.86) / 0.14
        stake = stakes(local, v, 3, 0.12, 0.92, (176, 116, 58))
        if stake:
            colour = stake
    if v > 0.95:
        colour = (150, 170, 200)
    return colour


def inside_polygon(px, py, points):
    inside = False
    for i in range(len(points)):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % len(points)]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


def near_segment(px, py, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) <= width


def next_shape(u, v):
    return inside_polygon(u, v, [(0.12, 0.38), (0.52, 0.38), (0.52, 0.16), (0.90, 0.50),
                                 (0.52, 0.84), (0.52, 0.62), (0.12, 0.62)])


def cancel_shape(u, v):
    return near_segment(u, v, (0.2, 0.2), (0.8, 0.8), 0.11) or near_segment(u, v, (0.8, 0.2), (0.2, 0.8), 0.11)


def browse_shape(u, v):
    tab = 0.14 <= u <= 0.46 and 0.20 <= v <= 0.34
    body = 0.10 <= u <= 0.90 and 0.28 <= v <= 0.82
    return tab or body


def retry_shape(u, v):
    r = math.hypot(u - 0.5, v - 0.52)
    angle = math.degrees(math.atan2(v - 0.52, u - 0.5)) % 360
    ring = 0.22 <= r <= 0.36 and not (290 <= angle <= 350)
    head = inside_polygon(u, v, [(0.62, 0.06), (0.94, 0.30), (0.60, 0.42)])
    return ring or head


BUTTONS = {
    "button-next.bmp": (next_shape, (40, 150, 60)),
    "button-cancel.bmp": (cancel_shape, (200, 50, 40)),
    "button-browse.bmp": (browse_shape, (222, 170, 40)),
    "button-retry.bmp": (retry_shape, (40, 100, 200)),
}


def button_pixel(shape, colour, x, y, size):
    """Premultiplied BGRA with 4 x 4 supersampling for soft edges."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            if shape((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size):
                hits += 1
    alpha = hits / 16
    shade = mix(colour, (255, 255, 255), 0.25 * (1 - y / size))
    return tuple(int(round(c * alpha)) for c in shade) + (int(round(255 * alpha)),)


def bmp(width, height, bits, pixel):
    """A bottom-up BI_RGB bitmap file; pixel gives RGB or premultiplied RGBA."""
    stride = (width * bits // 8 + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            p = pixel(x, y)
            row += bytes((p[2], p[1], p[0])) + (bytes((p[3],)) if bits == 32 else b"")
        rows += row + bytes(stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + bytes(rows)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "ui", "resources")
    images = {
        "side.bmp": bmp(212, 424, 24, lambda x, y: side_pixel(x, y, 212, 424)),
        "banner.bmp": bmp(600, 64, 24, lambda x, y: banner_pixel(x, y, 600, 64)),
    }
    for name, (shape, colour) in BUTTONS.items():
        images[name] = bmp(64, 64, 32, lambda x, y, s=shape, c=colour: button_pixel(s, c, x, y, 64))
    for name, data in images.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
