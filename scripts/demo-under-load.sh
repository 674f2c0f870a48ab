#!/usr/bin/env bash
# The default session, run many times in a row as ./demo runs it (a new virtual display and Wine
# session each time) while every core is kept busy, counting the runs in which a dialog step was
# not done as the script asked: the setup dialog's OK gives 4, each of the two name dialogs is
# answered with the name queued for it, and the setup dialog's picture shows every control.
# Needs a built sandbox (./demo).
# Usage: bash scripts/demo-under-load.sh [RUNS]   (50 by default)
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-50}"
source scripts/lib.sh
install_packages stress-ng
stress-ng --cpu "$(nproc)" --timeout 3600s >/dev/null 2>&1 &
load=$!
trap 'kill $load 2>/dev/null' EXIT
say "running the default session $runs times while stress-ng keeps $(nproc) cores busy"
mkdir -p "$logs/under-load"
failed=0
start=$SECONDS
for ((run = 1; run <= runs; ++run)); do
    log="$logs/under-load/run-$run.log"
    bash scripts/run-sandbox.sh --virtual-display --default 2>&1 |
        tr -d '\r' >"$log"
    status=${PIPESTATUS[0]}
    ok=$(grep -c 'setup dialog opened; pressed OK; the entry point gave 4$' "$log")
    named=$(grep -c 'answered the name dialog' "$log")
    lacking=$(grep -c 'does not show' "$log")
    if [ "$status" -ne 0 ] || [ "$ok" -ne 1 ] || [ "$named" -ne 2 ] || [ "$lacking" -ne 0 ]; then
        ((++failed))
        echo "    run $run: exit $status, setup OK gave 4: $ok of 1, names answered: $named of 2," \
            "pictures lacking a control: $lacking ($log)"
        grep -E 'the entry point gave|the name dialog|fail|does not show' "$log" | sed 's/^/    | /'
    fi
    if ((run % 5 == 0)); then
        echo "    $run runs in $((SECONDS - start)) s, $failed with a step not done as asked"
    fi
done
echo "$runs runs under load: $((runs - failed)) passed, $failed failed"
[ $failed -eq 0 ]
