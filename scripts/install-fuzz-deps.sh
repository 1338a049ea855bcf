#!/bin/sh
# Installs the Debian 12 packages `make fuzz` needs beyond those of
# install-deps.sh: clang and libFuzzer's runtime (only recommended by clang,
# so a --no-install-recommends clang lacks it). `make test` needs neither.
# Idempotent: returns at once when every package is already present.
set -eu

PACKAGES="clang libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Brakujące pakiety:$missing (uruchom jako root: sh scripts/install-fuzz-deps.sh)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
