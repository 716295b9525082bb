#!/bin/sh
# Render the hall panorama and write the two panorama JPEGs.
#   tools/make_panorama.sh [out_dir] [size]
# size 2048 is the real thing; a smaller size gives a quick draft.
# QUICK=1 leaves out radiosity; RENDER=file.png skips POV-Ray and encodes
# an earlier render (a copy of each render is left in /tmp).
# Needs povray, ImageMagick, cjpeg and python3 with PIL.
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-$TOOLS/../assets}
SIZE=${2:-2048}
QUICK=${QUICK:-0}
RENDER=${RENDER:-}
BUILD=$(mktemp -d /tmp/orvento_pano.XXXXXX)
trap 'rm -rf "$BUILD"' EXIT

if [ -z "$RENDER" ]; then
    # POV-Ray only reads files from its working directory, so gather them there
    cp "$TOOLS/hall.pov" "$BUILD/"
    cp /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf "$BUILD/"
    /usr/bin/python3 "$TOOLS/make_nadir_disc.py" "$BUILD/nadir.png"
    # light antialiasing keeps the 2048 render to about three minutes
    (cd "$BUILD" && povray -D +Ihall.pov +Ohall.png +FN +W"$SIZE" +H"$SIZE" \
        +A0.1 +AM2 +R2 +WT8 Declare=Quick="$QUICK" >render.log 2>&1) \
        || { tail -30 "$BUILD/render.log"; exit 1; }
    cp "$BUILD/hall.png" /tmp/orvento_panorama_render.png
    RENDER=$BUILD/hall.png
fi
SIZE=$(identify -format %w "$RENDER")

# A little photographic grain: clean CG gradients look plastic. The white
# nadir disc (bottom 7.4% of rows) is kept clean so it stays pure white.
KEEP=$((SIZE * 925 / 1000))
convert "$RENDER" -seed 7 -attenuate 0.25 +noise Gaussian \
    \( "$RENDER" -crop "${SIZE}x$((SIZE - KEEP))+0+$KEEP" +repage \) \
    -geometry "+0+$KEEP" -composite -depth 8 "ppm:$BUILD/full.ppm"
convert "$BUILD/full.ppm" -filter Lanczos -resize 50% -depth 8 "ppm:$BUILD/half.ppm"

# square equirectangular, 4:4:4, a restart marker after every MCU row
cjpeg -quality 92 -sample 1x1 -restart 1 -optimize \
    -outfile "$OUT/panorama_2048.jpg" "$BUILD/full.ppm"
cjpeg -quality 92 -sample 1x1 -restart 1 -optimize \
    -outfile "$OUT/panorama_1024.jpg" "$BUILD/half.ppm"
ls -l "$OUT/panorama_2048.jpg" "$OUT/panorama_1024.jpg"
