#!/bin/sh
# make screenshots: the pictures of the user guide (resources/help/images),
# taken of the real program under a virtual X server. The program runs on a
# fresh copy of the demo data (resources/demo) beside a simulated recorder
# holding three new working days, as `make demo` does; xdotool answers its
# questions, switches the tabs and opens the report dialog, ImageMagick
# captures the screen (800x600, the size of the window) and keeps the
# pictures small (256 colours).
#
# Needs: Xvfb (package xvfb), xdotool (xdotool), import and convert
# (imagemagick), pdftoppm (poppler-utils) for the printed page, and the built
# program and simulator.
# Argument: the build folder.
set -eu
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
OUT=$SOURCE/resources/help/images
PROGRAM=$BUILD/src/app/zegarnik
SIMULATOR=$BUILD/src/sim/zegarnik-recorder-sim

missing=""
for tool in Xvfb xdotool import convert pdftoppm; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "screenshots: missing$missing; install them with (as root):" >&2
    echo "  apt-get install xvfb xdotool imagemagick poppler-utils" >&2
    exit 1
fi
for f in "$PROGRAM" "$SIMULATOR"; do
    [ -x "$f" ] || { echo "screenshots: $f is not built (make build)" >&2; exit 1; }
done

WORK=$(mktemp -d)
XVFB_PID=
SIM_PID=
APP_PID=
finish() {
    for pid in $APP_PID $SIM_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "${KEEP_WORK:-}" ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap finish EXIT
trap 'exit 130' INT TERM

# Waits up to $1 seconds for the command in the other arguments to succeed.
wait_for() {
    limit=$1
    shift
    tries=$((limit * 10))
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { echo "screenshots: gave up waiting for: $*" >&2; exit 1; }
        sleep 0.1
    done
}

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_for 20 xdotool getdisplaygeometry

cp -r "$SOURCE/resources/demo" "$WORK/data"
# The simulator reads its commands ("karta ...") from a pipe this script
# keeps open.
mkfifo "$WORK/recorder.in"
"$SIMULATOR" "$WORK/recorder" --events-file "$SOURCE/resources/demo/events.dat" \
    --start 2024-04-01 --events 32 --clock-drift 95 <"$WORK/recorder.in" >"$WORK/recorder.log" 2>&1 &
SIM_PID=$!
exec 4>"$WORK/recorder.in"

(cd "$WORK/data" && exec env ZEGARNIK_SIMULATOR="$WORK/recorder" HOME="$WORK" "$PROGRAM") \
    >"$WORK/program.log" 2>&1 </dev/null &
APP_PID=$!

window_named() {
    xdotool search --onlyvisible --name "$1" | head -n 1
}
has_window() {
    [ -n "$(window_named "$1")" ]
}
# The window titled $1 other than $2.
other_window() {
    for id in $(xdotool search --onlyvisible --name "$1"); do
        [ "$id" = "$2" ] || { echo "$id"; return 0; }
    done
    return 1
}
press() { # window key
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key --clearmodifiers "$2"
}
click() { # x y, in the main window (at the top left corner of the screen)
    xdotool mousemove --sync "$1" "$2" click 1
    sleep 0.3
}
shot() { # name
    sleep 0.5
    import -window root "$WORK/$1.png"
    convert "$WORK/$1.png" -crop 800x600+0+0 +repage +dither -colors 256 -strip "PNG8:$OUT/$1.png"
    echo "  $OUT/$1.png"
}
logged() { # activity code, as in the log: 0x24
    grep -q -- "- $1" "$WORK/data/Log/log1.txt"
}

mkdir -p "$OUT"
wait_for 30 has_window '^Zegarnik v'
MAIN=$(window_named '^Zegarnik v')

# The recorder comes up as its drive, turns into HID and the program greets.
wait_for 60 has_window '^Połączenie$'
shot polaczenie
press "$(window_named '^Połączenie$')" Return
wait_for 20 has_window '^Pytanie$'
CLOCK_QUESTION=$(window_named '^Pytanie$')
# Yes: the message area tells how far the recorder's clock had drifted.
press "$CLOCK_QUESTION" Return
wait_for 20 other_window '^Pytanie$' "$CLOCK_QUESTION"
shot pobieranie
press "$(other_window '^Pytanie$' "$CLOCK_QUESTION")" Return
wait_for 60 logged 0x24

# Tabs: Raporty (the newest month picked, two employees ticked).
click 90 25
click 150 149
click 150 183
shot raporty
click 477 90
wait_for 20 has_window '^Wydruk raportu$'
REPORT=$(window_named '^Wydruk raportu$')
xdotool windowmove --sync "$REPORT" 0 0 2>/dev/null || xdotool windowmove "$REPORT" 0 0
shot raport
# "Drukuj": Qt's print dialog, in Polish.
click 85 535
wait_for 20 has_window '^Drukowanie$'
PRINT=$(window_named '^Drukowanie$')
xdotool windowmove --sync "$PRINT" 0 0 2>/dev/null || xdotool windowmove "$PRINT" 0 0
shot drukowanie
press "$PRINT" Escape
wait_for 20 sh -c "! xdotool search --onlyvisible --name '^Drukowanie\$' | grep -q ."
press "$REPORT" Escape
wait_for 20 sh -c "! xdotool search --onlyvisible --name '^Wydruk raportu\$' | grep -q ."

# The month summary of March (three days to check would show here too).
click 70 110
click 690 443
wait_for 20 has_window '^Wydruk raportu$'
REPORT=$(window_named '^Wydruk raportu$')
xdotool windowmove --sync "$REPORT" 0 0 2>/dev/null || xdotool windowmove "$REPORT" 0 0
shot zestawienie
press "$REPORT" Escape
wait_for 20 sh -c "! xdotool search --onlyvisible --name '^Wydruk raportu\$' | grep -q ."
click 70 98

# Zdarzenia urządzenia: the first employee's card picked.
click 270 25
click 170 121
shot zdarzenia

# Pracownicy: the first employee, in the newest month (the three days just
# downloaded), then in March (leave and corrections made in the program).
click 450 25
click 100 126
shot pracownicy
click 620 70
xdotool key Up Return
sleep 0.3
shot pracownicy-marzec

# A day picked: correcting it (a double click) and entering leave.
click 600 126
xdotool click --repeat 2 1
wait_for 20 has_window '^Edycja zdarzenia$'
DIALOG=$(window_named '^Edycja zdarzenia$')
xdotool windowmove "$DIALOG" 200 120
shot edycja
press "$DIALOG" Escape
wait_for 20 sh -c "! xdotool search --onlyvisible --name '^Edycja zdarzenia\$' | grep -q ."
click 537 443
wait_for 20 has_window '^Dodawanie urlopu/wolnego$'
DIALOG=$(window_named '^Dodawanie urlopu/wolnego$')
xdotool windowmove "$DIALOG" 150 20
shot urlop
press "$DIALOG" Escape
wait_for 20 sh -c "! xdotool search --onlyvisible --name '^Dodawanie urlopu/wolnego\$' | grep -q ."

# Narzędzia: connected.
click 630 25
shot narzedzia

# A card held to the reader.
echo "karta 04a1b2c3d4" >&4
wait_for 30 has_window '^Wykryto kartę RFID$'
shot karta
press "$(window_named '^Wykryto kartę RFID$')" Escape

kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=

# A printed page: the first page of that daily report as "Drukuj" draws it,
# through zegarnik-cli's PDF, at the size of a page on the screen.
"$BUILD/src/cli/zegarnik-cli" --dir "$WORK/data" report --month 2024-04 --kind daily --format pdf \
    --company --output "$WORK/wydruk.pdf"
pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$WORK/wydruk.pdf" "$WORK/wydruk"
convert "$WORK/wydruk.png" -bordercolor '#999999' -border 1 +dither -colors 64 -strip "PNG8:$OUT/wydruk.png"
echo "  $OUT/wydruk.png"
echo "screenshots: done (main window $MAIN)"
