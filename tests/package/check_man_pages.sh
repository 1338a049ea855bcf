#!/bin/sh
# The manual pages are written by hand from the programs' help, so they drift
# when an option or a command changes. This compares what each page documents
# with what the program itself lists, in both directions, and has groff format
# every page with all warnings on.
# Arguments: the source folder, zegarnik-cli, zegarnik-recorder-sim, zegarnik.
# Needs: groff (groff-base, which man-db and lintian bring).
set -eu
SOURCE=$(cd "$1" && pwd)
CLI=$2
SIM=$3
GUI=$4
MAN="$SOURCE/packaging/man"
. "$(dirname "$0")/checks.sh"

# The long options a text names, one a line, sorted.
long_options() {
    grep -o -E -- '--[a-z][a-z0-9-]*[a-z0-9]' | sort -u
}
# A page's text without its comments, \- as a plain hyphen.
page_text() {
    grep -v '^\.\\"' "$1" | sed 's/\\-/-/g'
}
# Reports the difference between what the program lists ($2) and what its
# page documents ($3), both sorted lists of one kind ($1).
compare() {
    comm -23 "$2" "$3" | while read -r item; do
        echo "FAIL: $1 $item is in the program's help but not in its manual page" >&2
    done
    comm -13 "$2" "$3" | while read -r item; do
        echo "FAIL: $1 $item is in the manual page but not in the program's help" >&2
    done
    cmp -s "$2" "$3" || failures=$((failures + 1))
}

# --- zegarnik-cli: the general help, and the help of every command it lists.
"$CLI" --help >"$WORK/cli-help.txt" 2>&1 || fail "zegarnik-cli --help"
sed -n '/^Polecenia:/,$p' "$WORK/cli-help.txt" | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p' | sort -u \
    >"$WORK/cli-commands"
[ -s "$WORK/cli-commands" ] || fail "zegarnik-cli --help lists no commands"
cp "$WORK/cli-help.txt" "$WORK/cli-all-help.txt"
while read -r command; do
    "$CLI" "$command" --help >>"$WORK/cli-all-help.txt" 2>&1 || fail "zegarnik-cli $command --help"
done <"$WORK/cli-commands"
long_options <"$WORK/cli-all-help.txt" >"$WORK/cli-options"
page_text "$MAN/zegarnik-cli.1.in" >"$WORK/cli-page"
sed -n 's/^\.SS \([a-z][a-z-]*\).*/\1/p' "$WORK/cli-page" | sort -u >"$WORK/cli-page-commands"
long_options <"$WORK/cli-page" >"$WORK/cli-page-options"
compare "zegarnik-cli command" "$WORK/cli-commands" "$WORK/cli-page-commands"
compare "zegarnik-cli option" "$WORK/cli-options" "$WORK/cli-page-options"

# --- zegarnik-recorder-sim
"$SIM" --help >"$WORK/sim-help.txt" 2>&1 || fail "zegarnik-recorder-sim --help"
long_options <"$WORK/sim-help.txt" >"$WORK/sim-options"
page_text "$MAN/zegarnik-recorder-sim.1.in" | long_options >"$WORK/sim-page-options"
compare "zegarnik-recorder-sim option" "$WORK/sim-options" "$WORK/sim-page-options"

# --- zegarnik: its help, answered before any window or data folder.
"$GUI" --help >"$WORK/gui-help.txt" 2>&1 || fail "zegarnik --help"
long_options <"$WORK/gui-help.txt" >"$WORK/gui-options"
page_text "$MAN/zegarnik.1.in" | long_options >"$WORK/gui-page-options"
compare "zegarnik option" "$WORK/gui-options" "$WORK/gui-page-options"

# --- every page formats without a warning, and names its program first.
for page in "$MAN"/*.1.in; do
    program=$(basename "$page" .1.in)
    if ! preconv -e UTF-8 "$page" | groff -man -Tutf8 -ww -z 2>"$WORK/groff.log" || [ -s "$WORK/groff.log" ]; then
        cat "$WORK/groff.log" >&2
        fail "groff warns about $(basename "$page")"
    fi
    sed -n '/^\.SH NAZWA/{n;p;}' "$page" | grep -q "^$(echo "$program" | sed 's/-/\\\\-/g') \\\\- " \
        || fail "$(basename "$page"): the NAZWA line is not \"$program \\- ...\""
done

exit_on_failures
echo "man pages: $(wc -l <"$WORK/cli-commands") commands and $(cat "$WORK/cli-options" "$WORK/sim-options" "$WORK/gui-options" | wc -l) options documented as the programs list them"
