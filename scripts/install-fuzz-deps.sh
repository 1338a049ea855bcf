#!/bin/sh
# Installs the Debian 12 packages `make fuzz` needs beyond those of
# install-deps.sh: clang and libFuzzer's runtime (only recommended by clang,
# so a --no-install-recommends clang lacks it). `make test` needs neither.
# Idempotent: returns at once when every package is already present.
set -eu

PACKAGES="clang libclang-rt-14-dev"

exec sh "$(dirname "$0")/install-packages.sh" scripts/install-fuzz-deps.sh $PACKAGES
