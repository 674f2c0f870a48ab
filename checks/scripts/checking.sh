# Sourced by the script checks: check WHAT COMMAND... runs the command and, when it fails, says
# which check failed and counts it in $failures, so that a check goes on to the others and the
# script ends by showing what it saw once any failed.
failures=0
check() {
    local what="$1"
    shift
    if ! "$@"; then
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
