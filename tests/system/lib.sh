# Shared by the guest scripts of the system test: checks that count, waiting
# with a bound, and the recorder on the USB stack started and stopped.
# Needs ZGR_BUILD, ZGR_RESULTS and ZGR_STICK_USB from guest-env.sh.

CLI="$ZGR_BUILD/src/cli/zegarnik-cli"
PROGRAM=${ZGR_PROGRAM:-$ZGR_BUILD/src/app/zegarnik}
SOCKET_SIM="$ZGR_BUILD/src/sim/zegarnik-recorder-sim"
USB_RECORDER="$ZGR_BUILD/src/sim/zegarnik-recorder-usb"
WORK=${WORK:-/tmp/system-test}
MOUNT_POINT="/media/root/ZGR Disk"
LABEL_LINK='/dev/disk/by-label/ZGR\x20Disk'
mkdir -p "$WORK"

passed=0
failed=0
failures=""

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# check DESCRIPTION COMMAND...: one line per check, counted.
check() {
    description=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   - $description"
    else
        failed=$((failed + 1))
        failures="$failures
  $SCENARIO: $description"
        echo "FAIL - $description"
    fi
}

# wait_for SECONDS COMMAND...: true once COMMAND succeeds, false after SECONDS.
wait_for() {
    limit=$(($(date +%s) + $1))
    shift
    until "$@" 2>/dev/null; do
        [ "$(date +%s)" -ge "$limit" ] && return 1
        sleep 0.2
    done
}

scenario() {
    SCENARIO=$1
    echo
    echo "=== $SCENARIO"
    SCENARIO_START=$(date +%s)
    "$@"
    echo "    ($(($(date +%s) - SCENARIO_START)) s)"
}

summary() {
    echo
    echo "system test: $passed passed, $failed failed"
    [ -z "$failures" ] || echo "failed:$failures"
    [ "$failed" -eq 0 ]
}

drive_mounted() {
    grep -q ' /media/root/ZGR\\040Disk ' /proc/mounts
}

drive_plugged() {
    [ -e "$LABEL_LINK" ]
}

hid_present() {
    for node in /sys/class/hidraw/hidraw*/device/uevent; do
        [ -e "$node" ] && grep -qi 'HID_ID=0003:00001FC9' "$node" && return 0
    done
    return 1
}

# start_recorder NAME [OPTIONS...]: the recorder plugged in as its drive,
# mounted as a desktop would mount it unless --no-mount is among OPTIONS.
# Typed commands go to fd 5 (echo "karta ..." >&5).
start_recorder() {
    REC_NAME=$1
    shift
    REC_DIR="$WORK/recorder-$REC_NAME"
    rm -rf "$REC_DIR"
    mkdir -p "$REC_DIR"
    rm -f "$WORK/recorder.in"
    mkfifo "$WORK/recorder.in"
    mount_option="--mount-as root"
    for option in "$@"; do
        [ "$option" = "--no-mount" ] && mount_option=""
        [ "$option" = "--hid" ] && mount_option=""
    done
    # shellcheck disable=SC2086 # mount_option is one option or none
    "$USB_RECORDER" "$REC_DIR" --stick "$ZGR_STICK_USB" $mount_option "$@" \
        <"$WORK/recorder.in" >"$REC_DIR/recorder.log" 2>&1 &
    REC_PID=$!
    exec 5>"$WORK/recorder.in"
}

stop_recorder() {
    [ -n "${REC_PID:-}" ] || return 0
    kill -TERM "$REC_PID" 2>/dev/null
    wait "$REC_PID" 2>/dev/null
    REC_PID=""
    exec 5>&-
}

# A fresh data directory.
data_dir() {
    rm -rf "$WORK/$1"
    mkdir -p "$WORK/$1"
    echo "$WORK/$1"
}

file_size() {
    stat -c %s "$1" 2>/dev/null || echo 0
}

show_log() {
    echo "--- $1"
    tail -n 30 "$1" 2>/dev/null | sed 's/^/    /'
}
