#!/usr/bin/env bash
# Builds the x64 saver (or, given "win32", the x86 one) and starts it full
# screen ("/S") under Wine, on the current X display or, when there is none, on
# a virtual one of its own. Saves a screenshot once the viewer covers the
# screen (build/screenshot.png); press F10 to end. SHOT_TIMEOUT (seconds,
# default 60) bounds the wait.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-win64}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target OrventoPanoramik

caption="Orvento Panoramik Ekran Koruyucusu"
timeout=${SHOT_TIMEOUT:-60}
xvfb_pid=
saver=

fail() { echo "error: $*" >&2; exit 1; }

# Ends only what this script started, by its ids.
cleanup() {
  if [ -n "$saver" ]; then kill "$saver" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Polls a command until it succeeds or the time-out passes.
wait_for() {
  local deadline=$((SECONDS + timeout))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

if [ -z "${DISPLAY:-}" ]; then
  # The first display number nobody holds, as the test script picks its own.
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_for test -e "/tmp/.X11-unix/X$n" || fail "Xvfb did not start on :$n"
  export DISPLAY=":$n"
  headless=1
fi
export WINEPREFIX="$PWD/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix || fail "wine prefix"
tools/wine-run "build/$preset/OrventoPanoramik.scr" /S </dev/null >/dev/null 2>&1 &
saver=$!

# The viewer is shown at 0 x 0 and then moved over the whole screen; its
# first frame is drawn at that resize.
screen=$(xdotool getdisplaygeometry)
viewer_covers_screen() {
  kill -0 "$saver" 2>/dev/null || fail "the saver ended before its window showed"
  local id
  for id in $(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null); do
    local size
    size=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd' ')
    [ "$size" = "$screen" ] && return 0
  done
  return 1
}
wait_for viewer_covers_screen || fail "no full-screen viewer window within ${timeout}s"
import -window root build/screenshot.png
echo "Screenshot: build/screenshot.png"

if [ -n "${headless:-}" ]; then
  # Nobody can press F10 on a virtual display.
  xdotool key F10 || true
  saver_ended() { ! kill -0 "$saver" 2>/dev/null; }
  wait_for saver_ended || echo "the saver did not end on F10; ending it" >&2
  saver=
else
  status=0
  wait "$saver" || status=$?
  saver=
  exit "$status"
fi
