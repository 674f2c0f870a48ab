#!/usr/bin/env bash
# Runs the sandbox with these arguments in the project's Wine prefix, on the display there is, or
# with --virtual-display first on a virtual display (Xvfb) of its own.
#   bash scripts/run-sandbox.sh [--virtual-display] [SANDBOX ARGUMENT...]
# Ctrl-C or a TERM (./demo sends one when it is interrupted) ends the session at once: the
# sandbox and its Wine session first, so that a session cut short saves no entry it had not
# finished, then the display; the picture the sandbox was writing, if any, and a prefix copy of
# its own go. Finished pictures, and every other file in the pictures' folders, stay.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source scripts/wine-env.sh

virtual_display=0
if [ "${1:-}" = --virtual-display ]; then
    virtual_display=1
    shift
fi
pictures="$root/build/pictures"
for ((i = 1; i < $#; ++i)); do
    [ "${!i}" = --pictures ] && { next=$((i + 1)); pictures=${!next}; }
done
mkdir -p "$root/build/wine" "$pictures"
xvfb_pid="" sandbox_pid="" display_fifo="$root/build/wine/display-$$"
# The sandbox runs in a process group of its own, with the console that Wine gives it (which
# holds what it has not yet written to the terminal); its number is written here for ./demo,
# whose interrupt silences the group before it says anything.
sandbox_group_file="$root/build/wine/sandbox-of-$$"
# The sandbox writes each picture under a temporary name of its own and renames it once whole; it
# writes that name down in this list (Windows' name of it: drive Z: is the root) before it makes
# the file, so that an interrupt removes what it was writing and nothing else.
writing_list="$root/build/wine/writing-$$"
rm -f "$writing_list"
export HISCORE_WRITING_LIST="Z:${writing_list//\//\\}"

# The files of the list that are still there: the pictures the sandbox had not finished. A name
# is taken only as the temporary one it must be, and its drive through the prefix's own mapping.
remove_unfinished_pictures() {
    local name file
    [ -f "$writing_list" ] || return 0
    while IFS= read -r name || [ -n "$name" ]; do
        name=${name%$'\r'}
        [[ "$name" =~ ^([A-Za-z]):(\\.*\.writing-[0-9a-f]{8})$ ]] || continue
        file="$WINEPREFIX/dosdevices/${BASH_REMATCH[1],,}:${BASH_REMATCH[2]//\\//}"
        rm -f -- "$file"
    done <"$writing_list"
}

# An interrupt while a wineserver starts is taken once start_wine knows whether it is ours.
stop_asked=0
stop_session() {
    if [ $starting_server = 1 ]; then
        stop_asked=1
        return
    fi
    trap '' INT TERM
    # The sandbox goes first and at once, with its console: it takes no further step, so saves
    # nothing more, and prints nothing after this.
    if [ -n "$sandbox_pid" ]; then
        kill -KILL -- "-$sandbox_pid" 2>/dev/null
        { wait "$sandbox_pid"; } 2>/dev/null
    fi
    echo "(interrupted: the sandbox's session is stopped before it ends; it saves nothing more)"
    remove_unfinished_pictures
    stop_wine
    stop_descendants
    stop_prefix_in_making
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -f "$writing_list" "$display_fifo" "$sandbox_group_file"
    exit 130
}
trap stop_session INT TERM
trap 'stop_wine; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -f "$writing_list" "$sandbox_group_file"' EXIT

# The display runs in a session of its own, as the sandbox does (start_xvfb, scripts/lib.sh).
start_virtual_display() {
    if ! start_xvfb "$logs/xvfb-demo.log" "$display_fifo"; then
        echo "the virtual display (Xvfb) did not start:" >&2
        cat "$logs/xvfb-demo.log" >&2
        return 1
    fi
    export DISPLAY="$xvfb_display"
}

if [ $virtual_display = 1 ]; then
    say "starting a virtual display (Xvfb) for the session"
    start_virtual_display || exit 1
fi
# The prefix's first set-up runs in the background, so that an interrupt is taken at once.
prepare_prefix &
wait $! || exit 1
start_wine
started=$?
[ $stop_asked = 1 ] && stop_session
[ $started = 0 ] || { echo "the Wine session did not start" >&2; exit 1; }
say "running the sandbox: sandbox.exe $*"
# Wine shows a program's output on a terminal through a console of its own, which it draws there
# anew at every line, three times slower than a file takes it: on a terminal the sandbox writes
# into a pipe, which cat copies to the terminal as it comes. cat is in the sandbox's process
# group, which an interrupt stops whole.
if [ -t 1 ]; then
    setsid bash -c '"$@" | cat; exit "${PIPESTATUS[0]}"' sandbox \
        "${wine_program[@]}" build/bin/sandbox.exe "$@" &
else
    setsid "${wine_program[@]}" build/bin/sandbox.exe "$@" &
fi
sandbox_pid=$!
echo "$sandbox_pid" >"$sandbox_group_file"
wait $sandbox_pid
status=$?
# The sandbox's own exit codes are 0, 1 (a step failed) and 2 (the script is not understood);
# Wine ends a program that faults with the low byte of the fault's code (5 for an access
# violation), and its crash debugger says above which fault it was and where.
if [ $status -gt 2 ]; then
    echo "the sandbox ended with the exit status $status, not one of its own: it crashed (Wine's" \
        "report above says how and where) or was killed" >&2
fi
exit $status
