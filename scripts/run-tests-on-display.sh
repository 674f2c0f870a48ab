#!/usr/bin/env bash
# Runs the Wine tests (ctest, with its arguments) on the display there is.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source scripts/wine-env.sh
start_wine || exit 1
trap stop_wine EXIT
if [ -n "${HISCORE_BUILD_DIR:-}" ]; then
    tests=(ctest --test-dir "$HISCORE_BUILD_DIR" --output-on-failure "$@")
else
    tests=(ctest --preset default "$@")
fi
run_phase "running the tests under Wine" "$build_dir/logs/wine-tests.log" --show "${tests[@]}"
