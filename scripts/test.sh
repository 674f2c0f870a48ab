#!/usr/bin/env bash
# Installs what is missing, runs the table core's native sanitizer and fuzz checks, builds the
# module and the tests, and runs every test under Wine on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/native-tests.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run-tests-on-display.sh "$@"
