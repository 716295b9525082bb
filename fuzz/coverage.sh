#!/usr/bin/env bash
# Line and branch coverage of our sources reached by the committed corpora,
# measured with clang's source coverage on the replay driver (no libFuzzer).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz/coverage"
mkdir -p "$out"
flags=(-std=c++20 -O0 -fprofile-instr-generate -fcoverage-mapping -I"$root/src" -I"$root/fuzz"
       -isystem /usr/include/stb)

build_and_run() {  # name, sources...
  local name="$1"
  shift
  clang++ "${flags[@]}" -o "$out/$name" "$root/fuzz/${name}_fuzz.cpp" \
    "$root/fuzz/replay_main.cpp" "$@"
  LLVM_PROFILE_FILE="$out/$name.profraw" "$out/$name" "$root/fuzz/corpus/$name" 2>/dev/null
  llvm-profdata merge -sparse "$out/$name.profraw" -o "$out/$name.profdata"
}

build_and_run number_reading "$root/src/support/number_reading.cpp" \
  "$root/src/support/rounding.cpp" "$root/src/support/command_line.cpp"
build_and_run bitmap "$root/src/support/bmp.cpp" "$root/src/support/rounding.cpp"

llvm-cov report "$out/number_reading" -instr-profile="$out/number_reading.profdata" \
  "$root/src/support/number_reading.cpp" "$root/src/support/rounding.cpp" \
  "$root/src/support/command_line.cpp"
llvm-cov report "$out/bitmap" -instr-profile="$out/bitmap.profdata" "$root/src/support/bmp.cpp"
