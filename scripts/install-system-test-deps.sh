#!/bin/sh
# Installs the Debian 12 packages of `make system-test`: QEMU and Debian's own
# kernel for the virtual machine, the static busybox of its initramfs, the
# tools that make the recorder's FAT drive, and what the guest runs as a
# desktop does (udev, the system bus, udisks with polkit, modprobe).
# Idempotent: returns at once when every package is already present.
set -eu

PACKAGES="qemu-system-x86 linux-image-amd64 busybox-static udev mtools dosfstools \
  dbus udisks2 polkitd kmod iproute2 util-linux coreutils xvfb xauth xdotool"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Brakujące pakiety:$missing (uruchom jako root: sh scripts/install-system-test-deps.sh)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
