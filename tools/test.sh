#!/usr/bin/env bash
# Builds the three targets and runs every test: native (also under ASan and
# UBSan), and for both the x64 and the x86 program the Win32 tests under Wine
# and the end-to-end tests of the real saver under Wine on a virtual X
# display (the x86 ones under user-mode emulation). Prints one summary line
# at the end.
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

# A virtual display of our own, numbered by Xvfb once it is ready, and one
# Wine server for the whole run. The prefix holds Wine's 64-bit and 32-bit
# halves and serves both programs; their end-to-end tests look at the one
# screen, so the two presets run one after the other.
rm -f build/xvfb.display
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>build/xvfb.display \
  >build/xvfb.log 2>&1 &
xvfb_pid=$!
server=""
cleanup() {
  [ -n "$server" ] && /usr/lib/wine/wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do
  grep -q '^[0-9]' build/xvfb.display 2>/dev/null && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
n=$(head -1 build/xvfb.display 2>/dev/null)
if [ -z "$n" ] || ! kill -0 "$xvfb_pid" 2>/dev/null || ! xdpyinfo -display ":$n" >/dev/null 2>&1; then
  cat build/xvfb.log >&2
  fail "Xvfb did not start"
fi
export DISPLAY=:$n
export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix || fail "wine prefix"
/usr/lib/wine/wineserver -p && server=1
# Wine's background services start with the first program and keep its
# standard handles; start them here, with none that a test runner waits on.
tools/wine-run build/win64/tests/probe.exe find </dev/null >/dev/null 2>&1

passed=0
failed=0
for preset in native native-asan win64 win32; do
  echo "== test $preset"
  start=$SECONDS
  out=$(ctest --preset "$preset" 2>&1)
  echo "$out"
  line=$(echo "$out" | grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' | tail -1)
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed.*/\1/')
  echo "== $preset took $((SECONDS - start)) s"
  [ -n "$total" ] || { failed=$((failed + 1)); continue; }
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done

echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
