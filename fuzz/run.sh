#!/usr/bin/env bash
# Runs each fuzz target for SECONDS (default 60), then merges the inputs that
# reach new code into the committed corpus. Usage: fuzz/run.sh [SECONDS] [TARGET...]
# Targets: number_reading, bitmap (both when none is named). JOBS=n runs n workers.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(number_reading bitmap)
parallel=()
[ "${JOBS:-1}" -gt 1 ] && parallel=(-jobs="$JOBS" -workers="$JOBS")

if [ ! -x "$root/build/fuzz/number_reading_fuzz" ] || [ ! -x "$root/build/fuzz/bitmap_fuzz" ]; then
  "$root/fuzz/build.sh" || exit 1
fi

failed=0
for t in "${targets[@]}"; do
  fuzzer="$root/build/fuzz/${t}_fuzz"
  corpus="$root/fuzz/corpus/$t"
  work="$root/build/fuzz/work/$t"
  logs="$root/build/fuzz/logs/$t"
  mkdir -p "$work" "$logs"
  echo "== $t: ${seconds}s, corpus $corpus, log $logs/run.log"
  # New inputs go to the work folder; the committed corpus is only read here.
  # Worker logs (fuzz-N.log, with JOBS) land in the log folder too.
  maxlen=256  # numbers and command lines longer than this add nothing
  [ "$t" = bitmap ] && maxlen=1024
  (cd "$logs" && "$fuzzer" "$work" "$corpus" -max_total_time="$seconds" -max_len="$maxlen" \
    "${parallel[@]}" -artifact_prefix="$root/build/fuzz/$t-" -print_final_stats=1 \
    >"$logs/run.log" 2>&1)
  status=$?
  grep -hE '^(#[0-9]+ +DONE|stat::number_of_executed_units|SUMMARY|==[0-9]+==ERROR)' \
    "$logs"/*.log || true
  if [ $status -ne 0 ]; then
    echo "$t: the fuzzer stopped with status $status; see $logs and build/fuzz/$t-*"
    failed=1
    continue
  fi
  # The committed corpus becomes the seeds plus the fewest inputs that reach every
  # edge reached so far (edges only, not hit counts, which keeps it small).
  merged="$root/build/fuzz/merged/$t"
  rm -rf "$merged" && mkdir -p "$merged" && cp "$corpus"/seed-* "$merged"/
  if "$fuzzer" -merge=1 -use_counters=0 "$merged" "$corpus" "$work" >"$logs/merge.log" 2>&1; then
    grep -E 'MERGE-OUTER: [0-9]+ new' "$logs/merge.log" || true
    find "$corpus" -type f -delete && cp "$merged"/* "$corpus"/
  else
    echo "$t: merge failed, corpus left as it was; see $logs/merge.log"
    failed=1
  fi
  echo "$t corpus: $(ls "$corpus" | wc -l) files, $(du -sb "$corpus" | cut -f1) bytes"
done
exit $failed
