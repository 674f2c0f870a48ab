#!/usr/bin/env bash
# What a failed phase shows of its log (show_failed_log, scripts/lib.sh): a build whose other jobs
# went on after its first error shows that error first, with the lines that say where it came from
# and show its source, and none of the other jobs' progress among them, then the log's last lines;
# a log whose error is among its last lines, or that has none, shows those last lines alone.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checking.sh"
shows() { grep -qxF -- "$2" <<<"$1"; }
count() { grep -cxF -- "$2" <<<"$1"; }

progress() {
    local i
    for ((i = $1; i < $2; ++i)); do
        echo "[ $i%] Building CXX object checks/tests/CMakeFiles/job_$i.dir/job_$i.cpp.obj"
    done
}
# GCC's error as a build of many jobs prints it, the other jobs' progress before and after it.
{
    progress 1 5
    echo "/src/checks/tests/core/core_tests.cpp: In function 'void {anonymous}::Check()':"
    echo "/src/checks/tests/core/core_tests.cpp:20:14: error: expected primary-expression before ';' token"
    echo "   20 | int broken = ;"
    echo "      |              ^"
    echo "/src/checks/tests/core/core_tests.cpp:20:5: warning: 'broken' defined but not used [-Wunused-variable]"
    echo "[  5%] Building CXX object hiscore/core/CMakeFiles/hiscore_core.dir/number_text.cpp.obj"
    echo "/src/checks/tests/core/layout_tests.cpp:7:1: error: 'nothing' does not name a type"
    echo "    7 | nothing here;"
    echo "      | ^~~~~~~"
    progress 6 80
    echo "gmake[2]: *** [checks/tests/CMakeFiles/core_tests.dir/build.make:77: core_tests.cpp.obj] Error 1"
    echo "gmake: *** [Makefile:101: all] Error 2"
} >"$work/build.log"
shown=$(show_failed_log "$work/build.log")
check "the first errors are named as such" shows "$shown" "    the first errors in $work/build.log:"
check "the error's function comes with it" \
    shows "$shown" "    | /src/checks/tests/core/core_tests.cpp: In function 'void {anonymous}::Check()':"
check "the error" shows "$shown" \
    "    | /src/checks/tests/core/core_tests.cpp:20:14: error: expected primary-expression before ';' token"
check "its source line" shows "$shown" "    |    20 | int broken = ;"
check "its caret" shows "$shown" "    |       |              ^"
check "the second error with its source" shows "$shown" "    |     7 | nothing here;"
check "no other job's progress beside the errors" \
    eval '! grep -qF "number_text.cpp.obj" <<<"$shown"'
check "no warning beside the errors" eval '! grep -qF "warning:" <<<"$shown"'
check "the last lines follow" shows "$shown" "    | gmake: *** [Makefile:101: all] Error 2"
check "the last lines, after the errors" eval '[ "$(tail -n 1 <<<"$shown")" = "    | gmake: *** [Makefile:101: all] Error 2" ]'

# An error among the last lines: shown once, in them.
{
    progress 1 60
    echo "/src/a.cpp:1:1: error: late"
    echo "gmake: *** [Makefile:101: all] Error 2"
} >"$work/late.log"
shown=$(show_failed_log "$work/late.log")
check "an error in the last lines is shown once" [ "$(count "$shown" "    | /src/a.cpp:1:1: error: late")" = 1 ]
check "then no first errors are named" eval '! grep -qF "the first errors" <<<"$shown"'

# No error at all: the last 40 lines.
progress 1 100 >"$work/plain.log"
shown=$(show_failed_log "$work/plain.log")
check "a log without errors shows its last 40 lines" [ "$(grep -c '^    | ' <<<"$shown")" = 40 ]
check "and no first errors" eval '! grep -qF "the first errors" <<<"$shown"'

if [ $failures -gt 0 ]; then
    echo "what it showed of the first log:"
    show_failed_log "$work/build.log"
    exit 1
fi
echo "passed"
