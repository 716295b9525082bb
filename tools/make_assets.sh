#!/bin/sh
# Regenerate every embedded picture into assets/ and check the result.
# Takes a few minutes, nearly all of it the panorama render.
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
ASSETS=$TOOLS/../assets
/usr/bin/python3 "$TOOLS/make_pictures.py" "$ASSETS" /tmp
"$TOOLS/make_panorama.sh" "$ASSETS" 2048
/usr/bin/python3 "$TOOLS/check_assets.py" "$ASSETS"
