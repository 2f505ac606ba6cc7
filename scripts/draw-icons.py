#!/usr/bin/env python3
"""Draws the page's icons as PNG files from the program's own icon (app/desktop/shiftstack.svg, rounded
rectangles on a rounded square), for the web app's manifest, the favicon and the home screens:

  icon-192.png, icon-512.png        the icon as it is, corners rounded, outside transparent
  icon-maskable-512.png             full bleed: the background fills the square, the blocks inside the
                                    middle 80 % that every mask shape keeps
  apple-touch-icon.png (180 px)     full bleed; the home screen rounds its corners itself
  icon-32.png                       the favicon, for browsers without SVG favicons
  icon.svg                          the icon itself, the SVG favicon

Plain Python (zlib for the PNG): each pixel's cover by a rounded rectangle comes from its distance to the
shape, which gives smooth edges without sampling.

  python3 scripts/draw-icons.py OUTPUT_FOLDER
"""
import math
import os
import shutil
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SOURCE = os.path.join(os.path.dirname(__file__), "..", "app", "desktop", "shiftstack.svg")


def read_icon(path):
    root = ElementTree.parse(path).getroot()
    size = float(root.get("viewBox").split()[2])
    shapes = []
    for rect in root.iter("{http://www.w3.org/2000/svg}rect"):
        x, y = float(rect.get("x", 0)), float(rect.get("y", 0))
        width, height = float(rect.get("width")), float(rect.get("height"))
        fill = rect.get("fill").lstrip("#")
        colour = tuple(int(fill[i : i + 2], 16) for i in (0, 2, 4))
        shapes.append((x, y, width, height, float(rect.get("rx", 0)), colour))
    return size, shapes


def cover(px, py, shape):
    """How much of the pixel centred at (px, py) the rounded rectangle covers, 0 to 1."""
    x, y, width, height, radius, _ = shape
    # Distance from the centre of the rectangle, folded into one quarter.
    qx = abs(px - (x + width / 2)) - (width / 2 - radius)
    qy = abs(py - (y + height / 2)) - (height / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return min(max(0.5 - outside, 0.0), 1.0)


def render(size, shapes, pixels):
    """RGBA rows of a pixels x pixels image of shapes in a size x size square, each over the last."""
    scale = pixels / size
    image = [[0.0, 0.0, 0.0, 0.0] for _ in range(pixels * pixels)]
    for shape in shapes:
        x, y, width, height, radius, colour = shape
        scaled = (x * scale, y * scale, width * scale, height * scale, radius * scale, colour)
        left, top = max(int(x * scale) - 1, 0), max(int(y * scale) - 1, 0)
        right = min(int(math.ceil((x + width) * scale)) + 1, pixels)
        bottom = min(int(math.ceil((y + height) * scale)) + 1, pixels)
        for row in range(top, bottom):
            for column in range(left, right):
                alpha = cover(column + 0.5, row + 0.5, scaled)
                if alpha <= 0:
                    continue
                pixel = image[row * pixels + column]
                kept = 1 - alpha
                out = alpha + pixel[3] * kept
                for channel in range(3):
                    pixel[channel] = (colour[channel] * alpha + pixel[channel] * pixel[3] * kept) / out
                pixel[3] = out
    rows = []
    for row in range(pixels):
        line = bytearray([0])
        for pixel in image[row * pixels : (row + 1) * pixels]:
            line += bytes([round(pixel[0]), round(pixel[1]), round(pixel[2]), round(pixel[3] * 255)])
        rows.append(bytes(line))
    return rows


def write_png(path, pixels, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", pixels, pixels, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        out.write(chunk(b"IEND", b""))


def full_bleed(size, shapes, keep):
    """The background as a plain square, the rest scaled by `keep` about the centre."""
    background = (0, 0, size, size, 0, shapes[0][5])
    middle = size / 2
    inner = [
        (middle + (x - middle) * keep, middle + (y - middle) * keep, w * keep, h * keep, r * keep, colour)
        for x, y, w, h, r, colour in shapes[1:]
    ]
    return [background] + inner


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw-icons.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    size, shapes = read_icon(SOURCE)
    pictures = [
        ("icon-192.png", 192, shapes),
        ("icon-512.png", 512, shapes),
        # Masks keep a circle of 80 % of the width: the blocks, which fill the icon to 11 % of its edge,
        # are brought in to fit it.
        ("icon-maskable-512.png", 512, full_bleed(size, shapes, 0.72)),
        ("apple-touch-icon.png", 180, full_bleed(size, shapes, 0.9)),
        ("icon-32.png", 32, shapes),
    ]
    for name, pixels, drawn in pictures:
        write_png(os.path.join(out, name), pixels, render(size, drawn, pixels))
    shutil.copyfile(SOURCE, os.path.join(out, "icon.svg"))


if __name__ == "__main__":
    main()
