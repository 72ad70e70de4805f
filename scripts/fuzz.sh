#!/usr/bin/env bash
# Runs every fuzz target for MINUTES each (default 10), one after the other,
# each on one core at low priority. Corpora are kept and grow from run to run
# under build-fuzz/corpus/TARGET; anything a target finds is written to
# build-fuzz/findings/TARGET-*. Prints, per target, the executions, the rate,
# the coverage reached and the findings; exits non-zero when any target found
# something.
#   scripts/fuzz.sh [MINUTES] [TARGET...]
# FUZZ_RUNS="TARGET=N ..." also stops each named target after N executions
# (whichever comes first), for campaigns counted in executions.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
./scripts/bootstrap.sh

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_BUILD_FUZZERS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZENTROVA_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzzers

mkdir -p build-fuzz/corpus build-fuzz/findings build-fuzz/logs
summary=()
found=0
# One line per target: name, dictionary, longest input, seed folders (comma-separated).
while read -r name dict max_len seeds; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  corpus=build-fuzz/corpus/$name
  log=build-fuzz/logs/$name.log
  mkdir -p "$corpus"
  folders=()
  IFS=',' read -ra candidates <<<"$seeds"
  for f in "${candidates[@]}"; do [ -d "$f" ] && folders+=("$f"); done
  runs=()
  for limit in ${FUZZ_RUNS:-}; do
    if [ "${limit%%=*}" = "$name" ]; then runs=("-runs=${limit#*=}"); fi
  done
  echo "== $name: $minutes min ${runs[*]} (log: $log)"
  status=0
  # CPU seconds the fuzzer used: on a shared machine the executions per CPU
  # second are the rate one core of its own would give.
  TIMEFORMAT='%U %S'
  { time nice -n 15 "build-fuzz/bin/$name" -max_total_time=$((minutes * 60)) -timeout=10 \
      -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len="$max_len" -dict="$dict" \
      -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" "${runs[@]}" \
      "$corpus" "${folders[@]}" >"$log" 2>&1 || status=$?; } 2>"$log.cpu"
  cpu=$(awk '{ printf "%.0f", $1 + $2 }' "$log.cpu")
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  # libFuzzer stops at its first crash, leak, timeout or out-of-memory and
  # writes the input that showed it. A "slow unit" is only the slowest input so
  # far (on a loaded machine, a wait for the CPU): kept, not counted.
  findings=$(grep 'Test unit written to' "$log" | grep -vc -- '-slow-unit-' || true)
  if [ "$status" -ne 0 ]; then
    found=1
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
  fi
  per_cpu=$(awk -v n="${executions:-0}" -v c="${cpu:-0}" 'BEGIN { if (c > 0) printf "%.0f", n / c; else print "?" }')
  summary+=("$(printf '%-22s %11s runs  %6s/s  %6s/CPU-s  cov %5s  ft %6s  corpus %5s  findings %s' \
    "$name" "${executions:-?}" "${rate:-?}" "$per_cpu" "${cov:-?}" "${ft:-?}" "$(ls "$corpus" | wc -l)" "$findings")")
done <build-fuzz/fuzz/fuzzers.txt

echo "== summary ($minutes min per target)"
printf '%s\n' "${summary[@]}"
exit $found
