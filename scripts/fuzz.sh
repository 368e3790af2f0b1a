#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target (or the ones named) for a while each, two at a
# time, one process each. Prints per target: executions, coverage, and the inputs that failed.
#   scripts/fuzz.sh [seconds per target, default 180] [target ...]
# Seeds come from fuzz/corpus/<target>; what the fuzzer adds is kept in build/fuzz/corpus/<target>,
# findings in build/fuzz/findings/<target>/ (crash-*, leak-*, timeout-*, oom-*).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
shift || true
all=(settings_file currency date account_search typed_commands sql_translator report_template selection_formula btree_pages)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all[@]}"); fi

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 6

build=build/fuzz
run_one() {
  local t=$1 seconds=$2 build=$3
  local corpus=$build/corpus/$t findings=$build/findings/$t log=$build/logs/$t.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  local dict=()
  if [ -f "fuzz/dict/$t.dict" ]; then dict=(-dict="fuzz/dict/$t.dict"); fi
  local start=$SECONDS
  # Exit codes are read from the log; a finding stops the run early.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$t" "$corpus" "fuzz/corpus/$t" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || true
  echo "$((SECONDS - start))" >"$build/logs/$t.seconds"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"

printf '\n%-18s %8s %12s %8s %8s %s\n' target seconds executions cov features findings
for t in "${targets[@]}"; do
  log=$build/logs/$t.log
  execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  last=$(grep -aE '^#[0-9]+' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  # Slow units are kept but are no finding: on a shared machine a stall can make any unit slow.
  found=$(cd "$build/findings/$t" 2>/dev/null && ls crash-* leak-* timeout-* oom-* 2>/dev/null | tr '\n' ' ' || true)
  slow=$(cd "$build/findings/$t" 2>/dev/null && ls slow-unit-* 2>/dev/null | wc -l || true)
  printf '%-18s %8s %12s %8s %8s %s\n' "$t" "$(cat "$build/logs/$t.seconds")" "${execs:-?}" "${cov:-?}" \
    "${ft:-?}" "${found:-none}$( [ "${slow:-0}" -gt 0 ] && echo " ($slow slow units)")"
done
