#!/bin/sh
# Boots Debian's own kernel under QEMU and runs GUEST_SCRIPT in it, as root,
# on the host's root file system (read-only, over virtio-9p), with the
# recorder's drive on an emulated USB stick that the guest kernel enumerates
# like a real one.
#
#   sh tests/system/vm.sh BUILD_DIR RESULTS_DIR GUEST_SCRIPT [ARGS...]
#
# RESULTS_DIR is shared with the guest read-write (ZGR_RESULTS there); it gets
# console.log (the serial console), output.log (the guest script's output),
# status (its exit status) and stick.img (the stick as the guest left it).
# The exit status is the guest script's; 124 on time-out, 125 when the guest
# ended without writing a status.
#
# Environment:
#   ZGR_ACCEL=kvm|tcg        skip the KVM probe (cached per host boot otherwise)
#   ZGR_VM_TIMEOUT=600       seconds for the whole run
#   ZGR_VM_MEMORY=1536       MiB
#   ZGR_VM_CONSOLE=1         echo the serial console live as well
#   ZGR_STICK_SETUP=1|FILE   put setup.exe on the stick (a stand-in, or FILE)
#   ZGR_QEMU_ARGS            more QEMU arguments (split on blanks)
#   ZGR_VM_MACHINE=q35       QEMU machine type
#   ZGR_VM_APPEND            more kernel parameters
#   ZGR_UDISKS=0             the guest does not start udisksd before the script
#   ZGR_*                    any other ZGR_ variable reaches the guest script
set -eu

if [ $# -lt 3 ]; then
    echo "usage: sh $0 BUILD_DIR RESULTS_DIR GUEST_SCRIPT [ARGS...]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
mkdir -p "$1" "$2"
build=$(cd "$1" && pwd)
results=$(cd "$2" && pwd)
script=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
shift 3
[ -f "$script" ] || { echo "vm.sh: no guest script $script" >&2; exit 2; }

# QEMU's options take paths up to the next comma, and some of them travel
# split on blanks below.
case "$build$results" in
    *,*|*" "*) echo "vm.sh: BUILD_DIR and RESULTS_DIR must not hold commas or blanks" >&2; exit 2 ;;
esac

cache="$build/system-test"
mkdir -p "$cache"

# The newest kernel that has its modules: the initramfs and udev in the guest
# load from /lib/modules/<version> of the same host root.
kver=""
kernel=""
for k in $(ls -1 /boot/vmlinuz-* 2>/dev/null | sort -V); do
    v=${k#/boot/vmlinuz-}
    [ -d "/lib/modules/$v" ] && [ -r "$k" ] && { kver=$v; kernel=$k; }
done
if [ -z "$kernel" ]; then
    echo "vm.sh: no /boot/vmlinuz-* with its /lib/modules (sh scripts/install-system-test-deps.sh)" >&2
    exit 2
fi

# --- initramfs: busybox, the modules behind virtio-9p, and the init ---------
# Only what it takes to reach the host root; everything else (USB, SCSI, FAT,
# uhid) is loaded by udev and modprobe from the real /lib/modules afterwards,
# as on an installed system.
BOOT_MODULES="virtio_pci 9pnet_virtio 9p"
initrd="$cache/initrd-$kver.cpio.gz"
stamp="$kver $BOOT_MODULES $(cksum < "$here/guest-init.sh") $(cksum < /bin/busybox)"
if [ ! -f "$initrd" ] || [ "$(cat "$initrd.stamp" 2>/dev/null)" != "$stamp" ]; then
    dep="/lib/modules/$kver/modules.dep"
    stage="$cache/initramfs"
    rm -rf "$stage"
    mkdir -p "$stage/bin" "$stage/proc" "$stage/sys" "$stage/dev" "$stage/newroot" "$stage/modules"
    cp /bin/busybox "$stage/bin/busybox"
    cp "$here/guest-init.sh" "$stage/init"
    chmod 755 "$stage/init" "$stage/bin/busybox"
    # Depth-first over modules.dep, so every module comes after what it needs.
    order=$(awk -v want="$BOOT_MODULES" '
        function base(p,  b) { b = p; sub(/.*\//, "", b); sub(/\.ko(\.[a-z]+)?$/, "", b); gsub(/-/, "_", b); return b }
        function visit(p,  n, i, d) {
            if (p in seen) return
            seen[p] = 1
            n = split(deps[p], d, " ")
            for (i = n; i >= 1; i--) visit(d[i])
            print p
        }
        { p = $1; sub(/:$/, "", p); deps[p] = ""; for (i = 2; i <= NF; i++) deps[p] = deps[p] " " $i; byname[base(p)] = p }
        END {
            n = split(want, w, " ")
            for (i = 1; i <= n; i++) {
                if (!(w[i] in byname)) { print "missing " w[i] > "/dev/stderr"; exit 1 }
                visit(byname[w[i]])
            }
        }' "$dep")
    for m in $order; do
        case $m in *.ko) ;; *) echo "vm.sh: compressed module $m is not handled" >&2; exit 2 ;; esac
        cp "/lib/modules/$kver/$m" "$stage/modules/"
        basename "$m" >> "$stage/modules/load.list"
    done
    (cd "$stage" && find . | busybox cpio -o -H newc -R 0:0 2>/dev/null) | gzip -1 > "$initrd.tmp.$$"
    mv "$initrd.tmp.$$" "$initrd"
    printf '%s\n' "$stamp" > "$initrd.stamp"
    rm -rf "$stage"
fi

# --- the stick: a fresh FAT drive as the recorder carries it ----------------
stick="$results/stick.img"
rm -f "$stick"
truncate -s 4M "$stick"
# mkfs.fat warns that some systems mishandle lowercase labels; the recorder's has them.
mkfs.vfat -n "ZGR Disk" "$stick" > /dev/null 2>&1
printf 'Rejestrator czasu pracy\r\nDysk rejestratora z programem i dokumentacja.\r\nPodlacz urzadzenie do portu USB komputera.\r\n' > "$cache/readme"
mcopy -i "$stick" "$cache/readme" ::readme
case ${ZGR_STICK_SETUP:-0} in
    0|"") ;;
    1)
        # A stand-in: only its presence and name matter to the program.
        printf 'MZ zegarnik system test stand-in\r\n' > "$cache/setup.exe"
        mcopy -i "$stick" "$cache/setup.exe" ::setup.exe ;;
    *)
        mcopy -i "$stick" "$ZGR_STICK_SETUP" ::setup.exe ;;
esac

# --- accelerator ------------------------------------------------------------
# /dev/kvm may exist and still never run a guest (nested virtualisation), so a
# kernel is booted into a deliberate panic; the answer holds until the host
# reboots.
probe_kvm() {
    [ -c /dev/kvm ] && [ -w /dev/kvm ] || return 1
    timeout -k 2 "${ZGR_KVM_PROBE_SECONDS:-10}" qemu-system-x86_64 -accel kvm -cpu host -m 128 \
        -nodefaults -display none -no-reboot -nic none -serial none -monitor none \
        -kernel "$kernel" -append "panic=-1 quiet" </dev/null >/dev/null 2>&1
}
accel=${ZGR_ACCEL:-}
if [ -z "$accel" ]; then
    boot_id=$(cat /proc/sys/kernel/random/boot_id 2>/dev/null || echo unknown)
    if [ -f "$cache/accel" ] && [ "$(sed -n 1p "$cache/accel")" = "$boot_id" ]; then
        accel=$(sed -n 2p "$cache/accel")
    else
        if probe_kvm; then accel=kvm; else accel=tcg; fi
        printf '%s\n%s\n' "$boot_id" "$accel" > "$cache/accel"
    fi
fi
case $accel in
    kvm) cpu="-accel kvm -cpu host" ;;
    tcg) cpu="-accel tcg,thread=multi -cpu max" ;;
    *) echo "vm.sh: ZGR_ACCEL must be kvm or tcg" >&2; exit 2 ;;
esac

# --- what the guest is to run -----------------------------------------------
# A shell file on the results share; arguments travel quoted, so blanks in
# them survive. The stick sits on the first port of the xHCI controller;
# guest-env.sh finds its USB device (ZGR_STICK_USB) from the disk.
q() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
rm -f "$results/status" "$results/output.log" "$results/console.log"
mkdir -p "$results/.vm"
{
    echo "# written by vm.sh for guest-init.sh and guest-env.sh"
    env | sed -n 's/^\(ZGR_[A-Za-z0-9_]*\)=.*/\1/p' | while read -r n; do
        case $n in ZGR_BUILD|ZGR_RESULTS|ZGR_STICK_USB|ZGR_STICK_DEV|ZGR_SOURCE|ZGR_ACCEL|ZGR_GUEST_ENV) continue ;; esac
        eval "v=\${$n}"
        echo "export $n=$(q "$v")"
    done
    echo "export ZGR_SOURCE=$(q "$src")"
    echo "export ZGR_BUILD=$(q "$build")"
    echo "export ZGR_ACCEL=$accel"
    echo "export ZGR_BOOT_STARTED=$(date +%s)"
    printf 'set --'
    for a in "$script" "$@"; do printf ' %s' "$(q "$a")"; done
    echo
} > "$results/.vm/env"

if [ "${ZGR_VM_CONSOLE:-0}" = 1 ]; then
    serial="-chardev stdio,id=ser0,signal=off,logfile=$results/console.log -serial chardev:ser0"
else
    serial="-chardev file,id=ser0,path=$results/console.log -serial chardev:ser0"
fi

started=$(date +%s)
rc=0
# shellcheck disable=SC2086 # the option strings are meant to split
timeout -k 10 "${ZGR_VM_TIMEOUT:-600}" qemu-system-x86_64 $cpu \
    -machine "${ZGR_VM_MACHINE:-q35}" -m "${ZGR_VM_MEMORY:-1536}" -smp 2 \
    -nodefaults -no-user-config -display none -monitor none -no-reboot -nic none \
    $serial \
    -kernel "$kernel" -initrd "$initrd" \
    -append "console=ttyS0 panic=-1 quiet loglevel=4 rdinit=/init${ZGR_VM_APPEND:+ $ZGR_VM_APPEND}" \
    -fsdev local,id=hostroot,path=/,security_model=none,readonly=on,multidevs=remap \
    -device virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot \
    -fsdev local,id=results,path="$results",security_model=none \
    -device virtio-9p-pci,fsdev=results,mount_tag=results \
    -device qemu-xhci,id=xhci \
    -drive if=none,id=stick,format=raw,file="$stick" \
    -device usb-storage,bus=xhci.0,port=1,drive=stick,removable=on \
    ${ZGR_QEMU_ARGS:-} \
    </dev/null || rc=$?
took=$(( $(date +%s) - started ))

[ -f "$results/output.log" ] && cat "$results/output.log"
if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "vm.sh: time-out after ${ZGR_VM_TIMEOUT:-600} s ($accel); the console's end:" >&2
    tail -n 40 "$results/console.log" >&2 || true
    exit 124
fi
if [ "$rc" -ne 0 ]; then
    echo "vm.sh: qemu-system-x86_64 failed ($rc); the console's end:" >&2
    tail -n 40 "$results/console.log" >&2 || true
    exit "$rc"
fi
if [ ! -s "$results/status" ]; then
    echo "vm.sh: the guest ended without a status ($accel, ${took} s); the console's end:" >&2
    tail -n 40 "$results/console.log" >&2 || true
    exit 125
fi
status=$(cat "$results/status")
echo "vm.sh: $(basename "$script") exited $status ($accel, ${took} s)"
if [ "$status" -ne 0 ]; then
    # The script's own lines were shown above; the rest is the kernel's and
    # guest-env.sh's.
    echo "vm.sh: the console's end, without the script's output:" >&2
    tr -d '\r' < "$results/console.log" | grep -v -x -F -f "$results/output.log" | tail -n 40 >&2 || true
fi
exit "$status"
