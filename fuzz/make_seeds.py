#!/usr/bin/env python3
"""Writes the hand-made seed inputs into the corpus folders (safe to run again)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def save(kind, name, data):
    folder = os.path.join(HERE, "corpus", kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


NUMBERS = {
    "decimal-half": b"12.5",
    "odd-half": b"13.5",
    "negative-half": b"-2.5",
    "hex": b"&HFF",
    "hex-16bit": b"&hFFFF",
    "hex-32bit": b"&H7FFFFFFF",
    "hex-too-long": b"&H1FFFFFFFF",
    "octal": b"&O177777",
    "blanks-inside": b"1 2 3",
    "blanks-only": b" \t\n ",
    "beyond-int32": b"3000000000",
    "int32-edge-up": b"2147483647.5",
    "int32-edge-down": b"-2147483648.5",
    "exponent-d": b"1.5D3",
    "exponent-huge": b"1e400",
    "signs": b" - 5",
    "point-twice": b"1.2.3",
    "letters-after": b"12ab",
    "switch-and-handle": b"/p 123",
    "switch-colon": b"/c:1234",
    "switch-only": b"/s",
    "handle-utf16": "/p 4660\u00e9".encode("utf-16-le"),
    "mode-utf16": "/\u0131 12".encode("utf-16-le"),
    "quoted-program": b'"C:\\a b\\saver.scr" /s',
}


def headers(width, height, bits, colours=0, image=0):
    file_header = struct.pack("<2sIHHI", b"BM", 54 + image, 0, 0, 54)
    info = struct.pack("<iiihhiiiiii", 40, width, height, 1, bits, 0, image, 0, 0,
                       colours, 0)
    return file_header + info


def pixels(n):
    return bytes((k * 7 + 1) % 256 for k in range(n))


BITMAPS = {
    "24bit-4x4": headers(4, 4, 24, image=48) + pixels(48),
    "24bit-3x2-padded": headers(3, 2, 24, image=24) + pixels(24),
    "32bit-2x2": headers(2, 2, 32) + pixels(16),
    "16bit-2x2": headers(2, 2, 16) + pixels(4 + 8),
    "8bit-3-colours": headers(4, 2, 8, colours=3) + pixels(16 + 8),
    "8bit-negative-colours": headers(4, 2, 8, colours=-5) + pixels(8),
    "8bit-table-past-end": headers(2, 2, 8, colours=0x7FFFFFFF) + pixels(8),
    "4bit": headers(4, 4, 4) + pixels(12),
    "12bit": headers(2, 2, 12) + pixels(12),
    "short-header": b"BM\x01\x02\x03\x04\x05\x06\x07\x08",
    "cut-in-width": headers(4, 4, 24)[:21],
    "width-minus-one": headers(-1, 4, 24) + pixels(12),
    "height-negative": headers(4, -4, 24) + pixels(48),
    "huge-width": headers(100000, 1, 24) + pixels(12),
    "side-65536": headers(65536, 65536, 24) + pixels(12),
    "largest-sides": headers(0x7FFFFFFF, 0x7FFFFFFF, 32) + pixels(12),
    "bits-beyond": headers(2, 2, 33) + pixels(16),
    "bits-negative": headers(2, 2, -24) + pixels(12),
    "truncated-pixels": headers(8, 8, 24) + pixels(20),
    "picture-3x2-exact": bytes([3, 2, 1]) + pixels(18),
    "picture-5x1-short": bytes([5, 1, 0]) + pixels(7),
}

for name, data in NUMBERS.items():
    save("number_reading", name, data)
for name, data in BITMAPS.items():
    save("bitmap", name, data)
