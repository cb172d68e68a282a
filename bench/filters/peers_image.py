#!/usr/bin/env python3
"""Writes the filter benchmarks' test picture as a 16-bit binary PPM, sample for sample the image
of filter_bench.h: red rises from left to right, green from top to bottom, blue stays at 30000,
with fine noise from the same linear congruential generator (one draw per pixel).

Usage: peers_image.py WIDTH HEIGHT OUT.ppm
"""
import sys
from array import array


def write_image(w, h, path):
    reds = [x * 50000 // w + 8000 for x in range(w)]
    r = 12345
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n65535\n" % (w, h))
        for y in range(h):
            green = y * 50000 // h + 6000
            row = array("H", bytes(6 * w))
            i = 0
            for red in reds:
                r = (r * 1664525 + 1013904223) & 0xFFFFFFFF
                n = (r >> 24) - 128
                v = red + n * 8
                row[i] = 0 if v < 0 else 65535 if v > 65535 else v
                v = green + n * 8
                row[i + 1] = 0 if v < 0 else 65535 if v > 65535 else v
                v = 30000 + n * 16
                row[i + 2] = 0 if v < 0 else 65535 if v > 65535 else v
                i += 3
            if sys.byteorder == "little":
                row.byteswap()
            f.write(row.tobytes())


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: peers_image.py WIDTH HEIGHT OUT.ppm")
    write_image(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3])
