#!/bin/sh
# run_fuzzer.sh FUZZER CORPUS SECONDS: fuzzes over a copy of CORPUS for
# SECONDS and prints the number of executions; fails on any crash or hang.
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$2"/* "$work"/ 2>/dev/null || true
"$1" -max_total_time="$3" -timeout=5 -rss_limit_mb=1024 -print_final_stats=1 "$work" >"$work.log" 2>&1 || {
  tail -40 "$work.log"; rm -f "$work.log"; exit 1; }
grep -E 'stat::number_of_executed_units' "$work.log" | sed 's/.*: */executions: /'
rm -f "$work.log"
