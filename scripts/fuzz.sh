#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers (fuzz/) with clang in their own build folder and runs each
# for a bounded time, starting from its seed inputs in fuzz/corpus/<target>/ (which it leaves as they are).
# A target fails on a crash, a sanitizer report, a leak, a broken reader promise, one input taking over a
# second or over 2 GB; its log and the failing input (base64) are printed, so the input can become a fixture.
# Usage: scripts/fuzz.sh [seconds per target (60)] [targets run at once (half the cores; both of two)] [target ...]
# (ORVANE_FUZZ_BUILD names the build folder, build-fuzz; ORVANE_FUZZ_JOBS the build's jobs, all cores.)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# Each target is one process: half the cores run them at once, and a machine of two cores runs two, which
# halves the fuzzing's time there (12 targets at 60 s: 12 minutes one at a time).
cores=$(nproc)
parallel=${2:-$(( cores > 2 ? (cores + 1) / 2 : cores ))}
shift $(( $# < 2 ? $# : 2 ))
build=${ORVANE_FUZZ_BUILD:-build-fuzz}

# Twice: where the folder was configured with another compiler, the first run only resets the cache. The
# debugging information is the line tables alone, all a sanitizer's report reads of it.
for _ in 1 2; do
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
done
cmake --build "$build" -j "${ORVANE_FUZZ_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  read -r -a targets <"$build/fuzz/targets.txt"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export build seconds work

# The sanitizer's allocator gives free memory back to the system now and then and recycles its quarantine of
# freed memory in large batches; on a busy machine either alone can take a second, which would read as a slow
# input. It keeps its memory and recycles a smaller quarantine instead (the RSS limit still holds).
run_one() {
  local t=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  local rc=0
  ASAN_OPTIONS=detect_leaks=1:allocator_release_to_os_interval_ms=-1:quarantine_size_mb=32 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
    -error_exitcode=77 -timeout_exitcode=78 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "${seeds[@]}" >"$dir/log" 2>&1 || rc=$?
  local runs cov
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$dir/log" | tail -n 1 || true)
  if [ "$rc" -eq 0 ]; then
    echo "fuzz_$t: passed, ${runs:-?} inputs, ${cov:-no coverage line}"
  else
    echo "fuzz_$t: FAILED (exit $rc) after ${runs:-?} inputs"
    tail -n 60 "$dir/log"
    for a in "$dir"/artifacts/*; do
      [ -e "$a" ] || continue
      echo "failing input $(basename "$a") (base64):"
      base64 "$a"
    done
    return 1
  fi
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1" >"$work/$1.report" 2>&1 && touch "$work/$1/passed"' _ {} || true
passed=0
for t in "${targets[@]}"; do
  cat "$work/$t.report"
  [ -e "$work/$t/passed" ] && passed=$((passed + 1))
done
failed=$(( ${#targets[@]} - passed ))
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
