# The window's scenarios: the program under Xvfb in the guest, its message
# boxes answered with xdotool as a user at the keyboard answers them.

start_x() {
    [ -n "${XVFB_PID:-}" ] && return 0
    export DISPLAY=:7
    Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_for 30 xdotool getdisplaygeometry >/dev/null
}

windows_named() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null
}

has_window() {
    [ -n "$(windows_named "$1")" ]
}

# A window titled $1 that is not $2.
new_window() {
    for id in $(windows_named "$1"); do
        [ "$id" = "${2:-}" ] || { echo "$id"; return 0; }
    done
    return 1
}

has_new_window() {
    new_window "$@" >/dev/null
}

press() { # window key
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key --clearmodifiers "$2"
}

# Freed memory is filled (MALLOC_PERTURB_), so that a use after free
# crashes at once rather than now and then.
start_window() { # data directory
    start_x
    (cd "$1" && QT_QPA_PLATFORM=xcb MALLOC_PERTURB_=165 exec "$PROGRAM") >"$1/program.log" 2>&1 </dev/null &
    APP_PID=$!
}

# The program's end by SIGTERM, as a desktop session ends it; its exit status.
end_window() {
    kill -TERM "$APP_PID" 2>/dev/null
    wait "$APP_PID"
    status=$?
    APP_PID=""
    return $status
}

logged() { # data directory, activity code
    grep -q " - $2" "$1/Log/log1.txt" 2>/dev/null
}

window_connects_downloads_and_reads_a_card() {
    start_recorder window --events $EVENTS
    wait_for 30 drive_mounted
    dir=$(data_dir window)
    start_window "$dir"
    check "the program greets the recorder it switched" wait_for 90 has_window '^Połączenie$'
    check "the switch word reached the recorder's flash within 1 s" switch_within 1000
    press "$(new_window '^Połączenie$')" Return
    check "it asks to set the clock" wait_for 30 has_new_window '^Pytanie$'
    clock_box=$(new_window '^Pytanie$')
    press "$clock_box" Return
    check "then to download" wait_for 30 has_new_window '^Pytanie$' "$clock_box"
    press "$(new_window '^Pytanie$' "$clock_box")" Return
    check "the download ends" wait_for 120 logged "$dir" 0x24
    echo "karta 0a1b2c3d4e" >&5
    check "a card held to the reader is asked about" wait_for 30 has_window '^Wykryto kartę RFID$'
    press "$(new_window '^Wykryto kartę RFID$')" Escape
    check "SIGTERM ends the program with 0" end_window
    check "its events.dat is the recorder's memory" cmp -s "$dir/events.dat" "$REFERENCE"
    check "the end is logged" logged "$dir" 0x01
    stop_recorder
}

# Pulled out in the middle of the window's download: the read error is
# reported, and what was merged before it is saved.
window_download_unplugged() {
    start_recorder window-unplugged --events $EVENTS --disconnect-after 100
    wait_for 30 drive_mounted
    dir=$(data_dir window-unplugged)
    start_window "$dir"
    check "the program greets the recorder" wait_for 90 has_window '^Połączenie$'
    press "$(new_window '^Połączenie$')" Return
    wait_for 30 has_new_window '^Pytanie$'
    clock_box=$(new_window '^Pytanie$')
    press "$clock_box" Escape
    wait_for 30 has_new_window '^Pytanie$' "$clock_box"
    press "$(new_window '^Pytanie$' "$clock_box")" Return
    check "the read error is reported" wait_for 60 has_window '^Błąd$'
    check "and logged" logged "$dir" 0x25
    press "$(new_window '^Błąd$')" Return
    check "SIGTERM ends the program with 0" end_window
    size=$(file_size "$dir/events.dat")
    echo "    events.dat: $size bytes"
    check "the events merged before the error were saved" [ "$size" -gt 0 ] && [ "$size" -lt $((EVENTS * 16)) ]
    check "and are those of the whole download" cmp -s -n "$size" "$dir/events.dat" "$REFERENCE"
    stop_recorder
}

# SIGTERM while the greeting's box waits: runs $1 times.
window_signal_during_the_greeting() {
    start_recorder signal --events 30
    wait_for 30 drive_mounted
    run=1
    while [ "$run" -le "$1" ]; do
        dir=$(data_dir "signal-$run")
        start_window "$dir"
        if wait_for 90 has_window '^Połączenie$'; then
            end_window
            status=$?
        else
            status=timeout
            end_window
        fi
        check "run $run: SIGTERM at the greeting ends the program with 0 (got $status)" [ "$status" = 0 ]
        check "run $run: its files are saved and the end logged" sh -c "[ -f '$dir/events.dat' ] && grep -q ' - 0x01' '$dir/Log/log1.txt'"
        [ "$status" = 0 ] || show_log "$dir/program.log"
        run=$((run + 1))
    done
    stop_recorder
}
