#!/usr/bin/env bash
# Runs the Wine test programs of a build tree (ctest, with the further arguments given), several
# at once, each in a Wine session of its own (scripts/wine-slots.sh, which ctest runs for each).
# A program run in parts counts as one: where a program's parts together ran no test (a
# GTEST_FILTER that selects none of its cases), the run fails and says so.
#   bash scripts/wine-tests.sh BUILD_DIR [CTEST ARGUMENT...]
# HISCORE_TEST_JOBS sets how many programs run at once (by default, as many as there are cores).
set -uo pipefail
build="$1"
shift
jobs="${HISCORE_TEST_JOBS:-$(nproc)}"
((jobs >= 2)) || jobs=2
echo "running the Wine tests of ${build#"$PWD"/}, $jobs programs at once${GTEST_FILTER:+, GTEST_FILTER=$GTEST_FILTER}"
started=$(date +%s.%N)
# ctest's closing lines are held back until the checks below have been made, so that a run that
# they fail does not say first that all the tests passed.
held="$build/Testing/Temporary/closing-lines-$$"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" "$@" 2>&1 |
    awk -v held="$held" '/^[0-9]+% tests passed/ { holding = 1 } holding { print >held; next }
        { print; fflush() }'
ctest_status=${PIPESTATUS[0]}
status=$ctest_status
problems=()
# Each program's count of tests run, from what each part printed.
mapfile -t empty < <(tr -d '\r' <"$build/Testing/Temporary/LastTest.log" | awk '
    /^[0-9]+\/[0-9]+ Test: / { program = $3; sub(/\.[0-9]+of[0-9]+$/, "", program) }
    /^\[==========\] [0-9]+ tests? from .* ran\./ { ran[program] += $2; seen[program] = 1 }
    END { for (program in seen) if (ran[program] == 0) print program }' | sort)
if [ ${#empty[@]} -gt 0 ]; then
    problems+=("no test ran in ${empty[*]}: GTEST_FILTER='${GTEST_FILTER:-}' selects none of its cases (a filter names cases as SUITE.CASE, with * and ? as wildcards)")
fi
# What the tests wrote in their folder in this run is named for a test that ran (SUITE.TEST.png, or
# SUITE.TEST-PART.png for one of its pictures, a parameterised test's slashes made underscores),
# so that no two tests write one file and each file says which test to look at.
if [ -d "$build/test-output" ]; then
    mapfile -t strays < <(find "$build/test-output" -maxdepth 1 -type f -newermt "@$started" \
        -printf '%f\n' | sort | awk -v runlog="$build/Testing/Temporary/LastTest.log" '
        BEGIN {
            while ((getline line < runlog) > 0) {
                sub(/\r$/, "", line)
                if (line ~ /^\[ RUN      \] /) { name = substr(line, 14); gsub("/", "_", name); ran[name] = 1 }
            }
        }
        {
            base = $0; sub(/\.[^.]*$/, "", base)
            named = base in ran
            for (i = length(base); i > 0 && !named; --i) {
                if (substr(base, i, 1) == "-" && (substr(base, 1, i - 1) in ran)) named = 1
            }
            if (!named) print
        }')
    if [ ${#strays[@]} -gt 0 ]; then
        problems+=("${build#"$PWD"/}/test-output holds files named for no test that ran: ${strays[*]} (a test writes its files as checks/tests/support/test_pictures.h names them)")
    fi
fi
# ctest's closing lines, less its count of the tests that passed where the checks above failed the
# run, then what they found.
if [ ${#problems[@]} -gt 0 ]; then
    status=1
    grep -v '^[0-9]*% tests passed' "$held" 2>/dev/null
    printf '%s\n' "${problems[@]}"
else
    cat "$held" 2>/dev/null
fi
rm -f "$held"
# What each failed program said of its failures, at the end, where a phase's failure shows the log.
if [ $status -ne 0 ]; then
    tr -d '\r' <"$build/Testing/Temporary/LastTest.log" | awk '
        /^[0-9]+\/[0-9]+ Test: / { program = $3; n = 0; failures = 0 }
        { lines[++n] = $0 }
        /^Test Failed|^Test Not Run|^Test Timeout/ || (/^Test / && !/^Test (Passed|time)/) {
            printf "\n%s failed:\n", program
            shown = 0; inside = 0; crash = 0
            for (i = 1; i <= n; ++i) {
                if (lines[i] ~ /: Failure$|^unknown file: /) { inside = 1; ++shown }
                # A crash: the fault, and the backtrace up to the list of modules.
                if (lines[i] ~ /^Unhandled exception: /) { print "  " lines[i]; ++shown }
                if (lines[i] ~ /^Backtrace:/) crash = 1
                if (lines[i] ~ /^Modules:/) crash = 0
                if (inside || crash) print "  " lines[i]
                if (lines[i] ~ /^\[  FAILED  \]/) inside = 0
            }
            if (shown == 0) for (i = (n > 15 ? n - 15 : 1); i <= n; ++i) print "  " lines[i]
            n = 0
        }'
fi
exit $status
