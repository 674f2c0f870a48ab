# Sourced by ./demo, ./test and the scripts they run: phases that say when they start, keep their
# output in a log of their own and say something at least every few seconds, and the Debian
# packages that each command needs.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
logs="$root/build/logs"

# What the release module alone needs (scripts/release-package.sh): CMake, make and the cross
# compilers.
build_packages=(cmake make g++-mingw-w64-i686 binutils-mingw-w64-i686)
# What the main job needs on top: Wine with its own fonts (the fonts a Windows user has, so that
# the dialogs and the drawn table look as they do there), and a virtual display.
demo_packages=("${build_packages[@]}" wine wine32:i386 fonts-wine xvfb xauth)
# What the tests need on top: GoogleTest's sources, clang with its sanitizer and fuzzer runtimes
# for the native checks, lld and LLVM's tools for the second compiler's build, and clang-format.
test_packages=(googletest clang libclang-rt-14-dev lld llvm-14 clang-format)

# A quiet stretch longer than this gets a line that says what is going on.
heartbeat_seconds=8

say() {
    printf '==> [%s] %s\n' "$(date +%H:%M:%S)" "$*"
}

# run_phase TITLE LOG [--show] [--status FUNCTION] [--name NAME] COMMAND...: runs the command with its output
# in LOG (and on the terminal too with --show). While it runs, every quiet stretch of a few
# seconds gets a line with the time so far and what it is doing: FUNCTION LOG says it, else the
# log's last line. A failure prints the log's first errors (first_errors) and its last lines,
# and its path.
# Where phases run side by side (run_side_by_side below), they say only when they start and how
# they end, each with its title, and one line for all of them says what is going on; --show then
# prints the log once the phase has passed.
# Every phase of a run that keeps a record (HISCORE_PHASES, a folder) is counted there for the
# run's closing line (phases_summary), under its NAME (a few words) or else its title.
run_phase() {
    local title="$1" log="$2"
    shift 2
    local show=0 status_function="" name="$title"
    while :; do
        case "${1:-}" in
        --show) show=1; shift ;;
        --status) status_function="$2"; shift 2 ;;
        --name) name="$2"; shift 2 ;;
        *) break ;;
        esac
    done
    mkdir -p "$(dirname "$log")"
    : >"$log"
    local record=""
    if [ -n "${HISCORE_PHASES:-}" ]; then
        record=$(mktemp "$HISCORE_PHASES/phase.XXXXXX")
        printf '%s\n%s\n%s\n%s\n' "$title" "$log" "$status_function" "$name" >"$record"
    fi
    say "$title (log: ${log#"$root"/})"
    running_phase=$title
    local start=$SECONDS status=0
    if [ -n "${HISCORE_SIDE_BY_SIDE:-}" ]; then
        ("$@") >"$log" 2>&1 </dev/null || status=$?
    else
        if [ $show -eq 1 ]; then
            (set -o pipefail; "$@" 2>&1 </dev/null | tee -a "$log") &
        else
            ("$@") >"$log" 2>&1 </dev/null &
        fi
        local pid=$! size=0 last_size=0 quiet_since=$SECONDS
        running_phase_pid=$pid
        while kill -0 "$pid" 2>/dev/null; do
            sleep 0.5
            size=$(stat -c %s "$log" 2>/dev/null || echo 0)
            if [ $show -eq 1 ] && [ "$size" != "$last_size" ]; then
                last_size=$size
                quiet_since=$SECONDS
            fi
            if ((SECONDS - quiet_since >= heartbeat_seconds)); then
                printf '    ... %d s: %s\n' $((SECONDS - start)) \
                    "$(phase_doing "$log" "$status_function")"
                quiet_since=$SECONDS
            fi
        done
        wait "$pid" || status=$?
    fi
    running_phase=""
    local named=""
    [ -n "${HISCORE_SIDE_BY_SIDE:-}" ] && named=": $title"
    if [ $status -ne 0 ]; then
        [ -n "$record" ] && echo failed >"$record.end"
        if [ $show -eq 0 ] || [ -n "${HISCORE_SIDE_BY_SIDE:-}" ]; then
            show_failed_log "$log"
        fi
        echo "    FAILED after $((SECONDS - start)) s (exit $status)$named; the whole log: $log"
        return $status
    fi
    [ -n "$record" ] && echo passed >"$record.end"
    echo "    done in $((SECONDS - start)) s$named"
    if [ $show -eq 1 ] && [ -n "${HISCORE_SIDE_BY_SIDE:-}" ]; then
        tr -d '\r' <"$log" | sed 's/^/    /'
    fi
    return 0
}

# A failed phase's log: its first errors, where they stand above its last lines, then its last
# lines. A build of many jobs goes on after its first error with the other jobs' progress, so that
# the error may be far above the end.
show_failed_log() {
    local log="$1" errors tail_lines=40
    errors=$(first_errors "$log" $tail_lines)
    if [ -n "$errors" ]; then
        echo "    the first errors in ${log#"$root"/}:"
        printf '%s\n' "$errors" | sed 's/^/    | /'
        tail_lines=15
    fi
    echo "    the last lines of ${log#"$root"/}:"
    tail -n $tail_lines "$log" | tr -d '\r' | sed 's/^/    | /'
}

# first_errors LOG LINES: the first three errors of the log, each with its context, unless the
# first of them is within its last LINES lines: the compilers' "error:" lines (GCC's and clang's,
# the linkers' too), with the lines before them that say where they came from ("In function",
# "In file included from") and those after them that show the source, the caret and the notes,
# but no other job's progress or warning; and CMake's errors and undefined references.
first_errors() {
    tr -d '\r' <"$1" | awk -v end_lines="$2" '
        function error_line(text) {
            return text ~ /: (fatal )?error: |^CMake Error|: undefined reference to /
        }
        function other_output(text) {
            return text ~ /^\[ *[0-9]+%\] |^g?make(\[[0-9]+\])?: |^(Scanning|Consolidate|Built|Building|Linking) |^-- |: warning: / ||
                text == ""
        }
        function leading(text) {
            return text ~ /: In (static |member )*function |: In (constructor|destructor|instantiation|lambda function)|^In file included from |^ +from |: required from /
        }
        { line[NR] = $0 }
        END {
            shown = 0
            for (i = 1; i <= NR && count < 3; ++i) {
                if (!error_line(line[i]) || (line[i] in seen)) continue
                if (count == 0 && i > NR - end_lines) exit
                seen[line[i]] = 1
                ++count
                first = i
                while (first - 1 > shown && i - first < 4 && leading(line[first - 1])) --first
                last = i
                while (last + 1 <= NR && last - i < 8 && !error_line(line[last + 1]) &&
                       !other_output(line[last + 1]) && !leading(line[last + 1])) ++last
                for (j = first; j <= last; ++j) print line[j]
                shown = last
                i = last
            }
        }'
}

# What a running phase is doing: its status function's words, else its log's last line.
phase_doing() {
    local log="$1" status_function="$2" doing=""
    if [ -n "$status_function" ]; then
        doing=$("$status_function" "$log" 2>/dev/null)
    fi
    if [ -z "$doing" ]; then
        doing=$(tail -n 1 "$log" 2>/dev/null | tr -d '\r')
    fi
    shortened "$doing" 100
}

# shortened TEXT WIDTH: the text, or as much of it as fits the width ending at a whole word, and
# "...".
shortened() {
    local text="$1" width="$2"
    if [ ${#text} -le "$width" ]; then
        echo "$text"
        return
    fi
    text=${text:0:$((width - 3))}
    [[ "$text" == *" "* ]] && text=${text% *}
    echo "${text%,}..."
}

# skip_phase TITLE [NAME]: a phase that does not run because one it needs failed, counted as
# skipped.
skip_phase() {
    if [ -n "${HISCORE_PHASES:-}" ]; then
        local record
        record=$(mktemp "$HISCORE_PHASES/phase.XXXXXX")
        printf '%s\n\n\n%s\n' "$1" "${2:-$1}" >"$record"
        echo skipped >"$record.end"
    fi
    echo "    skipped, as a phase it needs failed: $1"
}

# run_side_by_side FUNCTION...: runs each function (a lane: phases one after another) in the
# background, all at once, and says every few seconds what each running phase is doing. Fails if
# any lane failed.
run_side_by_side() {
    local pids=() lane status=0 pid
    export HISCORE_SIDE_BY_SIDE=1
    for lane in "$@"; do
        "$lane" &
        pids+=($!)
    done
    local start=$SECONDS last_beat=$SECONDS running
    while :; do
        running=0
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && running=1
        done
        [ $running -eq 0 ] && break
        sleep 0.5
        if ((SECONDS - last_beat >= heartbeat_seconds)); then
            last_beat=$SECONDS
            local record title log function
            for record in "$HISCORE_PHASES"/phase.??????; do
                [ -f "$record" ] && [ ! -f "$record.end" ] || continue
                { read -r title; read -r log; read -r function; } <"$record"
                printf '    ... %d s: %s: %s\n' $((SECONDS - start)) "$title" \
                    "$(phase_doing "$log" "$function")"
            done
        fi
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    unset HISCORE_SIDE_BY_SIDE
    return $status
}

# The run's closing line over every phase it counted, after the names of those that did not pass.
phases_summary() {
    local passed=() failed=() skipped=() record end title log function name
    local records
    mapfile -t records < <(ls -tr "$HISCORE_PHASES"/phase.?????? 2>/dev/null)
    for record in "${records[@]}"; do
        [ -f "$record" ] || continue
        end=$(cat "$record.end" 2>/dev/null || echo failed)
        { read -r title; read -r log; read -r function; read -r name; } <"$record"
        [ -n "$name" ] || name=$title
        case "$end" in
        passed) passed+=("$name") ;;
        skipped) skipped+=("$name"); echo "    skipped: $title" ;;
        *) failed+=("$name"); echo "    failed: $title${log:+ (log: ${log#"$root"/})}" ;;
        esac
    done
    local line
    line="passed: $(joined "${passed[@]}"); failed: $(joined "${failed[@]}")"
    [ ${#skipped[@]} -eq 0 ] || line+="; skipped: $(joined "${skipped[@]}")"
    echo "$line"
    [ ${#failed[@]} -eq 0 ] && [ ${#skipped[@]} -eq 0 ]
}

# joined WORDS...: the words with commas between them, or "none".
joined() {
    if [ $# -eq 0 ]; then
        echo none
        return
    fi
    local IFS=,
    echo "$*" | sed 's/,/, /g'
}

# ctest's progress from its log, for a phase that runs it: how many tests are done and which run.
ctest_progress() {
    local log="$1"
    tr -d '\r' <"$log" | awk '
        / Start +[0-9]+: / { sub(/.*Start +[0-9]+: /, ""); running[$0] = 1; order[++n] = $0 }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            split($1, count, "/"); done = count[1]; total = count[2]
            name = $0; sub(/.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
            delete running[name]
        }
        END {
            list = ""
            for (i = 1; i <= n; ++i) if (order[i] in running) list = list (list == "" ? "" : ", ") order[i]
            if (total != "") printf "%d of %d done", done, total
            if (list != "") printf "%srunning %s", (total != "" ? "; " : ""), list
            print ""
        }'
}

missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            echo "$package"
    done
}

apt_install() {
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "$@"
}

# install_packages PACKAGE...: installs those that are missing, and says how many.
install_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    installing_packages=1
    run_phase "installing ${#missing[@]} Debian packages and what they need: ${missing[*]}" \
        "$logs/packages.log" --name "packages" apt_install "${missing[@]}" ||
        { installing_packages=0; return 1; }
    installing_packages=0
    local installed download
    installed=$(grep -c '^Setting up ' "$logs/packages.log" || true)
    download=$(sed -n 's/^Need to get \([^ ]* [^ ]*\) .*/\1/p' "$logs/packages.log" | tail -n 1)
    echo "    $installed packages installed in all${download:+, $download downloaded}"
}

# configure [CMAKE OPTION...]: the project's build tree, build/.
configure() {
    run_phase "configuring the build (CMake, MinGW-w64 for 32-bit Windows)" \
        "$logs/configure.log" --name "GCC configure" cmake --preset default "$@"
}

# Ctrl-C or a TERM ends a command at once (trap_interrupts). Its phases run in the background,
# where the terminal's SIGINT does not reach them (a script's background jobs ignore it), so the
# handler stops them: first what the command stops in its own order (interrupt_first, where it
# defines one), then every process this shell started, then the command's own clean-up
# (interrupt_cleanup: its Wine sessions, say); before all that, what would go on printing is
# silenced (interrupt_quiet). It says what was stopped and exits with 130. A
# second Ctrl-C meanwhile is ignored: the clean-up is bounded.
trap_interrupts() {
    trap on_interrupt INT TERM
}

on_interrupt() {
    trap '' INT TERM
    set +e
    # What prints on its own (the sandbox, in ./demo) is silenced before anything is said, so that
    # none of its output comes among the lines that say the run was interrupted.
    [ "$(type -t interrupt_quiet)" = function ] && interrupt_quiet
    local stopped
    stopped=$(running_phases)
    printf '\n'
    # dpkg stopped midway leaves the machine's packages half set up: the install is let finish.
    if [ "${installing_packages:-0}" = 1 ] && [ -n "${running_phase_pid:-}" ]; then
        say "interrupted while the Debian packages are installed: waiting for apt to finish," \
            "as stopping it midway would leave the machine's packages half set up"
        while kill -0 "$running_phase_pid" 2>/dev/null; do sleep 0.5; done
        stopped="the run, once apt had finished"
    fi
    say "interrupted: stopping ${stopped:-what this run started}"
    [ "$(type -t interrupt_first)" = function ] && interrupt_first
    stop_descendants
    [ "$(type -t interrupt_cleanup)" = function ] && interrupt_cleanup
    say "interrupted: stopped ${stopped:-the run}; nothing of this run is left running"
    exit 130
}

# The phases that have started and not ended, by title, as a list.
running_phases() {
    local titles=() record title
    if [ -n "${HISCORE_PHASES:-}" ]; then
        for record in "$HISCORE_PHASES"/phase.??????; do
            [ -f "$record" ] && [ ! -f "$record.end" ] || continue
            read -r title <"$record"
            titles+=("$title")
        done
    elif [ -n "${running_phase:-}" ]; then
        titles+=("$running_phase")
    fi
    [ ${#titles[@]} -eq 0 ] || { local IFS=';'; echo "${titles[*]}" | sed 's/;/; /g'; }
}

# Every process below this shell, deepest first, less this lookup's own.
descendants() {
    local self=$BASHPID
    ps -e -o pid=,ppid= | awk -v top=$$ -v self="$self" '
        { parent[$1] = $2 }
        END {
            for (pid in parent) {
                depth = 0
                for (up = pid; up in parent && up != top && up != self && up > 1; up = parent[up]) ++depth
                if (up == top && pid != top && pid != self) print depth, pid
            }
        }' | sort -rn | cut -d' ' -f2
}

# Stops the processes below this shell: a TERM, and a KILL for those still there after 5 s.
stop_descendants() {
    local pids tries
    mapfile -t pids < <(descendants)
    [ ${#pids[@]} -gt 0 ] || return 0
    kill -TERM "${pids[@]}" 2>/dev/null
    for ((tries = 0; tries < 50; ++tries)); do
        mapfile -t pids < <(descendants)
        [ ${#pids[@]} -gt 0 ] || return 0
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null
    wait 2>/dev/null
}

# start_xvfb LOG FIFO [PIDFILE]: a virtual display (Xvfb) of its own, in the background. Xvfb
# picks a free display itself and writes its number once it takes connections (-displayfd), so
# two that start together never get the same one. It runs in a session of its own, so that the
# terminal's Ctrl-C reaches the script alone, which then stops it in order. Its pid is in
# xvfb_pid (and PIDFILE) from the moment it starts, its display (":N") in xvfb_display once it
# takes connections; 1 when it did not within 30 s, its output in LOG.
start_xvfb() {
    local log="$1" fifo="$2" pid_file="${3:-}" number=""
    rm -f "$fifo"
    mkfifo "$fifo"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null \
        >"$log" 2>&1 &
    xvfb_pid=$!
    [ -z "$pid_file" ] || echo "$xvfb_pid" >"$pid_file"
    xvfb_display=""
    read -r -t 30 number <"$fifo"
    rm -f "$fifo"
    [ -n "$number" ] || return 1
    xvfb_display=":$number"
}
