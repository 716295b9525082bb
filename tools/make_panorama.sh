#!/bin/sh
# Render the hall panorama and write the two panorama JPEGs.
#   tools/make_panorama.sh [out_dir] [size]
# size 2048 is the real thing; a smaller size gives a quick draft.
# Needs povray, ImageMagick, cjpeg and python3 with PIL.
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-$TOOLS/../assets}
SIZE=${2:-2048}
QUICK=${QUICK:-0}
BUILD=$(mktemp -d /tmp/orvento_pano.XXXXXX)
trap 'rm -rf "$BUILD"' EXIT

# POV-Ray only reads files from its working directory, so gather them there
cp "$TOOLS/hall.pov" "$BUILD/"
cp /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf "$BUILD/"
/usr/bin/python3 "$TOOLS/make_nadir_disc.py" "$BUILD/nadir.png"

cd "$BUILD"
# +A0.1 with a shallow recursion keeps the render to a few minutes
povray -D +Ihall.pov +Ohall.png +FN +W"$SIZE" +H"$SIZE" \
    +A0.1 +AM2 +R2 +WT8 Declare=Quick="$QUICK" >render.log 2>&1 \
    || { tail -30 render.log; exit 1; }
grep -E 'Render Time|Total Scene' render.log | tail -3 || true
cp hall.png /tmp/orvento_panorama_render.png

# square equirectangular: 4:4:4, restart marker after every MCU row
convert hall.png -depth 8 ppm:hall.ppm
cjpeg -quality 90 -sample 1x1 -restart 1 -optimize -outfile "$OUT/panorama_2048.jpg" hall.ppm
convert hall.png -filter Lanczos -resize 1024x1024 -depth 8 ppm:hall1024.ppm
cjpeg -quality 90 -sample 1x1 -restart 1 -optimize -outfile "$OUT/panorama_1024.jpg" hall1024.ppm
ls -l "$OUT/panorama_2048.jpg" "$OUT/panorama_1024.jpg"
