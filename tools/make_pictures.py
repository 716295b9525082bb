#!/usr/bin/python3
"""Draw the small pictures the screen saver embeds.

    make_pictures.py OUT_DIR [PREVIEW_DIR]

Writes notice_medium.jpg, notice_low.jpg, help.jpg and orvento.ico into
OUT_DIR. PNG copies for looking at go to PREVIEW_DIR (default /tmp).
The JPEGs go through cjpeg so their layout is fixed: 4:4:4 baseline for
the notices, a seven-scan progressive file for the help picture.
Needs Debian's python3-pil and libjpeg-turbo-progs.
"""
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

TOOLS = os.path.dirname(os.path.abspath(__file__))
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
LIB = "/usr/share/fonts/truetype/liberation2/"

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (226, 0, 0)
MID_GREY = (128, 128, 128)


def font(name, size):
    return ImageFont.truetype(name, size)


def save_jpeg(img, path, *cjpeg_args):
    """Write img through cjpeg so the JPEG layout is ours, not PIL's."""
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "in.ppm")
        img.convert("RGB").save(ppm)
        subprocess.run(["cjpeg", *cjpeg_args, "-outfile", path, ppm],
                       check=True)


# ------------------------------------------------------------------ notices

def fitted(name, size, text, width):
    """Largest font up to size whose text fits in width pixels."""
    while size > 6:
        f = font(name, size)
        if f.getlength(text) <= width:
            return f
        size -= 1
    return font(name, size)


def draw_runs(draw, y, runs, fnt, width):
    """Centre a line made of (text, colour) runs on one baseline."""
    total = sum(fnt.getlength(t) for t, _ in runs)
    x = (width - total) / 2
    for t, col in runs:
        draw.text((x, y), t, font=fnt, fill=col, anchor="ls")
        x += fnt.getlength(t)


def notice(word_tr, word_en):
    w, h = 610, 80
    img = Image.new("RGB", (w, h), WHITE)
    d = ImageDraw.Draw(img)
    head_tr = [("OPEN GL Destekli Orvento Panoramik Fotoğraf ", RED),
               (word_tr, BLACK), (" Kalitede Çalışıyor", RED)]
    head_en = [("OPEN GL Supported Orvento Panoramic works in ", RED),
               (word_en, BLACK), (" Quality", RED)]
    expl_tr = ("Bilgisayar Konfigürasyonunuz veya Ekran Kartınızın Open GL "
               "Desteği Yüksek Çözünürlüğü desteklemiyor olabilir")
    expl_en = ("Maybe your computer graphic cards not support high quality "
               "OPEN GL")
    # one headline size for both languages, sized for the longer line
    longest = max(("".join(t for t, _ in r) for r in (head_tr, head_en)),
                  key=len)
    hf = fitted(LIB + "LiberationSans-Bold.ttf", 16, longest, w - 10)
    ef = fitted(LIB + "LiberationSans-Regular.ttf", 11, expl_tr, w - 10)
    # baselines: headline, explanation, gap, headline, explanation
    draw_runs(d, 18, head_tr, hf, w)
    draw_runs(d, 32, [(expl_tr, MID_GREY)], ef, w)
    draw_runs(d, 57, head_en, hf, w)
    draw_runs(d, 71, [(expl_en, MID_GREY)], ef, w)
    return img


# ------------------------------------------------------------------ help

KEY_GREY = (226, 226, 226)
CAP_COLOURS = {
    "white": (252, 252, 252),
    "green": (120, 204, 96),
    "red": (242, 96, 48),
    "blue": (150, 204, 244),
    "yellow": (250, 224, 72),
}

PANELS = [
    # (Turkish title, English title, columns, keys)
    # key: (grid column, grid row, name, Turkish, English, cap colour)
    ("DİĞER TUŞLAR", "OTHER KEYS", 2, [
        (0, 0, "F9", "Geri", "Back", KEY_GREY),
        (1, 0, "F1", "Yardım", "Help", KEY_GREY),
        (0, 1, "F2", "Geniş Açı", "Widest", KEY_GREY),
        (1, 1, "F10", "Çıkış", "Exit", KEY_GREY)]),
    ("YÖN TUŞLARI", "SIDE KEYS", 3, [
        (1, 0, "\u2191", "Yukarı", "Up", KEY_GREY),
        (0, 1, "\u2190", "Sola", "Left", KEY_GREY),
        (1, 1, "\u2193", "Aşağı", "Down", KEY_GREY),
        (2, 1, "\u2192", "Sağa", "Right", KEY_GREY)]),
    ("RENK TUŞLARI", "COLOR KEYS", 3, [
        (0, 0, "F3", "Gerçek", "Original", CAP_COLOURS["white"]),
        (1, 0, "F4", "Renk", "Color", CAP_COLOURS["green"]),
        (2, 0, "F5", "Renk", "Color", CAP_COLOURS["red"]),
        (0, 1, "F6", "Renk", "Color", CAP_COLOURS["blue"]),
        (1, 1, "F7", "Renk", "Color", CAP_COLOURS["yellow"]),
        (2, 1, "F8", "Az Işık", "Light", CAP_COLOURS["white"])]),
    ("YAKINLAŞTIRMA", "ZOOM KEYS", 2, [
        (0, 0, "Home", "Daralt", "Tİght", KEY_GREY),
        (1, 0, "Page Up", "Yakın", "Zoom-In", KEY_GREY),
        (0, 1, "End", "Geniş", "Wide", KEY_GREY),
        (1, 1, "Page Dw", "Uzak", "Zoom-Out", KEY_GREY)]),
]

CAP_W, CAP_H = 55, 50      # keycap size
CAP_GAP = 4                # between caps in a panel
PAD = 5                    # panel border to caps
PANEL_GAP = 6
PANEL_TOP = 38
TAB_H = 28


def shade(c, f):
    return tuple(max(0, min(255, round(v * f))) for v in c)


def keycap(d, x, y, name, tr, en, colour, fonts):
    fk, fa, ft, fe = fonts
    # body with a darker rim, lighter top face: reads as a raised key
    d.rounded_rectangle((x, y, x + CAP_W - 1, y + CAP_H - 1), 5,
                        fill=shade(colour, 0.80), outline=(120, 120, 120))
    d.rounded_rectangle((x + 2, y + 1, x + CAP_W - 3, y + CAP_H - 4), 4,
                        fill=colour)
    d.line((x + 5, y + 2, x + CAP_W - 6, y + 2), fill=shade(colour, 1.08))
    cx = x + CAP_W / 2
    arrow = name in "\u2190\u2191\u2192\u2193"
    if not arrow and fk.getlength(name) > CAP_W - 10:
        fk = fitted(fk.path, fk.size, name, CAP_W - 10)
    d.text((cx, y + 16), name, font=fa if arrow else fk, fill=(20, 20, 20),
           anchor="ms")
    d.text((cx, y + 31), tr, font=ft, fill=(40, 40, 40), anchor="ms")
    d.text((cx, y + 44), en, font=fe, fill=(80, 80, 80), anchor="ms")


def help_picture():
    w, h = 650, 286
    img = Image.new("RGB", (w, h), WHITE)
    d = ImageDraw.Draw(img)

    title = "Orvento Panoramik Fotoğraf Üzerindeki İşlem Tuşları"
    tf = font(DEJAVU + "DejaVuSans-ExtraLight.ttf", 19)
    d.text((w / 2, 22), title, font=tf, fill=(64, 64, 64), anchor="ms")
    d.line((20, 30, w - 21, 30), fill=(176, 176, 176))

    fonts = (font(DEJAVU + "DejaVuSans-Bold.ttf", 10),       # key name
             font(DEJAVU + "DejaVuSans-Bold.ttf", 15),       # arrow glyph
             font(DEJAVU + "DejaVuSans.ttf", 9),             # Turkish
             font(DEJAVU + "DejaVuSans-Oblique.ttf", 9))     # English
    tab_tr = font(DEJAVU + "DejaVuSans-Bold.ttf", 9)
    tab_en = font(DEJAVU + "DejaVuSans-Oblique.ttf", 8)

    widths = [2 * PAD + n * CAP_W + (n - 1) * CAP_GAP for _, _, n, _ in PANELS]
    x = (w - sum(widths) - PANEL_GAP * (len(PANELS) - 1)) // 2
    panel_h = 2 * PAD + 2 * CAP_H + CAP_GAP
    for (ttr, ten, _, keys), pw in zip(PANELS, widths):
        y0 = PANEL_TOP
        # tab first, so the panel overlaps its top edge and they join
        tx0, tx1 = x + 6, x + pw - 7
        d.rounded_rectangle((tx0, y0 + panel_h - 8, tx1, y0 + panel_h + TAB_H),
                            5, fill=(236, 236, 236), outline=(168, 168, 168))
        d.rounded_rectangle((x, y0, x + pw - 1, y0 + panel_h - 1), 7,
                            fill=(196, 196, 196), outline=(150, 150, 150))
        d.text((x + pw / 2, y0 + panel_h + 11), ttr, font=tab_tr,
               fill=(30, 30, 30), anchor="ms")
        d.text((x + pw / 2, y0 + panel_h + 23), ten, font=tab_en,
               fill=(120, 120, 120), anchor="ms")
        for col, row, name, tr, en, colour in keys:
            keycap(d, x + PAD + col * (CAP_W + CAP_GAP),
                   y0 + PAD + row * (CAP_H + CAP_GAP), name, tr, en, colour,
                   fonts)
        x += pw + PANEL_GAP

    # mouse hints between two rules
    y = PANEL_TOP + panel_h + TAB_H + 10
    d.line((20, y, w - 21, y), fill=(190, 190, 190))
    sf = font(DEJAVU + "DejaVuSans.ttf", 9)
    lines = ("Fare İlede Sağa, Sola, Yukarı ve Aşağıya Dönüşler Yapabileceği "
             "gibi Scrool Tuşları İlede Yakınlaşma ve Uzaklaşma Yapılabilir",
             "You can move arround by mouse pointer and also you can zoom-in "
             "and zoom-out by mouse scrooler")
    sf = fitted(DEJAVU + "DejaVuSans.ttf", 10, lines[0], w - 30)
    d.text((w / 2, y + 15), lines[0], font=sf, fill=(70, 70, 70), anchor="ms")
    d.text((w / 2, y + 29), lines[1], font=sf, fill=(70, 70, 70), anchor="ms")
    d.line((20, y + 36, w - 21, y + 36), fill=(190, 190, 190))

    # version lines: the settings window crops at row 241, so keep them
    # in the strip below it
    vf = font(DEJAVU + "DejaVuSans.ttf", 9)
    vi = font(DEJAVU + "DejaVuSans-Oblique.ttf", 9)
    d.text((w / 2, 258), "Open GL Destekli EXE Panorama Uygulaması / Düşük "
           "ve Orta Kalite Version 1.0.0.3", font=vf, fill=(150, 150, 150),
           anchor="ms")
    d.text((w / 2, 273), "Open GL Support EXE Panorama Application / Low and "
           "Medium Quality Version 1.0.0.3", font=vi, fill=(150, 150, 150),
           anchor="ms")
    return img


# ------------------------------------------------------------------ icon

ICON = 48
NECK = 12           # stand neck width
FOOT = 29           # stand foot width
SCREEN_ROWS = 42    # the monitor itself

# thin pixel letters "OP", 1 pixel strokes
GLYPH_O = ["  ######  ",
           " #      # ",
           "#        #",
           "#        #",
           "#        #",
           "#        #",
           "#        #",
           "#        #",
           "#        #",
           "#        #",
           "#        #",
           " #      # ",
           "  ######  "]
GLYPH_P = ["#######  ",
           "#      # ",
           "#       #",
           "#       #",
           "#      # ",
           "#######  ",
           "#        ",
           "#        ",
           "#        ",
           "#        ",
           "#        ",
           "#        ",
           "#        "]


def icon_pixels():
    """Return (rgb rows top first, opaque rows top first)."""
    frame, rim, screen = (200, 200, 204), (112, 112, 118), (255, 255, 255)
    px = [[(0, 0, 0)] * ICON for _ in range(ICON)]
    opaque = [[False] * ICON for _ in range(ICON)]

    def put(x, y, c):
        px[y][x] = c
        opaque[y][x] = True

    # monitor: thin frame at top and sides, a wider chin below the screen
    for y in range(SCREEN_ROWS):
        for x in range(ICON):
            edge = x in (0, ICON - 1) or y in (0, SCREEN_ROWS - 1)
            put(x, y, rim if edge else frame)
    sx0, sx1, sy0, sy1 = 3, ICON - 4, 3, SCREEN_ROWS - 10
    for y in range(sy0 - 1, sy1 + 2):
        for x in range(sx0 - 1, sx1 + 2):
            inner = sx0 <= x <= sx1 and sy0 <= y <= sy1
            put(x, y, screen if inner else (150, 150, 156))
    # the product mark, centred on the screen
    letters_w = len(GLYPH_O[0]) + 3 + len(GLYPH_P[0])
    gx = (sx0 + sx1 + 1 - letters_w) // 2
    gy = (sy0 + sy1 + 1 - len(GLYPH_O)) // 2
    for glyph, ox in ((GLYPH_O, gx), (GLYPH_P, gx + len(GLYPH_O[0]) + 3)):
        for r, line in enumerate(glyph):
            for c, ch in enumerate(line):
                if ch == "#":
                    put(ox + c, gy + r, (128, 128, 128))
    # a green power light on the chin
    put(ICON - 8, SCREEN_ROWS - 5, (40, 200, 60))
    put(ICON - 7, SCREEN_ROWS - 5, (40, 200, 60))

    # stand: neck under the middle, foot on the last row
    nx0 = (ICON - NECK) // 2
    for y in range(SCREEN_ROWS, ICON - 1):
        for x in range(nx0, nx0 + NECK):
            edge = x in (nx0, nx0 + NECK - 1)
            put(x, y, rim if edge else frame)
    fx0 = (ICON - FOOT) // 2
    for x in range(fx0, fx0 + FOOT):
        put(x, ICON - 1, rim)
    return px, opaque


def icon_bytes():
    px, opaque = icon_pixels()
    colour = bytearray()
    mask = bytearray()
    for y in reversed(range(ICON)):             # bottom row first
        for x in range(ICON):
            r, g, b = px[y][x] if opaque[y][x] else (0, 0, 0)
            colour += bytes((b, g, r))
        bits = 0
        for x in range(ICON):
            bits = (bits << 1) | (0 if opaque[y][x] else 1)
        mask += bits.to_bytes(ICON // 8, "big") + b"\0\0"   # pad to 4 bytes
    header = struct.pack("<IiiHHIIiiII", 40, ICON, 2 * ICON, 1, 24, 0, 0,
                         0, 0, 0, 0)
    image = header + colour + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", ICON, ICON, 0, 0, 1, 24, len(image), 22)
    data = icondir + entry + image
    assert len(colour) == 6912 and len(mask) == 384 and len(data) == 7358
    return data, px, opaque


def icon_preview(px, opaque, path):
    img = Image.new("RGB", (ICON, ICON), (255, 0, 255))   # magenta = clear
    for y in range(ICON):
        for x in range(ICON):
            if opaque[y][x]:
                img.putpixel((x, y), px[y][x])
    img.resize((ICON * 8, ICON * 8), Image.NEAREST).save(path)


# ------------------------------------------------------------------ main

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOOLS, "..",
                                                             "assets")
    prev = sys.argv[2] if len(sys.argv) > 2 else "/tmp"
    baseline = ("-quality", "90", "-sample", "1x1", "-optimize")
    for tag, tr, en in (("medium", "ORTA", "MEDIUM"), ("low", "DÜŞÜK", "LOW")):
        img = notice(tr, en)
        img.save(os.path.join(prev, "notice_%s.png" % tag))
        save_jpeg(img, os.path.join(out, "notice_%s.jpg" % tag), *baseline)

    img = help_picture()
    img.save(os.path.join(prev, "help.png"))
    save_jpeg(img, os.path.join(out, "help.jpg"), "-quality", "92",
              "-sample", "1x1", "-progressive", "-scans",
              os.path.join(TOOLS, "help_scans.txt"))

    data, px, opaque = icon_bytes()
    with open(os.path.join(out, "orvento.ico"), "wb") as f:
        f.write(data)
    icon_preview(px, opaque, os.path.join(prev, "orvento_icon.png"))


if __name__ == "__main__":
    main()
