#!/usr/bin/env bash
# Builds the three targets and runs every test: native (also under ASan and
# UBSan), the Win32 tests under Wine, and the end-to-end tests of the real
# saver under Wine on a virtual X display. Prints one summary line at the end.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
mkdir -p build

fail() { echo "error: $*" >&2; exit 1; }

for preset in native native-asan win64 win32; do
  cmake --preset "$preset" >"build/configure-$preset.log" 2>&1 ||
    { cat "build/configure-$preset.log"; fail "configure $preset"; }
done
for preset in native native-asan win64 win32; do
  echo "== build $preset"
  if ! cmake --build --preset "$preset" -j "$jobs" >"build/$preset.log" 2>&1; then
    grep -E 'error|Error' "build/$preset.log" | head -40
    fail "build $preset (see build/$preset.log)"
  fi
done

# A virtual display of our own and one Wine server for the whole run.
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
display=:$n
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=$display
export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix || fail "wine prefix"
/usr/lib/wine/wineserver -p
# Wine's background services start with the first program and keep its
# standard handles; start them here, with none that a test runner waits on.
tools/wine-run build/win64/tests/probe.exe find </dev/null >/dev/null 2>&1
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

passed=0
failed=0
for preset in native native-asan win64; do
  echo "== test $preset"
  out=$(ctest --preset "$preset" 2>&1)
  echo "$out"
  line=$(echo "$out" | grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' | tail -1)
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed.*/\1/')
  [ -n "$total" ] || { failed=$((failed + 1)); continue; }
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done

echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
