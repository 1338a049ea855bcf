#!/bin/sh
# Installs the Debian 12 packages Zegarnik needs to build, test and run.
# Idempotent: returns at once when every package is already present.
set -eu

PACKAGES="cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libhidapi-dev \
  fonts-dejavu-core xvfb xauth ca-certificates"
# The Debian package (make package) and its test: dpkg-shlibdeps finds the
# runtime libraries, desktop-file-validate checks the desktop entry.
PACKAGES="$PACKAGES dpkg-dev desktop-file-utils"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Brakujące pakiety:$missing (uruchom jako root: sh scripts/install-deps.sh)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
