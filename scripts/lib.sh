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

# run_phase TITLE LOG [--show] COMMAND...: runs the command with its output in LOG (and on the
# terminal too with --show). While it runs, every quiet stretch of a few seconds gets a line with
# the time so far and the log's last line. A failure prints the log's tail and its path.
run_phase() {
    local title="$1" log="$2"
    shift 2
    local show=0
    if [ "${1:-}" = --show ]; then
        show=1
        shift
    fi
    mkdir -p "$(dirname "$log")"
    : >"$log"
    say "$title (log: ${log#"$root"/})"
    local start=$SECONDS
    if [ $show -eq 1 ]; then
        (set -o pipefail; "$@" 2>&1 | tee -a "$log") &
    else
        ("$@") >"$log" 2>&1 </dev/null &
    fi
    local pid=$! size=0 last_size=0 quiet_since=$SECONDS
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.5
        size=$(stat -c %s "$log" 2>/dev/null || echo 0)
        if [ $show -eq 1 ] && [ "$size" != "$last_size" ]; then
            last_size=$size
            quiet_since=$SECONDS
        fi
        if ((SECONDS - quiet_since >= heartbeat_seconds)); then
            local last
            last=$(tail -n 1 "$log" 2>/dev/null | tr -d '\r' | cut -c 1-90)
            printf '    ... %d s%s\n' $((SECONDS - start)) "${last:+: $last}"
            quiet_since=$SECONDS
        fi
    done
    local status=0
    wait "$pid" || status=$?
    if [ $status -ne 0 ]; then
        if [ $show -eq 0 ]; then
            echo "    the last lines of ${log#"$root"/}:"
            tail -n 40 "$log" | sed 's/^/    | /'
        fi
        echo "    FAILED after $((SECONDS - start)) s (exit $status); the whole log: $log"
        return $status
    fi
    echo "    done in $((SECONDS - start)) s"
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
    run_phase "installing ${#missing[@]} Debian packages and what they need: ${missing[*]}" \
        "$logs/packages.log" apt_install "${missing[@]}"
    local installed download
    installed=$(grep -c '^Setting up ' "$logs/packages.log" || true)
    download=$(sed -n 's/^Need to get \([^ ]* [^ ]*\) .*/\1/p' "$logs/packages.log" | tail -n 1)
    echo "    $installed packages installed in all${download:+, $download downloaded}"
}

# configure [CMAKE OPTION...]: the project's build tree, build/.
configure() {
    run_phase "configuring the build (CMake, MinGW-w64 for 32-bit Windows)" \
        "$logs/configure.log" cmake --preset default "$@"
}
