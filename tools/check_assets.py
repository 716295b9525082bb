#!/usr/bin/python3
"""Print the JPEG and icon layout of the generated assets and complain
when it drifts from what the program expects.

    check_assets.py [ASSETS_DIR]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# name: (width, height, progressive, scans or None, restart interval or None)
EXPECT = {
    "panorama_2048.jpg": (2048, 2048, False, None, 256),
    "panorama_1024.jpg": (1024, 1024, False, None, 128),
    "notice_medium.jpg": (610, 80, False, None, None),
    "notice_low.jpg": (610, 80, False, None, None),
    "help.jpg": (650, 286, True, 7, None),
}


def jpeg_layout(data):
    """Walk the marker segments; entropy-coded data is skipped by length
    of the scan, which ends at the next marker that is not RSTn or a
    stuffed 0xFF00."""
    info = {"scans": 0, "dri": None, "sof": None, "rst": 0}
    i = 2
    assert data[:2] == b"\xff\xd8", "no SOI"
    while i < len(data):
        if data[i] != 0xFF:
            raise ValueError("lost sync at %d" % i)
        m = data[i + 1]
        if m == 0xD9:
            break
        seglen = struct.unpack(">H", data[i + 2:i + 4])[0]
        seg = data[i + 4:i + 2 + seglen]
        if m in (0xC0, 0xC1, 0xC2):
            prec, h, w, n = struct.unpack(">BHHB", seg[:6])
            comps = [(seg[6 + 3 * k], seg[7 + 3 * k] >> 4, seg[7 + 3 * k] & 15)
                     for k in range(n)]
            info["sof"] = (m, prec, w, h, comps)
        elif m == 0xDD:
            info["dri"] = struct.unpack(">H", seg[:2])[0]
        i += 2 + seglen
        if m == 0xDA:
            info["scans"] += 1
            # skip entropy-coded data
            while True:
                if data[i] == 0xFF and data[i + 1] != 0:
                    if 0xD0 <= data[i + 1] <= 0xD7:
                        info["rst"] += 1
                        i += 2
                        continue
                    break
                i += 1
    return info


def check_jpeg(path, exp):
    w, h, prog, scans, dri = exp
    info = jpeg_layout(open(path, "rb").read())
    m, prec, fw, fh, comps = info["sof"]
    bad = []
    if (fw, fh) != (w, h):
        bad.append("size %dx%d" % (fw, fh))
    if m != (0xC2 if prog else 0xC0):
        bad.append("SOF%d" % (m - 0xC0))
    if prec != 8 or len(comps) != 3:
        bad.append("precision %d, %d components" % (prec, len(comps)))
    if any((hs, vs) != (1, 1) for _, hs, vs, in comps):
        bad.append("chroma subsampled %s" % comps)
    if scans is not None and info["scans"] != scans:
        bad.append("%d scans" % info["scans"])
    if info["dri"] != dri:
        bad.append("restart interval %s" % info["dri"])
    print("%-18s %5d bytes  %dx%d SOF%d %d-bit comps=%s scans=%d DRI=%s RST=%d %s"
          % (os.path.basename(path), os.path.getsize(path), fw, fh, m - 0xC0,
             prec, [(c[1], c[2]) for c in comps], info["scans"], info["dri"],
             info["rst"], "BAD: " + "; ".join(bad) if bad else "ok"))
    return not bad


def check_icon(path):
    data = open(path, "rb").read()
    bad = []
    if len(data) != 7358:
        bad.append("length %d" % len(data))
    if struct.unpack("<HHH", data[:6]) != (0, 1, 1):
        bad.append("ICONDIR")
    if struct.unpack("<BBBBHHII", data[6:22]) != (48, 48, 0, 0, 1, 24, 7336, 22):
        bad.append("entry %s" % (struct.unpack("<BBBBHHII", data[6:22]),))
    hdr = struct.unpack("<IiiHHIIiiII", data[22:62])
    if hdr[:6] != (40, 48, 96, 1, 24, 0) or hdr[6] not in (0, 7296) or any(hdr[7:]):
        bad.append("header %s" % (hdr,))
    mask = data[62 + 6912:]
    # rows are stored bottom first; count opaque pixels per row from the top
    widths = []
    for r in range(48):
        row = mask[(47 - r) * 8:(47 - r) * 8 + 6]
        widths.append(sum(8 - bin(b).count("1") for b in row))
    if widths[:42] != [48] * 42 or widths[42:47] != [12] * 5 or widths[47] != 29:
        bad.append("opaque widths %s" % widths)
    print("%-18s %5d bytes  opaque per row: 42x48, 5x%d, 1x%d %s"
          % ("orvento.ico", len(data), widths[42], widths[47],
             "BAD: " + "; ".join(bad) if bad else "ok"))
    return not bad


def main():
    d = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "assets")
    ok = all([check_jpeg(os.path.join(d, n), e) for n, e in EXPECT.items()])
    ok = check_icon(os.path.join(d, "orvento.ico")) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
