#!/usr/bin/env bash
# The table core built natively with clang: its unit tests under the address and
# undefined-behaviour sanitizers, then every fuzz target for a few seconds on a copy of its
# committed seed corpus. Runs in tens of seconds; scripts/test.sh runs it before the Wine tests.
#
# Longer runs on demand, e.g. ten minutes of one target on its own growing corpus:
#   bash scripts/native-tests.sh      # builds build/native once
#   mkdir -p build/native/long && cp fuzz/corpus/fuzz_table_ops/* build/native/long/
#   build/native/fuzz_table_ops -max_total_time=600 -jobs=4 build/native/long
# or every target for longer in the test run: FUZZ_SECONDS=120 bash scripts/native-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/native
log="$build/native-tests.log"
mkdir -p "$build"
if ! { CC=clang CXX=clang++ cmake -S native -B "$build" -DFUZZ_SECONDS="${FUZZ_SECONDS:-8}" &&
       cmake --build "$build" -j 8; } >"$log" 2>&1; then
    cat "$log"
    exit 1
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Verbose, so that each fuzz target's count of executions shows; only the summaries are printed
# unless something failed.
if ! ctest --test-dir "$build" -j 4 -V >"$log" 2>&1; then
    cat "$log"
    exit 1
fi
grep -E '^[0-9]+: (fuzz_|\[==========\] [0-9]+ tests)|tests passed|Total Test time' "$log"
