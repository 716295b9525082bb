#!/usr/bin/python3
"""Draw the white nadir disc that hides the floor under the camera.

The place name, city, year and web address run once round the disc,
clockwise with the letter tops pointing outwards, so that the bottom band
of the equirectangular picture reads left to right. A small emblem sits in
the middle. Output: a square RGB PNG, mapped onto a floor disc by hall.pov.
"""
import math
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
TEXT = ("Orvento Sarayı Büyük Salon", "İstanbul", "2026",
        "www.orvento-panorama.example")
SEP = "  \u2022  "

SIZE = 2048          # drawn large, POV-Ray filters it down
SS = 1               # the disc is big already; no extra supersampling


def ring_text(img, text, radius, font):
    """Set text clockwise round the centre, tops outward."""
    cx = cy = img.width / 2
    total = font.getlength(text)
    # spread the letters so the string closes the circle exactly
    scale = 2 * math.pi * radius / total
    pos = 0.0
    for ch in text:
        adv = font.getlength(ch) * scale
        theta = (pos + adv / 2) / radius      # clockwise from the top
        pos += adv
        if ch == " ":
            continue
        box = font.getbbox(ch)
        w = box[2] + 8
        h = font.size * 2
        tile = Image.new("L", (w, h), 0)
        ImageDraw.Draw(tile).text((4, h / 2), ch, font=font, fill=255,
                                  anchor="lm")
        # the glyph centre sits at the tile centre horizontally
        gx = 4 + (box[0] + box[2]) / 2
        tile = tile.crop((int(gx - w / 2), 0, int(gx - w / 2) + w, h))
        rot = tile.rotate(-math.degrees(theta), resample=Image.BICUBIC,
                          expand=True)
        px = cx + radius * math.sin(theta) - rot.width / 2
        py = cy - radius * math.cos(theta) - rot.height / 2
        img.paste((0, 0, 0), (round(px), round(py)), rot)


def emblem(draw, c, r):
    """Small mark: a ring round an eight-pointed star over a horizon."""
    draw.ellipse((c - r, c - r, c + r, c + r), outline=(0, 0, 0),
                 width=max(2, r // 14))
    pts = []
    for i in range(16):
        a = math.pi * i / 8
        rr = r * (0.78 if i % 2 == 0 else 0.34)
        pts.append((c + rr * math.sin(a), c - rr * math.cos(a)))
    draw.polygon(pts, fill=(178, 24, 30))
    ri = r * 0.22
    draw.ellipse((c - ri, c - ri, c + ri, c + ri), fill=(255, 255, 255),
                 outline=(0, 0, 0), width=max(2, r // 20))


def main(out):
    img = Image.new("RGB", (SIZE, SIZE), (255, 255, 255))
    d = ImageDraw.Draw(img)
    c = SIZE / 2
    # thin double rule near the rim frames the lettering
    for rr, wd in ((0.985, 6), (0.955, 3), (0.64, 3), (0.615, 6)):
        r = c * rr
        d.ellipse((c - r, c - r, c + r, c + r), outline=(0, 0, 0), width=wd)
    text = SEP.join(TEXT) + SEP
    # pick the font size whose natural length just closes the circle
    radius = c * 0.75
    probe = ImageFont.truetype(FONT_DIR + "DejaVuSans-Bold.ttf", 100)
    size = int(100 * 2 * math.pi * radius / probe.getlength(text) * 0.97)
    font = ImageFont.truetype(FONT_DIR + "DejaVuSans-Bold.ttf", size)
    ring_text(img, text, radius, font)
    emblem(d, int(c), int(c * 0.42))
    img.save(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/orv/nadir.png")
