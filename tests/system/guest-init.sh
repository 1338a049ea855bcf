#!/bin/busybox sh
# /init of the system test's initramfs (vm.sh packs it): reaches the host's
# root over virtio-9p, makes the few places writable that programs expect to
# write, and hands PID 1 over to a shell on it that runs guest-env.sh and then
# powers off, whatever the scripts do.
/bin/busybox --install -s /bin
export PATH=/bin

mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
exec < /dev/console > /dev/console 2>&1

halt_now() {
    sync
    umount /newroot/tmp/results 2>/dev/null
    poweroff -f
    sleep 5
    echo o > /proc/sysrq-trigger
}

echo "guest-init: $(cut -d' ' -f1 /proc/uptime) s after boot"
for m in $(cat /modules/load.list); do
    insmod "/modules/$m" || { echo "guest-init: insmod $m failed"; halt_now; }
done

# The virtio devices may appear a little after their driver loads.
opts=trans=virtio,version=9p2000.L,msize=512000
i=0
until mount -t 9p -o "$opts,ro,cache=loose" hostroot /newroot 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 50 ] && { echo "guest-init: cannot mount the host root"; halt_now; }
    sleep 0.1
done

# The host root stays read-only; these get a fresh tmpfs as on a booted
# desktop (Qt, udev, D-Bus, udisks and the scenarios write there). What the
# host keeps in them stays in view here, for a checkout under /tmp (say).
fresh="tmp run media var/tmp var/log var/lib/udisks2"
for d in $fresh; do
    [ -d "/newroot/$d" ] || continue
    mkdir -p "/hostview/$d"
    mount --bind "/newroot/$d" "/hostview/$d"
    mount -t tmpfs -o mode=0755,nosuid,nodev tmpfs "/newroot/$d"
done
chmod 1777 /newroot/tmp /newroot/var/tmp

mkdir -p /newroot/tmp/results
# cache=mmap: the scenarios' programs may map files they write there.
mount -t 9p -o "$opts,cache=mmap" results /newroot/tmp/results || {
    echo "guest-init: cannot mount the results share"; halt_now; }
if [ ! -f /newroot/tmp/results/.vm/env ]; then
    echo "guest-init: vm.sh left no .vm/env"; halt_now
fi
. /newroot/tmp/results/.vm/env

# The checkout, the build and the guest script at their own paths, also
# when they lie in a folder that has a tmpfs now.
for p in "$ZGR_SOURCE" "$ZGR_BUILD" "$(dirname "$1")"; do
    [ -e "/newroot$p" ] && continue
    [ -d "/hostview$p" ] || continue
    mkdir -p "/newroot$p"
    mount --bind "/hostview$p" "/newroot$p"
done
for d in $fresh; do
    umount "/hostview/$d" 2>/dev/null
done

mount --move /dev /newroot/dev
mount --move /proc /newroot/proc
mount --move /sys /newroot/sys
mkdir -p /newroot/dev/pts /newroot/dev/shm
mount -t devpts -o gid=5,mode=620,ptmxmode=666 devpts /newroot/dev/pts
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs /newroot/dev/shm

# switch_root rather than chroot: systemd's tools (udevadm trigger and settle
# among them) ignore requests from a chroot. The host's static busybox is the
# new PID 1; it powers off once guest-env.sh has written the status.
exec switch_root /newroot /bin/busybox sh -c '
    /bin/sh "$ZGR_SOURCE/tests/system/guest-env.sh" "$@"
    sync
    /bin/busybox umount /tmp/results
    /bin/busybox poweroff -f
    /bin/busybox sleep 5
    echo o > /proc/sysrq-trigger' guest-env "$@"
