#!/bin/sh
# The system test's scenarios, run in the guest by guest-env.sh: the real
# zegarnik and zegarnik-cli with their real adapters (hidapi on hidraw, the
# drive found by its label, UDisks2 on the system bus) against the recorder
# as the kernel sees one: a USB stick with a FAT volume, then a HID device.
# Each scenario prints its checks; the script fails when one failed.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/window.sh"

EVENTS=600
# The recorder's demo events start on a fixed day, so two recorders made
# with the same options hold the same memory.
REFERENCE="$WORK/socket-events.dat"

# --- The update server, on the guest's own loopback -----------------------
WWW="$WORK/www"
mkdir -p "$WWW/zgr/pl/update"
printf '006$\r\n004$\r\n' >"$WWW/zgr/pl/update/version.cnf"
# Random bytes after a zero: a binary that starts with "<" is refused as a page.
{ printf '\0'; head -c 1048575 /dev/urandom; } >"$WWW/zgr/pl/update/app.bin"
{ printf '\0'; head -c 9999 /dev/urandom; } >"$WWW/zgr/pl/update/firmware.bin"
busybox httpd -f -p 127.0.0.1:8080 -h "$WWW" &
HTTPD_PID=$!
export ZEGARNIK_UPDATE_URL=http://127.0.0.1:8080

# The switch word: written by the program through the mount (the recorder
# notes the moment the page cache got it), seen on the block device.
switch_within() {
    written=$(cat "$REC_DIR/readme-written-at" 2>/dev/null) || return 1
    seen=$(cat "$REC_DIR/switched-at" 2>/dev/null) || return 1
    echo "    switch word: written at $written, on the device at $seen ($((seen - written)) ms)"
    [ $((seen - written)) -le "$1" ]
}

# The socket simulator in this guest, a HID device at once, holding $2 events;
# the programs reach it through ZEGARNIK_SIMULATOR until stop_socket_sim.
start_socket_sim() { # name events
    sim_dir="$WORK/socket-$1"
    mkdir -p "$sim_dir"
    "$SOCKET_SIM" "$sim_dir" --hid --events "$2" </dev/null >"$sim_dir.log" 2>&1 &
    sim_pid=$!
    wait_for 20 test -S "$sim_dir/hid.sock"
    export ZEGARNIK_SIMULATOR="$sim_dir"
}

stop_socket_sim() {
    unset ZEGARNIK_SIMULATOR
    kill "$sim_pid"
    wait "$sim_pid" 2>/dev/null
}

# --- The socket simulator in the same guest: the reference -----------------
socket_reference() {
    start_socket_sim reference $EVENTS
    dir=$(data_dir socket)
    "$CLI" --dir "$dir" download >"$dir/out" 2>&1
    status=$?
    stop_socket_sim
    check "download from the socket simulator exits 0" [ $status -eq 0 ]
    cp "$dir/events.dat" "$REFERENCE"
}

# --- The CLI through a drive mounted as a desktop mounts it ----------------
cli_download_through_the_mounted_drive() {
    start_recorder download --events $EVENTS
    check "the drive is mounted at /media/root/ZGR Disk, without the flush option" wait_for 30 drive_mounted
    dir=$(data_dir cli-download)
    "$CLI" --dir "$dir" download >"$dir/out" 2>"$dir/err"
    status=$?
    check "download exits 0" [ $status -eq 0 ]
    check "it said it switched the recorder" grep -q "Przełączono rejestrator w tryb HID" "$dir/err"
    check "the switch word reached the recorder's flash within 1 s of the write" switch_within 1000
    check "the whole memory came: $EVENTS events, all new" \
        grep -q "Liczba pobranych zdarzeń: $EVENTS, w tym $EVENTS nowe" "$dir/out"
    check "events.dat is what the socket simulator's download gave" cmp -s "$dir/events.dat" "$REFERENCE"
    [ $status -eq 0 ] || { show_log "$dir/err"; show_log "$REC_DIR/recorder.log"; }
    stop_recorder
}

# --- One exchange through the kernel and through the socket ---------------
BENCH="$ZGR_BUILD/bench/bench_recorder_link"
BENCH_EXCHANGES=3000

exchange_times() {
    start_socket_sim bench 30
    "$BENCH" socket $BENCH_EXCHANGES >"$WORK/bench-socket" 2>&1
    socket_status=$?
    stop_socket_sim

    start_recorder bench --hid --events 30
    wait_for 30 hid_present
    "$BENCH" kernel $BENCH_EXCHANGES >"$WORK/bench-kernel" 2>&1
    kernel_status=$?
    stop_recorder
    check "$BENCH_EXCHANGES exchanges through the socket" [ $socket_status -eq 0 ]
    check "$BENCH_EXCHANGES exchanges through hidraw and uhid" [ $kernel_status -eq 0 ]
    cat "$WORK/bench-socket" "$WORK/bench-kernel" | tee -a "$ZGR_RESULTS/figures"
}

# --- Every device command with a freshly plugged recorder -------------------
# $1: mounted or unmounted (then UDisks2 mounts it for the moment).
cli_commands_on_a_fresh_recorder() {
    mode=$1
    for command in info set-clock download update; do
        if [ "$mode" = mounted ]; then
            start_recorder "$command-$mode" --events 30
            wait_for 30 drive_mounted
        else
            start_recorder "$command-$mode" --events 30 --no-mount
            wait_for 30 drive_plugged
        fi
        dir=$(data_dir "cli-$command-$mode")
        if [ "$command" = update ]; then
            # Versions the recorder has: nothing to offer, nothing written.
            printf '005$\r\n003$\r\n' >"$WWW/zgr/pl/update/version.cnf"
        fi
        "$CLI" --dir "$dir" $command >"$dir/out" 2>"$dir/err"
        status=$?
        printf '006$\r\n004$\r\n' >"$WWW/zgr/pl/update/version.cnf"
        check "$command on a recorder still a drive ($mode) exits 0" [ $status -eq 0 ]
        case $command in
        info) check "info names the firmware" grep -q "Połączony - wersja oprogramowania urządzenia: 1.5" "$dir/out" ;;
        set-clock) check "set-clock prints the new date" grep -q "Nowa data" "$dir/out" ;;
        download) check "download brings 30 events" grep -q "Liczba pobranych zdarzeń: 30" "$dir/out" ;;
        update) check "update finds nothing to write" [ ! -e "$REC_DIR/written/app.img" ] ;;
        esac
        check "$command: nothing of the drive stays mounted" sh -c "! grep -q 'ZGR' /proc/mounts"
        [ $status -eq 0 ] || { show_log "$dir/out"; show_log "$dir/err"; show_log "$REC_DIR/recorder.log"; }
        stop_recorder
    done
}

# A machine without the service: no system bus at all for this command.
cli_without_udisks() {
    start_recorder no-udisks --events 30 --no-mount
    wait_for 30 drive_plugged
    dir=$(data_dir cli-no-udisks)
    DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/no-such-bus "$CLI" --dir "$dir" info >"$dir/out" 2>"$dir/err"
    status=$?
    check "info without UDisks2 exits 3" [ $status -eq 3 ]
    check "and says in Polish what to do" grep -q "usługa UDisks2 nie odpowiada" "$dir/err"
    stop_recorder
}

# --- Pulled out in the middle of a download ---------------------------------
cli_download_unplugged() {
    start_recorder unplugged --events $EVENTS --disconnect-after 100
    wait_for 30 drive_mounted
    dir=$(data_dir cli-unplugged)
    "$CLI" --dir "$dir" download >"$dir/out" 2>"$dir/err"
    status=$?
    size=$(file_size "$dir/events.dat")
    echo "    events.dat: $size bytes"
    check "download exits 3 on the read error" [ $status -eq 3 ]
    check "the events merged before it were saved" [ "$size" -gt 0 ] && [ "$size" -lt $((EVENTS * 16)) ]
    check "and are those of the whole download" cmp -s -n "$size" "$dir/events.dat" "$REFERENCE"
    stop_recorder
}

# --- The update: image, bootloader, firmware, the drive with its installer --
cli_update() {
    start_recorder update --events 30 --restart-ms 2000 --bootloader-product-id 170
    wait_for 30 drive_mounted
    dir=$(data_dir cli-update)
    "$CLI" --dir "$dir" update >"$dir/out" 2>"$dir/err"
    status=$?
    check "update exits 0" [ $status -eq 0 ]
    check "the image in the recorder is the server's" cmp -s "$REC_DIR/written/app.img" "$WWW/zgr/pl/update/app.bin"
    check "the firmware in the recorder is the server's" \
        cmp -s -n 10000 "$REC_DIR/written/firmware.bin" "$WWW/zgr/pl/update/firmware.bin"
    check "the recorder came back through its bootloader" grep -q "Uaktualniono firmware urządzenia" "$dir/out"
    check "the drive with setup.exe was found and nothing started" \
        grep -q "Rejestrator został zaktualizowany" "$dir/out"
    check "no update file is left" sh -c "! ls '$dir' | grep -q -e version.cnf -e app.img -e firmware.bin"
    [ $status -eq 0 ] || { show_log "$dir/out"; show_log "$dir/err"; show_log "$REC_DIR/recorder.log"; }
    stop_recorder
}

sh "$ZGR_GUEST_ENV" start-udisks || echo "udisks did not start"
if [ $# -gt 0 ]; then
    # One scenario only, e.g. "window_signal_during_the_greeting 20"; those
    # that compare with the socket simulator's download get it first.
    case $1 in *unplugged | window_connects*) scenario socket_reference ;; esac
    scenario "$@"
    kill "$HTTPD_PID" 2>/dev/null
    summary
    exit
fi
scenario socket_reference
scenario cli_download_through_the_mounted_drive
scenario cli_commands_on_a_fresh_recorder mounted
scenario cli_commands_on_a_fresh_recorder unmounted
scenario cli_without_udisks
scenario cli_download_unplugged
scenario cli_update
scenario window_connects_downloads_and_reads_a_card
scenario window_download_unplugged
scenario window_signal_during_the_greeting 5
scenario exchange_times

kill "$HTTPD_PID" 2>/dev/null
summary
