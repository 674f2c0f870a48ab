#!/usr/bin/env bash
# The sandbox's session (scripts/run-sandbox.sh, run as ./demo runs it) stopped by a TERM, as
# ./demo's Ctrl-C stops it, while it writes pictures into a folder where the user keeps files of
# their own and writes one more meanwhile. It must end within seconds with 130 and say so; remove
# the picture it was writing (a temporary file that it had listed) and nothing else: neither its
# finished pictures nor any file of the user's, one named like its temporary files included; and
# leave no process of its session running.
set -uo pipefail
shopt -s nullglob
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
session=""
trap '[ -n "$session" ] && kill -KILL "$session" 2>/dev/null; rm -rf "$work"' EXIT
pictures="$work/pictures"
mkdir -p "$pictures"
source "$(dirname "${BASH_SOURCE[0]}")/checking.sh"
# A whole PNG file: its signature first and its closing chunk last.
whole_png() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
        [ "$(tail -c 8 "$1" | head -c 4)" = IEND ]
}
# Waits at most SECONDS for the command to succeed.
wait_until() {
    local seconds="$1" start=$SECONDS
    shift
    until "$@"; do
        ((SECONDS - start < seconds)) || return 1
        sleep 0.1
    done
}
pictures_written() {
    local shots=("$pictures"/shot-*.png)
    [ ${#shots[@]} -ge "$1" ]
}
# The session has written that many pictures, or has ended.
written_or_ended() {
    pictures_written "$1" || ! kill -0 "$session" 2>/dev/null
}

{
    echo create
    for ((i = 1; i <= 400; ++i)); do printf 'frames 1\nscreenshot shot-%d.png\n' "$i"; done
} >"$work/script.txt"
echo "the user's notes" >"$pictures/notes.txt"
echo "the user's file" >"$pictures/mine.png.writing-0badf00d"

bash "$root/scripts/run-sandbox.sh" --virtual-display --script "$work/script.txt" \
    --pictures "$pictures" --no-window >"$work/output.txt" 2>&1 &
session=$!
run=$session
if ! wait_until 90 written_or_ended 5 || ! pictures_written 5; then
    echo "FAILED: the session did not write 5 pictures (within 90 s, before it ended); it printed:"
    cat "$work/output.txt"
    exit 1
fi
echo "the user's file written during the run" >"$pictures/during.txt"
# The picture the sandbox is writing when it is stopped: a temporary file in its list.
unfinished="$pictures/shot-0.png.writing-1234abcd"
echo "half a picture" >"$unfinished"
printf 'Z:%s\n' "${unfinished//\//\\}" >>"$root/build/wine/writing-$run"
group=$(cat "$root/build/wine/sandbox-of-$run" 2>/dev/null)
finished=("$pictures"/shot-*.png)

kill -TERM "$session"
stopped_at=$SECONDS
wait_until 20 eval '! kill -0 "$session" 2>/dev/null'
wait "$session"
status=$?
took=$((SECONDS - stopped_at))
session=""
echo "stopped in about $took s with the exit status $status; ${#finished[@]} pictures were finished"

check "the exit status is 130, not $status" [ "$status" = 130 ]
check "it ended within 20 s" [ "$took" -le 20 ]
check "it says that it stopped the session, last" \
    [ "$(tail -n 1 "$work/output.txt")" = "(interrupted: the sandbox's session is stopped before it ends; it saves nothing more)" ]
check "the picture it was writing is removed" [ ! -e "$unfinished" ]
check "the user's notes stay" grep -qx "the user's notes" "$pictures/notes.txt"
check "the user's file written during the run stays" [ -s "$pictures/during.txt" ]
check "the user's file named like a temporary one stays" \
    grep -qx "the user's file" "$pictures/mine.png.writing-0badf00d"
for picture in "${finished[@]}"; do
    check "the finished picture ${picture##*/} stays, whole" whole_png "$picture"
done
for picture in "$pictures"/*.png; do
    check "the picture ${picture##*/} is whole" whole_png "$picture"
done
others=$(find "$pictures" -name '*.writing-*' ! -name mine.png.writing-0badf00d)
check "no temporary file of it is left: $others" [ -z "$others" ]
check "its list of temporary files is removed" [ ! -e "$root/build/wine/writing-$run" ]
check "the session named its sandbox's process group" [ -n "$group" ]
check "no process of the sandbox's group is left" \
    eval '[ -z "$group" ] || [ -z "$(ps -o stat= -g "$group" | grep -v Z)" ]'
if [ $failures -gt 0 ]; then
    echo "it printed:"
    cat "$work/output.txt"
    exit 1
fi
echo "passed"
