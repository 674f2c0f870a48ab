#!/usr/bin/env bash
# The table core built natively with clang: its unit tests under the address and
# undefined-behaviour sanitizers, then every fuzz target for a few seconds on a copy of its
# committed seed corpus. Runs in tens of seconds; ./test runs it before the Wine tests, and
# `./test --native` runs the sanitizer tests alone (FUZZ=0), in seconds.
#
# Longer runs on demand, e.g. ten minutes of one target on its own growing corpus:
#   bash scripts/native-tests.sh      # builds build/native once
#   mkdir -p build/native/long && cp checks/fuzz/corpus/fuzz_table_ops/* build/native/long/
#   build/native/fuzz_table_ops -max_total_time=600 -jobs=4 build/native/long
# or every target for longer in the test run: FUZZ_SECONDS=120 bash scripts/native-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
# Run alone it stops its own builds on Ctrl-C; inside ./test, ./test does (and says so once).
[ -n "${HISCORE_PHASES:-}" ] || trap_interrupts
build=build/native
fuzz="${FUZZ:-1}"
targets=()
tests=()
what="clang, sanitizers, fuzzers"
checks="sanitizer tests and ${FUZZ_SECONDS:-8} s of each fuzz target"
if [ "$fuzz" = 0 ]; then
    targets=(--target core_tests)
    tests=(-R core_tests_sanitized)
    what="clang, sanitizers"
    checks="sanitizer tests"
fi
build_native() {
    # A tree configured from another source folder (the native build's folder moved) is made anew.
    if [ -f "$build/CMakeCache.txt" ] &&
        ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD/checks/native" "$build/CMakeCache.txt"; then
        rm -rf "$build"
    fi
    CC=clang CXX=clang++ cmake -S checks/native -B "$build" -DFUZZ_SECONDS="${FUZZ_SECONDS:-8}" \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON &&
        cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
}
checks_title="running the native checks: $checks"
if ! run_phase "building the table core natively ($what)" \
    "$logs/native-build.log" --name "native build" build_native; then
    skip_phase "$checks_title" "native checks"
    exit 1
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Verbose, so that each fuzz target's count of executions shows in the log; the summaries are
# printed after it.
run_phase "$checks_title" \
    "$logs/native-tests.log" --status ctest_progress --name "native checks" ctest --test-dir "$build" -j 4 -V "${tests[@]}"
grep -E '^[0-9]+: (fuzz_|\[==========\] [0-9]+ tests)|^[0-9]+% tests passed|Total Test time' \
    "$logs/native-tests.log" | sed 's/^/    /'
