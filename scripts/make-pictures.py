#!/usr/bin/env python3
"""Draws the module's pictures: the object's picture (300), its icon (400), the second icon (401)
and the cursor (402). Run from anywhere; the files are written to hiscore/resources/, whose
resource script takes them in, and committed."""

import os
import struct

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hiscore", "resources")

# The sixteen colours of the standard palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# Letters three pixels wide and five high, enough for a few names and numbers.
GLYPHS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "##.", "..#", "##."],
    "6": [".##", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "##."],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"],
    "E": ["###", "#..", "##.", "#..", "###"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "J": ["..#", "..#", "..#", "#.#", ".#."],
    "M": ["#.#", "###", "###", "#.#", "#.#"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "-": ["...", "...", "###", "...", "..."],
    " ": ["...", "...", "...", "...", "..."],
}


class Canvas:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        """Fills the pixels from (left, top) to (right, bottom), both included."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        self.fill(left, top, right, top, colour)
        self.fill(left, bottom, right, bottom, colour)
        self.fill(left, top, left, bottom, colour)
        self.fill(right, top, right, bottom, colour)

    def text(self, x, y, text, colour):
        for character in text:
            for row, line in enumerate(GLYPHS[character]):
                for column, mark in enumerate(line):
                    if mark == "#":
                        self.put(x + column, y + row, colour)
            x += 4

    def text_right(self, right, y, text, colour):
        self.text(right - (4 * len(text) - 1) + 1, y, text, colour)


def text_width(text):
    return 4 * len(text) - 1


def score_table(width, height, title, rows):
    """A framed table: a title bar, then one band of six pixels per entry, name left, score right."""
    canvas = Canvas(width, height, WHITE)
    canvas.fill(0, 0, width - 1, 6, NAVY)
    canvas.text((width - text_width(title)) // 2, 1, title, WHITE)
    for index, (name, score) in enumerate(rows):
        top = 7 + 6 * index
        band = YELLOW if index == 0 else (WHITE if index % 2 else SILVER)
        canvas.fill(1, top, width - 2, top + 5, band)
        canvas.text(2, top + 1, name, MAROON if index == 0 else BLACK)
        canvas.text_right(width - 3, top + 1, score, RED if index == 0 else NAVY)
    canvas.frame(0, 0, width - 1, height - 1, NAVY)
    return canvas


def trophy():
    """A cup on a plinth with the number one on it."""
    canvas = Canvas(32, 32, TEAL)
    # Bowl: wide at the rim, narrowing to the stem.
    widths = [22, 22, 20, 20, 18, 18, 16, 14, 12, 10, 8]
    for row, width in enumerate(widths):
        left = (32 - width) // 2
        canvas.fill(left, 3 + row, left + width - 1, 3 + row, YELLOW)
        canvas.put(left, 3 + row, OLIVE)
        canvas.put(left + width - 1, 3 + row, OLIVE)
    canvas.fill(5, 3, 26, 3, OLIVE)
    # Handles.
    for y in range(5, 11):
        canvas.put(3, y, OLIVE)
        canvas.put(28, y, OLIVE)
    canvas.fill(3, 4, 5, 4, OLIVE)
    canvas.fill(26, 4, 28, 4, OLIVE)
    canvas.fill(3, 11, 6, 11, OLIVE)
    canvas.fill(25, 11, 28, 11, OLIVE)
    canvas.text(14, 5, "1", MAROON)
    # Stem and plinth.
    canvas.fill(14, 14, 17, 19, OLIVE)
    canvas.fill(10, 20, 21, 21, YELLOW)
    canvas.fill(8, 22, 23, 29, MAROON)
    canvas.frame(8, 22, 23, 29, BLACK)
    canvas.text(12, 24, "HI", YELLOW)
    return canvas


def packed_bitmap(canvas):
    """A 4-bit packed bitmap: BITMAPINFOHEADER, sixteen colours, rows from the bottom up."""
    row_bytes = (canvas.width * 4 + 31) // 32 * 4
    rows = b""
    for y in reversed(range(canvas.height)):
        row = bytearray(row_bytes)
        for x in range(canvas.width):
            row[x // 2] |= canvas.pixels[y][x] << (0 if x % 2 else 4)
        rows += bytes(row)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 4, 0, len(rows),
                         0, 0, 0, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return header + colours + rows


def bitmap_file(canvas):
    packed = packed_bitmap(canvas)
    offset = 14 + 40 + 64
    return struct.pack("<2sIHHI", b"BM", 14 + len(packed), 0, 0, offset) + packed


# The cursor: an arrow whose tip is the hot spot, with a small score table beside it.
# '#' black, 'o' white, '.' transparent.
CURSOR = [
    "#...............................",
    "##..............................",
    "#o#.............................",
    "#oo#............................",
    "#ooo#...........................",
    "#oooo#..........................",
    "#ooooo#.........................",
    "#oooooo#........................",
    "#ooooooo#.......................",
    "#oooooooo#......................",
    "#ooooo#####.....................",
    "#oo#oo#.........................",
    "#o#.#oo#........................",
    "##..#oo#........................",
    "#....#oo#.......................",
    ".....#oo#.......................",
    "......##.....###############....",
    ".............#ooooooooooooo#....",
    ".............#o#####o#####o#....",
    ".............#ooooooooooooo#....",
    ".............###############....",
    ".............#ooooooooooooo#....",
    ".............#o####oooo###o#....",
    ".............#ooooooooooooo#....",
    ".............#o###ooooo##oo#....",
    ".............#ooooooooooooo#....",
    ".............#o####ooo###oo#....",
    ".............#ooooooooooooo#....",
    ".............###############....",
    "................................",
    "................................",
    "................................",
]


def cursor_file(picture):
    """A cursor file holding one 32 by 32 two-colour image with its hot spot at the top left."""
    xor_rows = b""
    and_rows = b""
    for line in reversed(picture):
        xor_bits = 0
        and_bits = 0
        for x, mark in enumerate(line):
            bit = 1 << (31 - x)
            if mark == "o":
                xor_bits |= bit
            elif mark == ".":
                and_bits |= bit
        xor_rows += struct.pack(">I", xor_bits)
        and_rows += struct.pack(">I", and_bits)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor_rows) + len(and_rows),
                         0, 0, 2, 0)
    colours = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + colours + xor_rows + and_rows
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, 0, 0, len(image), 6 + 16)
    return directory + entry + image


def write(name, data):
    with open(os.path.join(RESOURCES, name), "wb") as file:
        file.write(data)


def main():
    assert all(len(line) == 32 for line in CURSOR) and len(CURSOR) == 32
    write("bitmap300.bmp", bitmap_file(score_table(44, 38, "HISCORES", [
        ("ANNA", "9000"), ("BOB", "7500"), ("JOE", "5000"), ("SUE", "2500"), ("TIM", "1000")])))
    write("bitmap400.bmp", bitmap_file(score_table(32, 32, "SCORES", [
        ("ANN", "900"), ("BOB", "750"), ("JOE", "500"), ("SUE", "250")])))
    write("bitmap401.bmp", bitmap_file(trophy()))
    write("cursor402.cur", cursor_file(CURSOR))


if __name__ == "__main__":
    main()
