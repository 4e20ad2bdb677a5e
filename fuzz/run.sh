#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, in build-fuzz/) and runs each on its
# seed corpus for N seconds (default 5, what CI runs). New inputs go to
# build-fuzz/corpus/<harness>/, findings to build-fuzz/findings/<harness>/;
# fuzz/corpus/ is only read. Exits 1 when any harness found something.
#   fuzz/run.sh [seconds] [harness...]      e.g. fuzz/run.sh 600 xml wav
# JOBS (default: the core count) harnesses run at once; FUZZ_BUILD names
# another build folder. FUZZ_RUNS=N runs N inputs each from seed 1 instead of
# a time (CI: the same inputs every run).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-5}
shift || true
JOBS=${JOBS:-$(nproc)}
B=${FUZZ_BUILD:-build-fuzz}
# The clang compiler must be the one whose libFuzzer runtime is installed
# (clang 14 with libclang-rt-14-dev on Debian 12; scripts/deps.sh).
CC_BIN=${FUZZ_CC:-clang}
CXX_BIN=${FUZZ_CXX:-clang++}
LAUNCH=()
if command -v ccache >/dev/null; then LAUNCH=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
# -O1 with line tables: what libFuzzer advises, symbolised reports, and a
# build that costs about half of -O2 -g.
OPT="-O1 -gline-tables-only -DNDEBUG"
cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$CC_BIN" -DCMAKE_CXX_COMPILER="$CXX_BIN" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="$OPT" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$OPT" \
      -DNAUTILO_FUZZ=ON -DNAUTILO_TESTS=OFF -DNAUTILO_BENCH=OFF -DNAUTILO_ASSETS=OFF -DNAUTILO_WERROR=ON \
      "${LAUNCH[@]}" >/dev/null
cmake --build "$B" -j "$JOBS" --target fuzz_all

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do harnesses+=("$(basename "$d")"); done
fi

run_one() {
  local h=$1
  mkdir -p "$B/corpus/$h" "$B/findings/$h"
  local dict=()
  if [ -f "fuzz/$h.dict" ]; then dict=(-dict="fuzz/$h.dict"); fi
  # -max_len: inputs up to 256 KiB (images, sounds); -malloc_limit_mb: one
  # allocation that large from a few bytes of input is a finding.
  local limit=(-max_total_time="$SECONDS_EACH")
  if [ -n "${FUZZ_RUNS:-}" ]; then limit=(-runs="$FUZZ_RUNS" -seed=1); fi
  "$B/fuzz/${h}_fuzz" "$B/corpus/$h" "fuzz/corpus/$h" "${limit[@]}" -timeout=10 \
    -max_len=262144 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$B/findings/$h/" >"$B/findings/$h.log" 2>&1
}

pids=()
names=()
for h in "${harnesses[@]}"; do
  [ -x "$B/fuzz/${h}_fuzz" ] || { echo "error: no harness $h (fuzz/${h}_fuzz.cpp)" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  run_one "$h" &
  pids+=($!)
  names+=("$h")
done

failed=0
printf '%-16s %12s %8s  %s\n' harness executions seconds result
for i in "${!pids[@]}"; do
  h=${names[$i]}
  if wait "${pids[$i]}"; then result=ok; else result="FINDING (see $B/findings/$h.log)"; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$B/findings/$h.log" | tail -n 1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$B/findings/$h.log" | tail -n 1)
  printf '%-16s %12s %8s  %s\n' "$h" "${runs:-?}" "${took:-?}" "$result"
done
exit "$failed"
