#!/usr/bin/env bash
# The sandbox's session (scripts/run-sandbox.sh, run as ./demo runs it) on a terminal (a pty that
# script(1) makes), printing some 1,300 lines. Each line must reach the terminal as the sandbox
# printed it, whole and without Wine's console drawing it there (the cursor hidden and shown
# around each character or line, which made a terminal many times slower than a file).
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Wine's console draws on a terminal with the cursor hidden while it writes.
no_console_drawing() {
    ! grep -qF $'\x1b[?25l' "$work/terminal.txt"
}
source "$(dirname "${BASH_SOURCE[0]}")/checking.sh"

{
    printf 'section "Sandbox terminal"\nforget\ncreate\n'
    for ((i = 0; i < 100; ++i)); do printf 'action insert %d "Player %d"\nprint table\n' $((1000 + i)) "$i"; done
    printf 'destroy\nforget\n'
} >"$work/script.txt"

# script(1) runs the session on a terminal of its own and keeps what the terminal got.
script -q -e -c "bash '$root/scripts/run-sandbox.sh' --virtual-display --no-window --pictures '$work' --script '$work/script.txt'" \
    "$work/terminal.txt" </dev/null >/dev/null 2>&1
status=$?
tr -d '\r' <"$work/terminal.txt" >"$work/lines.txt"

check "the session ends with 0, not $status" [ "$status" = 0 ]
check "the last table reaches the terminal whole, a line at a time" \
    grep -qx "   1. Player 99                      1099" "$work/lines.txt"
check "every table does: 100 first rows" \
    [ "$(grep -c '^   1\. Player [0-9]* *[0-9]*$' "$work/lines.txt")" = 100 ]
check "Wine's console draws nothing there (no cursor hidden and shown)" no_console_drawing
if [ $failures -gt 0 ]; then
    echo "the terminal got (the last lines):"
    tail -n 20 "$work/terminal.txt" | cat -v
    exit 1
fi
echo "passed"
