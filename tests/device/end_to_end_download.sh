#!/bin/sh
# zegarnik-recorder-sim on its socket and zegarnik-cli against it, as a user would run them.
# Arguments: the simulator, the command-line tool, a scratch folder.
set -u
SIM=$1
CLI=$2
WORK=$3

rm -rf "$WORK"
mkdir -p "$WORK/data" "$WORK/tmp"
# A private temporary folder: the single-instance guard lives there.
TMPDIR=$WORK/tmp
ZEGARNIK_SIMULATOR=$WORK/recorder
export TMPDIR ZEGARNIK_SIMULATOR

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/out" ] && sed 's/^/  out: /' "$WORK/out" >&2
    [ -f "$WORK/err" ] && sed 's/^/  err: /' "$WORK/err" >&2
    exit 1
}

SIM_PID=
stop_sim() {
    if [ -n "$SIM_PID" ]; then
        kill "$SIM_PID" 2>/dev/null
        wait "$SIM_PID" 2>/dev/null
        SIM_PID=
    fi
}
trap stop_sim EXIT

start_sim() {
    rm -f "$ZEGARNIK_SIMULATOR/hid.sock"
    "$SIM" "$ZEGARNIK_SIMULATOR" "$@" >"$WORK/sim.out" 2>&1 &
    SIM_PID=$!
    i=0
    while [ ! -S "$ZEGARNIK_SIMULATOR/hid.sock" ]; do
        i=$((i + 1))
        [ $i -gt 200 ] && fail "the simulator did not start: $(cat "$WORK/sim.out")"
        kill -0 "$SIM_PID" 2>/dev/null || fail "the simulator ended: $(cat "$WORK/sim.out")"
        sleep 0.05
    done
}

run_cli() {
    "$CLI" "$@" >"$WORK/out" 2>"$WORK/err"
    echo $?
}

# Without a simulator nothing answers.
[ "$(run_cli --dir "$WORK/data" download)" = 3 ] || fail "download without a recorder"
grep -q "Nie połączony" "$WORK/err" || fail "no 'Nie połączony'"

start_sim --events 25 --product-id 170 --product-string "Symulator RCP" --version 2.7
[ -f "$ZEGARNIK_SIMULATOR/drive/readme" ] || fail "no drive/readme"

[ "$(run_cli info)" = 0 ] || fail "info"
grep -qx "Symulator RCP" "$WORK/out" || fail "info: product string"
grep -qx "Połączony - wersja oprogramowania urządzenia: 2.7" "$WORK/out" || fail "info: version"

[ "$(run_cli --dir "$WORK/data" download)" = 0 ] || fail "first download"
grep -qx "Liczba pobranych zdarzeń: 25, w tym 25 nowe" "$WORK/out" || fail "first download: counts"
[ "$(wc -c <"$WORK/data/events.dat")" -eq 400 ] || fail "events.dat should hold 25 records"
grep -q -- "- 0x23" "$WORK/data/Log/log1.txt" || fail "no activity code 35"
grep -q -- "- 0x24" "$WORK/data/Log/log1.txt" || fail "no activity code 36"

[ "$(run_cli --dir "$WORK/data" download)" = 0 ] || fail "second download"
grep -qx "Liczba pobranych zdarzeń: 25, w tym 0 nowe" "$WORK/out" || fail "second download: counts"
[ "$(wc -c <"$WORK/data/events.dat")" -eq 400 ] || fail "events.dat grew on the second download"

[ "$(run_cli set-clock)" = 0 ] || fail "set-clock"
grep -q "^Nowa data: 2[0-9]*-[0-9]*-[0-9]* [0-9]*:[0-9][0-9]:[0-9][0-9]$" "$WORK/out" || fail "set-clock line"
stop_sim

# A recorder pulled out during the download: what arrived is kept, the status says so.
rm -rf "$WORK/data2" && mkdir "$WORK/data2"
start_sim --events 300 --disconnect-after 41
[ "$(run_cli --dir "$WORK/data2" download)" = 3 ] || fail "unplugged download"
grep -q "Błąd odczytu!" "$WORK/err" || fail "no 'Błąd odczytu!'"
[ "$(wc -c <"$WORK/data2/events.dat")" -eq $((40 * 3 * 16)) ] || fail "records before the unplug not saved"
grep -q -- "- 0x25" "$WORK/data2/Log/log1.txt" || fail "no activity code 37"
stop_sim
echo "end-to-end download: ok"
