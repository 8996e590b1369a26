#!/usr/bin/env python3
"""Writes the sources of small help files whose first page Qt once took
minutes to lay out, seeds for fuzz_help, and of pages just within the
viewer's limits, for bench/: one folder per file under OUTDIR, each with
index.html (and its pictures) and NAME.hhp.

    make_help_bombs.py OUTDIR
"""

import os
import struct
import sys
import zlib


def png(width, height, rgb, shaded=False):
    """A PNG of one colour with a palette, as image editors write one (Qt
    converts such a picture again for every time it is drawn), or in full
    colour, shaded from black to it across."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    if shaded:
        kind, palette = 2, b""
        row = b"\0" + b"".join(bytes(c * x // width for c in rgb) for x in range(width))
    else:
        kind, palette = 3, chunk(b"PLTE", bytes(rgb))
        row = b"\0" + b"\0" * width
    header = struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + palette +
            chunk(b"IDAT", zlib.compress(row * height, 9)) + chunk(b"IEND", b""))


def nested(open_tag, close_tag, depth, inner="x"):
    return open_tag * depth + inner + close_tag * depth


# Each: the page's body and its pictures. Sizes are those that froze the
# program, where chmcmd can compile them on a stack of 8 MiB.
BOMBS = {
    "tables20": (nested("<table><tr><td>", "</td></tr></table>", 20), {}),
    "tables2000": (nested("<table><tr><td>", "</td></tr></table>", 2000), {}),
    "word": ("<p>" + "a" * 1_000_000 + "</p>", {}),
    "divs": (nested("<div>", "</div>", 30_000), {}),
    "words": ("<p>" + "ab cd " * 2_700_000 + "</p>", {}),
    "pictures": ('<img src="big.png">' * 40, {"big.png": (4000, 4000)}),
}


# Pages at the viewer's limits: the most it shows of each kind.
EDGES = {
    "edge-deep": (nested("<div>", "</div>", 30) * 333, {}),
    "edge-text": ("<p>" + "ab cd " * 65_000 + "</p>", {}),
    "edge-tables": (nested("<table><tr><td>", "</td></tr></table>", 4, "ab cd " * 4_000), {}),
    "edge-words": ("<p>" + ("a" * 100 + " ") * 1_700 + "</p>", {}),
    "edge-word": ("<p>" + "a" * 14_000 + "</p>", {}),
    "edge-cells": ("<table>" + "<tr><td>1</td><td>2</td></tr>" * 2_000 + "</table>", {}),
    "edge-pictures": ('<img src="shade.png">' * 4, {"shade.png": (2000, 2000)}),
}


def main():
    out = sys.argv[1]
    for name, (body, pictures) in {**BOMBS, **EDGES}.items():
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
            f.write('<html><head><meta charset="utf-8"><title>t</title></head><body>'
                    + body + "</body></html>")
        for picture, (width, height) in pictures.items():
            with open(os.path.join(folder, picture), "wb") as f:
                f.write(png(width, height, (0, 0, 255), shaded=name.startswith("edge")))
        with open(os.path.join(folder, name + ".hhp"), "w") as f:
            f.write(f"[OPTIONS]\nCompiled file={name}.chm\nDefault topic=index.html\n"
                    "Display compile progress=No\n\n[FILES]\nindex.html\n"
                    + "".join(p + "\n" for p in pictures))


if __name__ == "__main__":
    main()
