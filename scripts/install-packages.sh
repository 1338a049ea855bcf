#!/bin/sh
# Installs those of the given Debian packages that are missing, for the
# install-*-deps.sh scripts. Returns at once when every one is present.
#   sh scripts/install-packages.sh CALLING_SCRIPT PACKAGE...
set -eu

caller=$1
shift
missing=""
for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Brakujące pakiety:$missing (uruchom jako root: sh $caller)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
