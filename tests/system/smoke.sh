#!/bin/sh
# Proves the machine the scenarios run in: the stick as udev names it, a FAT
# mount of it where a desktop puts it, /dev/uhid for the recorder, unplugging
# and plugging the stick from inside, the project's binaries, and udisks.
# Runs in the guest (sh tests/system/vm.sh BUILD RESULTS tests/system/smoke.sh).
set -u

failed=0
ok() { echo "ok   - $*"; }
fail() { echo "FAIL - $*"; failed=$((failed + 1)); }
now_ms() { date +%s%3N; }

stick=$ZGR_STICK_DEV
media="/media/root/ZGR Disk"

# 1. The label link that the program's drive search relies on.
if [ -L "$stick" ]; then
    dev=$(readlink -f "$stick")
    ok "label link $stick -> $dev ($(cat "$ZGR_STICK_USB/product" 2>/dev/null) at ${ZGR_STICK_USB:-?})"
else
    fail "no label link $stick; by-label has: $(ls /dev/disk/by-label 2>/dev/null)"
    dev=""
fi

# 2. A vfat mount under /media, with the blank in the path, and the readme.
mkdir -p "$media"
if [ -n "$dev" ] && mount -t vfat -o shortname=mixed,utf8 "$stick" "$media"; then
    if [ -f "$media/readme" ] && grep -q "$(printf '\r')\$" "$media/readme"; then
        ok "vfat mount at '$media': $(ls "$media" | tr '\n' ' ')(readme has CR LF)"
    else
        fail "vfat mount at '$media' lacks a CR LF readme: $(ls -la "$media")"
    fi
    if [ -n "${ZGR_STICK_SETUP:-}" ] && [ "$ZGR_STICK_SETUP" != 0 ]; then
        [ -f "$media/setup.exe" ] && ok "setup.exe on the stick" || fail "no setup.exe although ZGR_STICK_SETUP=$ZGR_STICK_SETUP"
    else
        [ ! -e "$media/setup.exe" ] && ok "no setup.exe by default" || fail "setup.exe on the stick by default"
    fi
    umount "$media" && ok "umount '$media'" || fail "umount '$media'"
    rmdir "$media"
else
    fail "mount -t vfat -o shortname=mixed,utf8 $stick '$media'"
fi

# 3. The recorder's HID side comes from user space through uhid.
[ -c /dev/uhid ] && ok "/dev/uhid" || fail "no /dev/uhid"
rule=$(ls /etc/udev/rules.d/*zegarnik* 2>/dev/null | head -n 1)
[ -n "$rule" ] && ok "udev rule $rule" || fail "the project's udev rule is not in /etc/udev/rules.d"

# 4. Unplugging and plugging the stick from inside the guest.
if [ -w "$ZGR_STICK_USB/authorized" ]; then
    t0=$(now_ms)
    echo 0 > "$ZGR_STICK_USB/authorized"
    if sh "$ZGR_GUEST_ENV" wait-gone 30 && [ ! -b "$dev" ]; then
        ok "unplugged: $stick and $dev gone in $(( $(now_ms) - t0 )) ms"
    else
        fail "unplugged, but $stick is still there after 30 s"
    fi
    t0=$(now_ms)
    echo 1 > "$ZGR_STICK_USB/authorized"
    if sh "$ZGR_GUEST_ENV" wait-stick 30; then
        ok "plugged in: $stick -> $(readlink -f "$stick") back in $(( $(now_ms) - t0 )) ms"
    else
        fail "plugged in, but no $stick after 30 s"
    fi
else
    fail "no $ZGR_STICK_USB/authorized: $(ls /sys/bus/usb/devices | tr '\n' ' ')"
fi

# 5. The project's binaries start in the guest: the command-line ones answer
# --help; the window, which has no such option, runs on the offscreen
# platform until it is stopped.
for b in cli/zegarnik-cli sim/zegarnik-recorder-sim; do
    exe="$ZGR_BUILD/src/$b"
    if [ ! -x "$exe" ]; then
        fail "no $exe"
        continue
    fi
    t0=$(now_ms)
    if out=$(timeout 60 "$exe" --help 2>&1); then
        ok "$(basename "$exe") --help ($(( $(now_ms) - t0 )) ms): $(echo "$out" | head -n 1)"
    else
        fail "$exe --help exited $?: $(echo "$out" | tail -n 5)"
    fi
done

exe="$ZGR_BUILD/src/app/zegarnik"
if [ -x "$exe" ]; then
    mkdir -p /tmp/smoke-window
    (cd /tmp/smoke-window && exec timeout 15 "$exe" > /tmp/smoke-window.log 2>&1)
    rc=$?
    # 124: still running when timeout stopped it.
    if [ "$rc" -eq 124 ]; then
        ok "zegarnik runs (offscreen, stopped after 15 s); its folder: $(ls /tmp/smoke-window | tr '\n' ' ')"
    else
        fail "zegarnik ended by itself with $rc: $(tail -n 5 /tmp/smoke-window.log)"
    fi
else
    fail "no $exe"
fi

# 6. udisks mounts and unmounts the stick as a desktop's file manager does.
if busctl --system status org.freedesktop.UDisks2 > /dev/null 2>&1 || sh "$ZGR_GUEST_ENV" start-udisks; then
    t0=$(now_ms)
    if out=$(udisksctl mount --no-user-interaction -b "$stick" 2>&1); then
        where=$(findmnt -n -o TARGET "$(readlink -f "$stick")")
        ok "udisksctl mount ($(( $(now_ms) - t0 )) ms): $out; options $(findmnt -n -o OPTIONS "$(readlink -f "$stick")")"
        [ -f "$where/readme" ] && ok "readme at '$where'" || fail "no readme at '$where'"
        if out=$(udisksctl unmount --no-user-interaction -b "$stick" 2>&1); then
            ok "udisksctl unmount: $out"
        else
            fail "udisksctl unmount: $out"
        fi
    else
        fail "udisksctl mount: $out"
        tail -n 20 /tmp/udisksd.log 2>/dev/null
    fi
else
    fail "udisksd is not on the system bus"
fi

# For the record: whether udisks asked polkit, which the bus then started.
if pidof polkitd > /dev/null; then echo "info - polkitd runs (bus-activated)"; else echo "info - polkitd does not run"; fi

echo "smoke: $failed failed"
[ "$failed" -eq 0 ]
