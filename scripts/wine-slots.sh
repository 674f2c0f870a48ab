#!/usr/bin/env bash
# The Wine sessions of a test run. ctest runs this for every Wine test program, so that programs
# run side by side, each in a session of its own: a slot, with its own virtual display (Xvfb)
# and its own Wine prefix with its own wineserver, so that no two programs share a keyboard
# focus, a desktop or a score file. A slot is taken by one program at a time (a lock); it is
# started by the first program that takes it in a run, and the prefix, copied once from the
# prepared one, is kept for the next run.
#   wine-slots.sh BUILD_DIR up            before the run: the prepared prefix, and no session
#                                         left over from an interrupted run of this build tree
#   wine-slots.sh BUILD_DIR run EXE ARG...  runs the program in a free slot
#   wine-slots.sh BUILD_DIR down          after the run: stops the sessions the run started
# Nothing here stops a session of another build tree or of ./demo.
set -uo pipefail
build_dir="$(cd "$1" && pwd)"
command="$2"
shift 2
export HISCORE_BUILD_DIR="$build_dir"
# Inside ctest nothing is counted among the phases of a ./test that runs it.
unset HISCORE_PHASES HISCORE_SIDE_BY_SIDE
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
slots="$build_dir/wine"

# The session of a slot is written down as the Xvfb's pid and display; it is alive while that
# Xvfb is.
session_alive() {
    local slot_dir="$1" pid
    pid=$(cat "$slot_dir/xvfb.pid" 2>/dev/null) || return 1
    [ -n "$pid" ] && grep -qa Xvfb "/proc/$pid/cmdline" 2>/dev/null
}

stop_slot() {
    local slot_dir="$1" pid
    [ -f "$slot_dir/xvfb.pid" ] || return 0
    if [ -d "$slot_dir/prefix" ]; then
        WINEPREFIX="$slot_dir/prefix" wineserver -k >/dev/null 2>&1 </dev/null || true
    fi
    if session_alive "$slot_dir"; then
        pid=$(cat "$slot_dir/xvfb.pid")
        kill "$pid" 2>/dev/null || true
    fi
    rm -f "$slot_dir/xvfb.pid" "$slot_dir/display"
}

# Every session of this build tree's slots, all at once.
stop_slots() {
    local slot_dir
    for slot_dir in "$slots"/slot-*/; do
        [ -d "$slot_dir" ] && stop_slot "${slot_dir%/}" &
    done
    wait
}

# Two sessions that start together never get the same display (start_xvfb, scripts/lib.sh); the
# pid is written down at once, so that a stop in the middle of the start finds it.
start_display() {
    local slot_dir="$1"
    if ! start_xvfb "$slot_dir/xvfb.log" "$slot_dir/displayfd" "$slot_dir/xvfb.pid"; then
        echo "the virtual display of $slot_dir did not start:" >&2
        cat "$slot_dir/xvfb.log" >&2
        return 1
    fi
    echo "$xvfb_display" >"$slot_dir/display"
}

start_slot() {
    local slot_dir="$1"
    stop_slot "$slot_dir"
    if [ ! -f "$slot_dir/prefix/.hiscore-ready" ] ||
        [ "$slot_dir/prefix/.hiscore-ready" -ot "$prepared_prefix/.hiscore-ready" ]; then
        copy_prefix "$prepared_prefix" "$slot_dir/prefix" || return 1
    fi
    start_display "$slot_dir" || return 1
    export WINEPREFIX="$slot_dir/prefix" DISPLAY
    DISPLAY=$(cat "$slot_dir/display")
    start_wine_server
}

# The lowest free slot (slot_dir), locked on the descriptor 9 for as long as the program runs.
take_slot() {
    local slot
    mkdir -p "$slots"
    for ((slot = 1; slot <= 64; ++slot)); do
        exec 9>"$slots/slot-$slot.lock"
        if flock -n 9; then
            slot_dir="$slots/slot-$slot"
            return 0
        fi
        exec 9>&-
    done
    echo "no free Wine slot in $slots" >&2
    return 1
}

# A program and its session's wineserver and display answer each other at every call: on one
# core, one wakes the other at once, where the wake-up of another core costs more than many calls
# take. So where the run may use four cores or more, a slot's session and program keep to one of
# them, the slots taking the cores in turn from the first; with HISCORE_SLOTS_FROM_LAST=1 from the
# last one down, so that two suites that run side by side with as many programs in all as there
# are cores (as ./test runs them) share none: two programs on one core would each take twice as
# long. On fewer cores the system spreads the work better itself.
pin_to_slot_cpu() {
    local allowed ranges range first last cpu cpus=() slot="${slot_dir##*-}" index
    allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
    IFS=, read -ra ranges <<<"$allowed"
    for range in "${ranges[@]}"; do
        first=${range%-*} last=${range#*-}
        for ((cpu = first; cpu <= last; ++cpu)); do cpus+=("$cpu"); done
    done
    ((${#cpus[@]} >= 4)) || return 0
    index=$(((slot - 1) % ${#cpus[@]}))
    [ "${HISCORE_SLOTS_FROM_LAST:-0}" = 1 ] && index=$((${#cpus[@]} - 1 - index))
    cpu=${cpus[$index]}
    taskset -cp "$cpu" $$ >/dev/null
}

case "$command" in
up)
    prepare_prefix || exit 1
    stop_slots
    ;;
down)
    stop_slots
    ;;
run)
    take_slot || exit 1
    pin_to_slot_cpu
    mkdir -p "$slot_dir"
    if ! session_alive "$slot_dir"; then
        # The daemons must not hold the slot's lock.
        (exec 9>&-; start_slot "$slot_dir") || exit 1
    fi
    export WINEPREFIX="$slot_dir/prefix"
    DISPLAY=$(cat "$slot_dir/display")
    export DISPLAY
    # Every program starts without a score file: what an earlier one left there (the sections of a
    # case that ended early, one of 6,000 lines among them) would slow each profile call after it.
    rm -f "$WINEPREFIX/drive_c/windows/zelscore.ini" "$WINEPREFIX/drive_c/windows/zelscore.~"*
    echo "Wine session: ${slot_dir#"$root"/}, display $DISPLAY"
    # The build's floor for Wine's drawing (checks/wine/): the same results, without the C
    # library's save of the x87 environment at each of the thousands of calls a frame makes.
    # The loader reads $LIB itself: the 32-bit floor, or an empty library in a 64-bit program.
    if [ -f "$build_dir/lib/i386-linux-gnu/wine_floor.so" ] &&
        [ -f "$build_dir/lib/x86_64-linux-gnu/wine_floor.so" ]; then
        export LD_PRELOAD="$build_dir/\$LIB/wine_floor.so${LD_PRELOAD:+:$LD_PRELOAD}"
    fi
    exec "${wine_program[@]}" "$@"
    ;;
*)
    echo "usage: wine-slots.sh BUILD_DIR up|down|run EXE [ARG...]" >&2
    exit 2
    ;;
esac
