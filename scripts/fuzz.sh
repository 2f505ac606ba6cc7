#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer on)
# and runs each for SECONDS (default 60), starting from the seed corpus. Prints executions per second
# and findings per target; findings are written to build-fuzz/findings/<target>/. SHIFTSTACK_JOBS sets
# the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${SHIFTSTACK_JOBS:-$(nproc)}"

bash scripts/install-deps.sh fuzz
# The coroutine files trip the function sanitizer's checks of calls through coroutine handles.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer -g"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHIFTSTACK_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
targets="sim_script csv saved_record settings art sound_recipes page_prefs"
for target in $targets; do cmake --build build-fuzz -j"$jobs" --target "fuzz_$target"; done

for target in $targets; do
  corpus="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  log="build-fuzz/$target.log"
  status=0
  # SDL_image's own leak of a picture it cannot size (see the file) is no finding of ours.
  leaks=""
  if [[ $target == art ]]; then leaks="suppressions=$PWD/tests/fuzz/sdl_image_leak.supp:fast_unwind_on_malloc=0"; fi
  # Fork mode goes on after a finding, so the figures cover the whole time.
  LSAN_OPTIONS="$leaks" "build-fuzz/tests/fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  # Fork mode reports lines "#RUNS: cov: ... oom/timeout/crash: O/T/C time: ...".
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
  runs=$(echo "$last" | sed -E 's/^#([0-9]+):.*/\1/')
  faults=$(echo "$last" | sed -E 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\1 \2 \3|')
  found=0
  for n in $faults; do found=$((found + n)); done
  echo "fuzz $target: ${seconds}s, ${runs:-0} runs, $(( ${runs:-0} / seconds )) exec/s, $found findings" \
    "($(find "$findings" -type f | wc -l) saved in $findings, exit $status)"
done
