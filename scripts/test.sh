#!/usr/bin/env bash
# Installs what is missing, runs the table core's native sanitizer and fuzz checks, builds the
# module and the tests, checks that the release module builds to the same bytes elsewhere, and
# runs every test under Wine on a virtual X display, against the GCC build and the clang build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/native-tests.sh
cmake --preset default >/dev/null
cmake --build --preset default
bash scripts/reproducible-check.sh
xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run-tests-on-display.sh "$@"
exec bash scripts/clang-tests.sh "$@"
