#!/usr/bin/env bash
# Builds the libFuzzer targets into build/fuzz/ with ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
mkdir -p "$out"
cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -g -O1 -Wall -Wextra -Werror
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$root/src" -I"$root/fuzz" -isystem /usr/include/stb)

"$cxx" "${flags[@]}" -o "$out/number_reading_fuzz" "$root/fuzz/number_reading_fuzz.cpp" \
  "$root/src/support/number_reading.cpp" "$root/src/support/rounding.cpp" \
  "$root/src/support/command_line.cpp"
"$cxx" "${flags[@]}" -o "$out/bitmap_fuzz" "$root/fuzz/bitmap_fuzz.cpp" \
  "$root/src/support/bmp.cpp" "$root/src/support/rounding.cpp"
echo "built $out/number_reading_fuzz $out/bitmap_fuzz"
