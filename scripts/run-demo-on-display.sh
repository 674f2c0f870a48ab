#!/usr/bin/env bash
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
start_wine
trap stop_wine EXIT
wine build/bin/sandbox.exe --default "$@"
