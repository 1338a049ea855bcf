#!/bin/sh
# The system test (make system-test): boots the virtual machine of vm.sh and
# runs the guest scripts in it; the results land in BUILD_DIR/system-test/results.
#   sh tests/system/run.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
results="$build/system-test/results"
rm -rf "$results"
mkdir -p "$results"

# One boot for every scenario: a boot alone takes up to a minute without KVM.
sh "$here/vm.sh" "$build" "$results/scenarios" "$here/scenarios.sh"
