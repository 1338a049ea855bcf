#!/bin/sh
# make demo: the program on a fresh copy of the demo data, with a simulated
# recorder beside it that starts as its drive. The recorder holds the demo
# data's own recorder events (already downloaded) and three new working days;
# its clock runs 95 s fast, so setting it shows a real difference.
# Lines typed into this terminal go to the recorder: "karta 04a1b2c3d4" holds
# that card to its reader.
# Argument: the build folder.
set -u
BUILD=$(cd "$1" && pwd) || exit 1
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
DATA=$BUILD/demo-data
RECORDER=$BUILD/demo-recorder

rm -rf "$DATA" "$RECORDER"
cp -r "$SOURCE/resources/demo" "$DATA" || exit 1

SIM_PID=
stop_recorder() {
    if [ -n "$SIM_PID" ]; then
        kill "$SIM_PID" 2>/dev/null
        wait "$SIM_PID" 2>/dev/null
    fi
}
trap stop_recorder EXIT
trap 'exit 130' INT TERM

# A command started with & reads /dev/null unless its input is named; the
# terminal is handed over through descriptor 3. Five cards a day and a change
# of the date: 32 events are three whole days, 2024-04-01 to 2024-04-03.
exec 3<&0
"$BUILD/src/sim/zegarnik-recorder-sim" "$RECORDER" --events-file "$SOURCE/resources/demo/events.dat" \
    --start 2024-04-01 --events 32 --clock-drift 95 <&3 &
SIM_PID=$!
exec 3<&-
echo "Rejestrator: wpisz tutaj np. \"karta 04a1b2c3d4\" i Enter, aby przyłożyć kartę."

cd "$DATA" && ZEGARNIK_SIMULATOR=$RECORDER "$BUILD/src/app/zegarnik" </dev/null
