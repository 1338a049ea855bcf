#!/bin/sh
# The guest side of vm.sh, chrooted into the host's root by guest-init.sh:
# makes the machine look like a desktop that has just booted (udev with the
# project's rule, the modules a plugged-in recorder needs, the system bus and
# udisks), runs the guest script and records its exit status.
#
#   guest-env.sh GUEST_SCRIPT [ARGS...]
#
# Guest scripts call it again for the parts they need later:
#   sh "$ZGR_GUEST_ENV" start-dbus     system D-Bus (/run/dbus)
#   sh "$ZGR_GUEST_ENV" start-udisks   udisksd on it (starts D-Bus first)
#   sh "$ZGR_GUEST_ENV" wait-stick [S] until the stick's label link is there
#   sh "$ZGR_GUEST_ENV" wait-gone [S]  until it is not
set -u

export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export ZGR_GUEST_ENV="$ZGR_SOURCE/tests/system/guest-env.sh"
export ZGR_RESULTS=/tmp/results
export ZGR_STICK_DEV="/dev/disk/by-label/ZGR\\x20Disk"
export HOME=/tmp/home
export XDG_RUNTIME_DIR=/run/user/0
export LANG=C.UTF-8
export QT_QPA_PLATFORM=offscreen

uptime_s() { cut -d' ' -f1 /proc/uptime; }
log() { echo "guest-env: $*"; }

# dbus-daemon forks only once its socket listens.
start_dbus() {
    [ -S /run/dbus/system_bus_socket ] && return 0
    mkdir -p /run/dbus
    dbus-daemon --system --fork --nopidfile > /dev/null 2>&1 || { log "dbus-daemon failed"; return 1; }
}

# The bus starts udisksd on the first call, as it starts polkit when udisksd
# asks (their activation files, through dbus-daemon-launch-helper); the ping
# returns once udisksd answers, so the first scenario does not wait for it.
start_udisks() {
    start_dbus || return 1
    busctl --system --timeout=120 call org.freedesktop.UDisks2 /org/freedesktop/UDisks2/Manager \
        org.freedesktop.DBus.Peer Ping > /dev/null || { log "udisksd does not answer"; return 1; }
}

wait_stick() {
    udevadm wait --settle --timeout="${1:-30}" "$ZGR_STICK_DEV" 2> /dev/null
}

wait_gone() {
    udevadm wait --removed --settle --timeout="${1:-30}" "$ZGR_STICK_DEV" 2> /dev/null
}

case ${1:-} in
    start-dbus) start_dbus; exit ;;
    start-udisks) start_udisks; exit ;;
    wait-stick) shift; wait_stick "$@"; exit ;;
    wait-gone) shift; wait_gone "$@"; exit ;;
esac

log "chroot after $(uptime_s) s"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
hostname zegarnik-test 2> /dev/null || true
# No network card (-nic none), but loopback as every machine has it.
ip link set lo up 2> /dev/null || busybox ip link set lo up

# The project's rule beside the host's own, as an installed package puts it;
# the host's /etc stays untouched.
rules=$(mktemp -d)
cp -a /etc/udev/rules.d/. "$rules/"
mount -t tmpfs -o mode=0755 tmpfs /etc/udev/rules.d
cp -a "$rules/." /etc/udev/rules.d/
cp "$ZGR_SOURCE"/resources/*.rules /etc/udev/rules.d/
rm -rf "$rules"

/lib/systemd/systemd-udevd --daemon --resolve-names=never > /dev/null 2>&1 || log "systemd-udevd failed"
udevadm trigger --type=subsystems --action=add
udevadm trigger --type=devices --action=add
udevadm settle --timeout=120 || log "udevadm settle timed out"
modprobe uhid || log "modprobe uhid failed"
wait_stick 30 || log "no $ZGR_STICK_DEV after 30 s"
# The stick's USB device, found from its disk: which root hub of the xHCI
# controller takes a USB 2 device is the kernel's choice, not QEMU's.
if [ -e "$ZGR_STICK_DEV" ]; then
    p=$(readlink -f "/sys/class/block/$(basename "$(readlink -f "$ZGR_STICK_DEV")")")
    while [ "$p" != /sys ] && [ ! -f "$p/idVendor" ]; do p=${p%/*}; done
    [ -f "$p/authorized" ] && export ZGR_STICK_USB="/sys/bus/usb/devices/${p##*/}"
fi
# Without a disk (a script may want to see that case), QEMU's stick by its ids.
if [ -z "${ZGR_STICK_USB:-}" ]; then
    for p in /sys/bus/usb/devices/*; do
        [ "$(cat "$p/idVendor" 2> /dev/null):$(cat "$p/idProduct" 2> /dev/null)" = 46f4:0001 ] || continue
        export ZGR_STICK_USB="$p"
        break
    done
fi
[ -n "${ZGR_STICK_USB:-}" ] || log "the stick's USB device was not found"
log "udev settled after $(uptime_s) s"

if [ "${ZGR_UDISKS:-1}" = 1 ]; then
    start_udisks || log "udisks not started"
    log "udisks up after $(uptime_s) s"
fi

cd /tmp || exit 1
log "running $* after $(uptime_s) s (about $(( $(date +%s) - ZGR_BOOT_STARTED )) s after qemu started)"
# To a file, not a pipe: daemons the script leaves behind keep its output
# open, and the status must not wait for them.
: > "$ZGR_RESULTS/output.log"
tail -n +1 -f "$ZGR_RESULTS/output.log" &
echo_pid=$!
script=$1
shift
if [ -x "$script" ]; then
    "$script" "$@" >> "$ZGR_RESULTS/output.log" 2>&1 < /dev/null
else
    sh "$script" "$@" >> "$ZGR_RESULTS/output.log" 2>&1 < /dev/null
fi
rc=$?
sleep 0.3
kill "$echo_pid" 2> /dev/null
log "$(basename "$script") exited $rc after $(uptime_s) s"
echo "$rc" > "$ZGR_RESULTS/status"
sync
