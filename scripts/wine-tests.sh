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
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" "$@"
status=$?
# Each program's count of tests run, from what each part printed.
mapfile -t empty < <(tr -d '\r' <"$build/Testing/Temporary/LastTest.log" | awk '
    /^[0-9]+\/[0-9]+ Test: / { program = $3; sub(/\.[0-9]+of[0-9]+$/, "", program) }
    /^\[==========\] [0-9]+ tests? from .* ran\./ { ran[program] += $2; seen[program] = 1 }
    END { for (program in seen) if (ran[program] == 0) print program }' | sort)
if [ ${#empty[@]} -gt 0 ]; then
    echo "no test ran in ${empty[*]}: GTEST_FILTER='${GTEST_FILTER:-}' selects none of its cases" \
        "(a filter names cases as SUITE.CASE, with * and ? as wildcards)"
    status=1
fi
# What each failed program said of its failures, at the end, where a phase's failure shows the log.
if [ $status -ne 0 ]; then
    tr -d '\r' <"$build/Testing/Temporary/LastTest.log" | awk '
        /^[0-9]+\/[0-9]+ Test: / { program = $3; n = 0; failures = 0 }
        { lines[++n] = $0 }
        /^Test Failed|^Test Not Run|^Test Timeout/ || (/^Test / && !/^Test (Passed|time)/) {
            printf "\n%s failed:\n", program
            shown = 0; inside = 0
            for (i = 1; i <= n; ++i) {
                if (lines[i] ~ /: Failure$|^unknown file: /) { inside = 1; ++shown }
                if (inside) print "  " lines[i]
                if (lines[i] ~ /^\[  FAILED  \]/) inside = 0
            }
            if (shown == 0) for (i = (n > 15 ? n - 15 : 1); i <= n; ++i) print "  " lines[i]
            n = 0
        }'
fi
exit $status
