#!/bin/sh
# Installs the Debian 12 packages of `make system-test`: QEMU and Debian's own
# kernel for the virtual machine, the static busybox of its initramfs, the
# tools that make the recorder's FAT drive, and what the guest runs as a
# desktop does (udev, the system bus, udisks with polkit, modprobe).
# Idempotent: returns at once when every package is already present.
set -eu

PACKAGES="qemu-system-x86 linux-image-amd64 busybox-static udev mtools dosfstools \
  dbus udisks2 polkitd kmod iproute2 util-linux coreutils xvfb xauth xdotool"

exec sh "$(dirname "$0")/install-packages.sh" scripts/install-system-test-deps.sh $PACKAGES
