#!/usr/bin/env bash
# Builds the benchmarks (build/bench, Release, -DPANO_BENCH=ON), runs all four
# and prints a table of ratios. Every figure is a ratio of two things measured
# side by side in the same run; absolute times are left out on purpose.
#
#   bench/run.sh                  everything: 7 runs each, 15 pairs for the texture load
#   BENCH_RUNS=11 bench/run.sh    more runs (the texture load takes twice as many, plus one)
#   BENCH_SKIP_WINE=1 bench/run.sh   only the native benchmarks
#   BENCH_WINEPREFIX=DIR          a Wine prefix (default: build/bench/wineprefix)
# After the table it prints one breakdown of the saver's start, timed inside it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build/bench
bin=$out/bench
runs=${BENCH_RUNS:-7}
texture_pairs=$((runs * 2 + 1))  # a pair takes a fifth of a second; the pairs scatter widely
jpeg=assets/panorama_2048.jpg
decoded_kb=$((2048 * 2048 * 3 / 1024))  # the decoded picture, 12288 kB

echo "configuring and building $out ..." >&2
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DPANO_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" >/dev/null

# The value after a key in a benchmark's output ("ratio 1.23" -> 1.23).
field() {
  awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) { print $(i + 1); exit } }' <<<"$2"
}
median() {
  sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }
verdict() { awk "BEGIN { print ($1) ? \"met\" : \"NOT met\" }"; }
rows=()
row() { rows+=("$(printf '%-48s %8s   %s' "$1" "$2" "$3")"); }

# 1. Texture load, and the decoder against libjpeg-turbo.
echo "1/4 texture load ..." >&2
tex=$("$bin/bench_texture" "$jpeg" "$texture_pairs")
ratio=$(field texture_load_ratio "$tex")
row "texture: LoadGLTextures path / direct upload" "$ratio" \
  "goal <= 1.25: $(verdict "$ratio <= 1.25")\
 (pairs $(field pairs "$tex"), min $(field min "$tex"), max $(field max "$tex"))"
row "texture: decode share of the direct path" "$(field decode_share_of_direct "$tex")" ""
if command -v djpeg >/dev/null; then
  dec=$("$bin/proc_ratio" "$runs" "$bin/decode_jpeg $jpeg" "djpeg -outfile /dev/null $jpeg")
  row "decode: ours / djpeg (processes, wall)" "$(field wall_ratio "$dec")" "reference"
  row "decode: ours / djpeg (processes, CPU)" "$(field cpu_ratio "$dec")" "reference"
elif [ -x "$bin/decode_turbo" ]; then
  # No djpeg: the same decode with the system's libjpeg-turbo, to memory.
  dec=$("$bin/proc_ratio" "$runs" "$bin/decode_jpeg $jpeg" "$bin/decode_turbo $jpeg")
  row "decode: ours / libjpeg-turbo (processes, wall)" "$(field wall_ratio "$dec")" \
    "reference (djpeg not installed)"
  row "decode: ours / libjpeg-turbo (processes, CPU)" "$(field cpu_ratio "$dec")" "reference"
else
  row "decode: ours / djpeg" "-" "djpeg not installed (libjpeg-turbo-progs)"
fi

# 2. Frames.
echo "2/4 frames ..." >&2
frames=$("$bin/bench_frames" "$jpeg" "$runs")
row "frames: ReplayScene / RedrawScene" "$(field replay_vs_redraw "$frames")" "reference"
row "frames: ReplayScene / full redraw" "$(field replay_vs_full "$frames")" "reference"

# 4. Memory, natively (before start-up: it needs no display). Peaks barely
# vary; the median of three processes each is quoted.
echo "4/4 memory (native) ..." >&2
peaks() {
  for _ in 1 2 3; do field "$2" "$("$bin/bench_memory" "$1" "$jpeg")"; done | median
}
idle=$(for _ in 1 2 3; do field peak_kb "$("$bin/bench_memory" idle)"; done | median)
load=$(peaks load peak_kb)
direct=$(peaks direct peak_kb)
load_step=$(( $(peaks load upload_peak_kb) - $(peaks load held_kb) ))
direct_step=$(( $(peaks direct upload_peak_kb) - $(peaks direct held_kb) ))
mem=$(calc "($load - $idle) / $decoded_kb")
row "memory: saver's load, peak above idle / decoded" "$mem" "goal <= 3: $(verdict "$mem <= 3")"
row "memory: direct upload, peak above idle / decoded" \
  "$(calc "($direct - $idle) / $decoded_kb")" "the least any viewer holds"
row "memory: LoadGLTextures step / decoded" "$(calc "$load_step / $decoded_kb")" \
  "above the held picture"
row "memory: glTexImage2D step / decoded" "$(calc "$direct_step / $decoded_kb")" \
  "above the held picture: the driver's copy"

# 3. Start-up under Wine on a virtual display of our own.
if [ -n "${BENCH_SKIP_WINE:-}" ]; then
  row "start-up: saver / minimal GL program" "-" "skipped (BENCH_SKIP_WINE)"
elif [ ! -x "$bin/first_frame" ]; then
  row "start-up: saver / minimal GL program" "-" "skipped: no Xlib headers (libx11-dev)"
else
  echo "3/4 start-up under Wine ..." >&2
  # Others build in build/win64 too; a failed build falls back to the last saver.
  scr=build/win64/OrventoPanoramik.scr
  if ! { cmake --preset win64 &&
    cmake --build build/win64 -j"$(nproc)" --target OrventoPanoramik; } >"$out/win64-build.log" 2>&1
  then
    echo "the saver did not build (see $out/win64-build.log); timing the last one built" >&2
  fi
  [ -f "$scr" ] || { echo "no $scr" >&2; exit 1; }
  x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -static -mwindows \
    bench/minimal_gl.cpp -o "$out/minimal_gl.exe" -lopengl32 -lgdi32 -luser32
  # The floor: the minimal program plus one decode of the same embedded
  # picture and one upload, linked as the saver is.
  echo "PANORAMA RCDATA \"$root/$jpeg\"" >"$out/floor_gl.rc"
  x86_64-w64-mingw32-windres "$out/floor_gl.rc" -O coff -o "$out/floor_gl.res"
  x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -static -mwindows \
    -Wl,--file-alignment,4096 -isystem /usr/include/stb bench/floor_gl.cpp "$out/floor_gl.res" \
    -o "$out/floor_gl.exe" -lopengl32 -lgdi32 -luser32

  # A prefix of our own by default: the saver lets only one instance run per
  # Wine server, so savers of other test runs in a shared prefix would stop it.
  export WINEPREFIX=${BENCH_WINEPREFIX:-$root/$out/wineprefix}
  own_prefix=$([ -z "${BENCH_WINEPREFIX:-}" ] && echo 1 || true)
  tools/wine-prefix

  # Xvfb picks a free display and tells its number; a black root (-br), so
  # that the watcher sees black until a program draws.
  rm -f "$out/display"
  Xvfb -displayfd 3 -br -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" >/dev/null 2>&1 &
  xvfb=$!
  cleanup() {
    if [ -n "$own_prefix" ]; then /usr/lib/wine/wineserver -k 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
  }
  trap cleanup EXIT
  for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n1 "$out/display")
  /usr/lib/wine/wineserver -p
  # The first program after a fresh server starts background services that
  # keep its output open: once, with the output thrown away.
  tools/wine-run cmd /c exit </dev/null >/dev/null 2>&1 || true

  start=$("$bin/first_frame" "$runs" "tools/wine-run $scr /s" \
    "tools/wine-run $out/minimal_gl.exe" "tools/wine-run $out/floor_gl.exe")
  ratio=$(field startup_ratio "$start")
  row "start-up: saver / minimal GL program" "$ratio" "goal <= 1.5: $(verdict "$ratio <= 1.5")\
 (pair min $(field pair_ratio_min "$start"), max $(field max "$start"))"
  row "start-up: saver / floor (minimal + decode + upload)" "$(field floor_ratio "$start")" \
    "reference: how close to the least work"
  row "start-up: floor / minimal GL program" "$(field floor_over_b "$start")" "reference"
  saver_kb=$(field peak_kb_a "$start")
  minimal_kb=$(field peak_kb_b "$start")
  floor_kb=$(field peak_kb_c "$start")
  wmem=$(calc "($saver_kb - $minimal_kb) / $decoded_kb")
  row "memory (Wine): saver above minimal / decoded" "$wmem" "goal <= 3: $(verdict "$wmem <= 3")"
  row "memory (Wine): floor above minimal / decoded" "$(calc "($floor_kb - $minimal_kb) / $decoded_kb")" \
    "reference"

  # One breakdown of the saver's start, timed inside it (written by the
  # saver when ORVENTO_STARTUP_TIMES names a file).
  times=$out/startup-times.md
  rm -f "$times"
  ORVENTO_STARTUP_TIMES="Z:$(echo "$root/$times" | tr / '\\')" \
    ORVENTO_LAUNCH_UNIX_US=$(date +%s%6N) setsid tools/wine-run "$scr" /s </dev/null >/dev/null 2>&1 &
  saver=$!
  for _ in $(seq 300); do [ -s "$times" ] && break; sleep 0.1; done
  kill -- -"$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
fi

echo
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $cpu, $runs runs"
printf '%-48s %8s   %s\n' "figure" "ratio" "note"
printf '%s\n' "${rows[@]}"
if [ -s "${times:-}" ]; then
  echo
  echo "the saver's start, one run (ms; memory: the process's working set under Wine)"
  cat "$times"
fi
