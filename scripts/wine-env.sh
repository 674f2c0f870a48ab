# Sourced by the run scripts: a Wine prefix of the project's own, inside the build tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${HISCORE_BUILD_DIR:-$root/build}"
export WINEPREFIX="$build_dir/wineprefix"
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

# Readies the prefix, then starts a persistent wineserver for the run. A new prefix is set up in a
# start-up of its own that is left to finish: its first services still at work slow every window
# of the tests that would share the machine with them. Wine's services must not inherit our
# output, or they keep the pipe open after the run.
start_wine() {
    mkdir -p "$WINEPREFIX"
    if [ ! -f "$WINEPREFIX/.hiscore-ready" ]; then
        run_phase "creating the Wine prefix ${WINEPREFIX#"$root"/} (the first time only)" \
            "$build_dir/logs/wine-prefix.log" create_prefix || return 1
        touch "$WINEPREFIX/.hiscore-ready"
    fi
    link_wine_fonts
    wineserver -p >/dev/null 2>&1 </dev/null
    wineboot >/dev/null 2>&1 </dev/null || true
}

stop_wine() {
    wineserver -k >/dev/null 2>&1 </dev/null || true
}
