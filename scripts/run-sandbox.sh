#!/usr/bin/env bash
# Runs the sandbox with these arguments on the display there is, in the project's Wine prefix.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source scripts/wine-env.sh
start_wine
trap stop_wine EXIT
say "running the sandbox: sandbox.exe $*"
wine build/bin/sandbox.exe "$@"
