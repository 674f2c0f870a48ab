#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on a fresh copy of its committed seed corpus, so that
# the run never changes what is committed. Prints the executions; on a finding, the report.
# Arguments: the fuzzer, its seed corpus, a work folder, the seconds to run.
set -uo pipefail
fuzzer="$1" seeds="$2" work="$3" seconds="$4"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp -r "$seeds"/. "$work/corpus/"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
echo "$(basename "$fuzzer"): ${runs:-?} executions in ${seconds} s, corpus $(ls "$work/corpus" | wc -l) inputs"
if [ $status -ne 0 ]; then
    tail -n 60 "$work/log"
    ls "$work/artifacts"
fi
exit $status
