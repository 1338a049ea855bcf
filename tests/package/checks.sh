# Sourced by the package's check scripts: a work folder removed on exit, and
# failures counted so that one run reports every fault, not just the first.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Ends the script with status 1 when a check failed.
exit_on_failures() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
}
