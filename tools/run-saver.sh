#!/usr/bin/env bash
# Builds the x64 saver (or, given "win32", the x86 one) and starts it full
# screen ("/S") under Wine, on the current X display or, when there is none, on
# a virtual one. Saves a screenshot after a few seconds (build/screenshot.png);
# press F10 to end.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-win64}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target OrventoPanoramik

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:89
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null' EXIT
  sleep 1
  headless=1
fi
export WINEPREFIX="$PWD/build/wineprefix"
tools/wine-prefix
tools/wine-run "build/$preset/OrventoPanoramik.scr" /S </dev/null >/dev/null 2>&1 &
saver=$!
sleep "${SHOT_AFTER:-4}"
import -window root build/screenshot.png
echo "Screenshot: build/screenshot.png"
if [ -n "${headless:-}" ]; then
  # Nobody can press F10 on a virtual display.
  xdotool key F10 || true
  sleep 1
  kill "$saver" 2>/dev/null || true
else
  wait "$saver"
fi
