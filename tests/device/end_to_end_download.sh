#!/bin/sh
# zegarnik-recorder-sim on its socket and zegarnik-cli against it, as a user would run them.
# Arguments: the simulator, the command-line tool, a scratch folder.
set -u
SIM=$1
CLI=$2
WORK=$3

rm -rf "$WORK"
mkdir -p "$WORK/data" "$WORK/tmp"
# A private temporary folder (the session folder with the single-instance
# guard is set by CTest).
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

# Waits up to 10 s for a test ("-S path", "! -e path") to hold while the simulator runs.
wait_for() {
    i=0
    while ! test "$@"; do
        i=$((i + 1))
        [ $i -gt 200 ] && fail "waited in vain for: $*; simulator: $(cat "$WORK/sim.out")"
        kill -0 "$SIM_PID" 2>/dev/null || fail "the simulator ended: $(cat "$WORK/sim.out")"
        sleep 0.05
    done
}

# The simulator's standard input is a FIFO held open here, so commands can be sent with >&3.
start_sim() {
    rm -f "$ZEGARNIK_SIMULATOR/hid.sock" "$WORK/commands"
    mkfifo "$WORK/commands"
    exec 3<>"$WORK/commands"
    "$SIM" "$ZEGARNIK_SIMULATOR" "$@" <&3 >"$WORK/sim.out" 2>&1 &
    SIM_PID=$!
}

run_cli() {
    "$CLI" "$@" >"$WORK/out" 2>"$WORK/err"
    echo $?
}

# Without a simulator nothing answers.
[ "$(run_cli --dir "$WORK/data" download)" = 3 ] || fail "download without a recorder"
grep -q "Nie połączony" "$WORK/err" || fail "no 'Nie połączony'"

# Plugged in, the recorder is only a drive; the 8 bytes in its readme make it a HID device.
start_sim --events 25 --product-id 170 --product-string "Symulator RCP" --version 2.7
wait_for -f "$ZEGARNIK_SIMULATOR/drive/readme"
[ -e "$ZEGARNIK_SIMULATOR/hid.sock" ] && fail "a socket beside the drive"
# A command finds the drive, writes the switch itself and waits for the device.
[ "$(run_cli info)" = 0 ] || fail "info while a drive"
grep -q "Przełączono rejestrator w tryb HID" "$WORK/err" || fail "info while a drive: no word of the switch"
[ "$(head -c 8 "$ZEGARNIK_SIMULATOR/drive/readme" 2>/dev/null)" = sdlncrlt ] && fail "the drive stayed after the switch"
[ -e "$ZEGARNIK_SIMULATOR/drive" ] && fail "the drive stayed after the switch"
grep -qx "Symulator RCP" "$WORK/out" || fail "info: product string"
grep -qx "Połączony - wersja oprogramowania urządzenia: 2.7" "$WORK/out" || fail "info: version"

# Once a HID device, the drive is not looked for.
[ "$(run_cli info)" = 0 ] || fail "info"
grep -q "Przełączono" "$WORK/err" && fail "info switched a recorder already in HID mode"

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

# A card held to the reader is stored like every other, so the next download has one new event.
echo "karta 0A1b2c3d4e" >&3
i=0
until grep -qx "Karta 0a1b2c3d4e przyłożona." "$WORK/sim.out"; do
    i=$((i + 1))
    [ $i -gt 200 ] && fail "no answer to the card command: $(cat "$WORK/sim.out")"
    sleep 0.05
done
[ "$(run_cli --dir "$WORK/data" download)" = 0 ] || fail "download after a card"
grep -qx "Liczba pobranych zdarzeń: 26, w tym 1 nowe" "$WORK/out" || fail "download after a card: counts"

# Stopped, it leaves neither socket nor drive behind.
stop_sim
[ -e "$ZEGARNIK_SIMULATOR/hid.sock" ] && fail "the socket outlived the simulator"
[ -e "$ZEGARNIK_SIMULATOR/drive" ] && fail "the drive outlived the simulator"

# A recorder pulled out during the download: what arrived is kept, the status says so.
rm -rf "$WORK/data2" && mkdir "$WORK/data2"
start_sim --hid --events 300 --disconnect-after 41
wait_for -S "$ZEGARNIK_SIMULATOR/hid.sock"
[ -e "$ZEGARNIK_SIMULATOR/drive" ] && fail "a drive beside the socket with --hid"
[ "$(run_cli --dir "$WORK/data2" download)" = 3 ] || fail "unplugged download"
grep -q "Błąd odczytu!" "$WORK/err" || fail "no 'Błąd odczytu!'"
[ "$(wc -c <"$WORK/data2/events.dat")" -eq $((40 * 3 * 16)) ] || fail "records before the unplug not saved"
grep -q -- "- 0x25" "$WORK/data2/Log/log1.txt" || fail "no activity code 37"
stop_sim

# A recorder whose clock runs two hours slow: set-clock says so above the new
# date (seconds fall off from an hour on, so the line is exact), and once set
# the clock is right. One whose firmware cannot read its clock is set all the same.
start_sim --hid --events 0 --clock-drift -7530
wait_for -S "$ZEGARNIK_SIMULATOR/hid.sock"
[ "$(run_cli set-clock)" = 0 ] || fail "set-clock of a slow clock"
[ "$(head -n 1 "$WORK/out")" = "Zegar urządzenia różnił się o −2 h 5 min (spóźniał się)" ] || fail "set-clock: drift line"
sed -n 2p "$WORK/out" | grep -q "^Nowa data: " || fail "set-clock: the new date after the drift"
[ "$(run_cli set-clock)" = 0 ] || fail "set-clock again"
grep -Eq "^Zegar urządzenia różnił się o (0 s|−1 s \(spóźniał się\))$" "$WORK/out" || fail "set-clock again: no drift"
stop_sim
start_sim --hid --events 0 --clock-drift 95 --no-clock-read
wait_for -S "$ZEGARNIK_SIMULATOR/hid.sock"
[ "$(run_cli set-clock)" = 0 ] || fail "set-clock without a clock read"
[ "$(wc -l <"$WORK/out")" -eq 1 ] && grep -q "^Nowa data: " "$WORK/out" || fail "set-clock without a clock read: only the new date"
stop_sim
echo "end-to-end download: ok"
