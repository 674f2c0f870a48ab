# Sourced by the run scripts: the project's Wine prefixes, inside the build tree. One prefix is
# prepared once (build/wine/prepared) and never run in; ./demo runs in a copy of it
# (build/wineprefix), and every test slot in a copy of its own (scripts/wine-slots.sh). A run
# stops only the wineserver it started itself.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${HISCORE_BUILD_DIR:-$root/build}"
prepared_prefix="$root/build/wine/prepared"
export WINEPREFIX="${WINEPREFIX_FOR_RUN:-$root/build/wineprefix}"
export WINEDEBUG=-all
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="

[ "$(type -t run_phase)" = function ] || source "$root/scripts/lib.sh"

# The first set-up of a prefix, left to finish before anything else runs in it.
create_prefix() {
    wineboot -i </dev/null || true
    # Every program runs in a virtual desktop, where Wine itself gives windows the focus.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f </dev/null
    wineserver -w </dev/null
}

# Wine's own fonts (Tahoma, the MS Sans Serif that stands in for the dialogs' "Helv", System...),
# from Debian's fonts-wine, in the prefix's font folder: this Wine does not find them where the
# package puts them, and would draw every dialog in whatever font the machine has instead.
link_wine_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
    [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] || return 0
    for font in /usr/share/wine/fonts/*; do
        [ -e "$fonts/$(basename "$font")" ] || ln -s "$font" "$fonts/"
    done
}

# The prepared prefix, made the first time. Its set-up is a start-up of its own that is left to
# finish: its first services still at work would slow every window of what runs beside them. Two
# runs that start together make it once (a lock).
prepare_prefix() {
    [ -f "$prepared_prefix/.hiscore-ready" ] && return 0
    mkdir -p "$(dirname "$prepared_prefix")"
    (
        flock 9
        [ -f "$prepared_prefix/.hiscore-ready" ] && exit 0
        echo $$ >"$prepared_prefix.maker"
        rm -rf "$prepared_prefix"
        mkdir -p "$prepared_prefix"
        export WINEPREFIX="$prepared_prefix" DISPLAY=""
        run_phase "creating the prepared Wine prefix build/wine/prepared (the first time only)" \
            "$root/build/logs/wine-prefix.log" --name "Wine prefix" create_prefix || exit 1
        link_wine_fonts
        touch "$prepared_prefix/.hiscore-ready"
        rm -f "$prepared_prefix.maker"
    ) 9>"$root/build/wine/prepare.lock"
}

# An interrupted run that was making the prepared prefix stops the wineserver of its set-up (its
# processes are gone by then) and leaves the half-made prefix for the next run to make anew.
stop_prefix_in_making() {
    [ "$(cat "$prepared_prefix.maker" 2>/dev/null)" = $$ ] || return 0
    WINEPREFIX="$prepared_prefix" wineserver -k >/dev/null 2>&1 </dev/null
    rm -f "$prepared_prefix.maker"
}

# copy_prefix FROM TO: a prefix of its own in a moment. The program images (600 MB of DLLs and
# programs, which Wine only reads) are hard links to the prepared ones; the rest is copied, less
# the name of the prepared prefix's server folder, which Wine gives each prefix anew.
copy_prefix() {
    local from="$1" to="$2"
    rm -rf "$to"
    mkdir -p "$to"
    (cd "$from" && find . -mindepth 1 \( -type d -printf '%P\0' \)) |
        (cd "$to" && xargs -0 -r mkdir -p) || return 1
    (cd "$from" && find . -type f -regextype posix-extended \
        -iregex '.*\.(dll|exe|drv|sys|ocx|cpl|acm|ax|tlb|ds|vxd|com|msstyles|nls)' -printf '%P\0') |
        (cd "$from" && xargs -0 -r cp -l --parents -t "$to") || return 1
    (cd "$from" && find . \( -type l -o -type f \) -regextype posix-extended \
        ! -iregex '.*\.(dll|exe|drv|sys|ocx|cpl|acm|ax|tlb|ds|vxd|com|msstyles|nls)' \
        ! -name .hiscore-ready ! -path ./wineserver -printf '%P\0') |
        (cd "$from" && xargs -0 -r cp -a --parents -t "$to") || return 1
    touch "$to/.hiscore-ready"
}

# A persistent wineserver for the prefix of WINEPREFIX and its services. Wine's services must
# not inherit our output, or they keep the pipe open after the run. Says (exit 0) whether it was
# this call that started the server.
# A program that faults ends at once, with the fault, its address and a backtrace on its error
# output: Wine's crash debugger prints them and ends it (winedbg --auto), without its crash
# dialog, which would wait on a display that nobody looks at. Set at the first session of each
# prefix (two tenths of a second), one made before it too, and marked there as set.
start_wine_server() {
    wineserver -p >/dev/null 2>&1 </dev/null || return 1
    wineboot >/dev/null 2>&1 </dev/null || true
    [ -f "$WINEPREFIX/.hiscore-crash-debugger" ] && return 0
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
        /d 'winedbg --auto %ld %ld' /f >/dev/null 2>&1 </dev/null &&
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >/dev/null 2>&1 </dev/null &&
        touch "$WINEPREFIX/.hiscore-crash-debugger" ||
        echo "Wine's crash dialog could not be turned off in $WINEPREFIX: a crash would wait on it" >&2
}

# How a program of the build is run: by Wine's start, which waits for it and ends with its exit
# code. Run directly, a program that the crash debugger ended, once a thread of its own had come
# and gone, ends with the exit status 0, a crash taken for a success; start's own status is the
# program's exit code, the low byte of the fault's code for a crash (5 for an access violation).
wine_program=(wine start /wait /b /unix)

# ./demo's session, in the project's prefix (build/wineprefix). Where another run has its server
# there (an open interactive sandbox), this run takes a prefix of its own beside it instead
# (build/wine/demo-PID), so that it neither draws on that run's desktop nor ends it.
# A copy left by a run that was killed outright goes at the next start.
# The start of a server and the note that it is ours are one step (starting_server) for an
# interrupt handler, which stops the server once the step is over.
wine_started_here=0 starting_server=0
start_wine() {
    remove_abandoned_copies
    prepare_prefix || return 1
    # Two runs that start together where the project's prefix is not made yet make it once (a
    # lock), so that neither removes what the other is copying.
    if [ ! -f "$WINEPREFIX/.hiscore-ready" ]; then
        (
            flock 9
            [ -f "$WINEPREFIX/.hiscore-ready" ] || copy_prefix "$prepared_prefix" "$WINEPREFIX"
        ) 9>"$root/build/wine/prefix-copy.lock" || return 1
    fi
    link_wine_fonts
    starting_server=1
    start_wine_server && wine_started_here=1
    starting_server=0
    [ $wine_started_here = 1 ] && return 0
    export WINEPREFIX="$root/build/wine/demo-$$"
    echo "(another run has its Wine session in build/wineprefix: this one runs in ${WINEPREFIX#"$root"/})"
    own_copy=1
    copy_prefix "$prepared_prefix" "$WINEPREFIX" || return 1
    starting_server=1
    start_wine_server && wine_started_here=1
    starting_server=0
    [ $wine_started_here = 1 ]
}

remove_abandoned_copies() {
    local copy pid
    for copy in "$root"/build/wine/demo-*/; do
        [ -d "$copy" ] || continue
        copy=${copy%/}
        pid=${copy##*/demo-}
        [ -d "/proc/$pid" ] && continue
        WINEPREFIX="$copy" wineserver -k >/dev/null 2>&1 </dev/null
        rm -rf "$copy"
    done
}

# Stops the server that start_wine started, and no other.
stop_wine() {
    if [ "$wine_started_here" = 1 ]; then
        wineserver -k >/dev/null 2>&1 </dev/null || true
        wine_started_here=0
    fi
    if [ "${own_copy:-0}" = 1 ]; then
        rm -rf "$WINEPREFIX"
    fi
}
