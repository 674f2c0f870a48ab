#!/usr/bin/env bash
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
start_wine
trap stop_wine EXIT
if [ -n "${HISCORE_BUILD_DIR:-}" ]; then
    ctest --test-dir "$HISCORE_BUILD_DIR" --output-on-failure "$@"
else
    ctest --preset default "$@"
fi
