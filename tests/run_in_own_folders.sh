#!/bin/sh
# run_in_own_folders.sh ROOT COMMAND [ARGUMENTS...]: runs one test with a
# temporary folder (TMPDIR) and a session runtime folder (XDG_RUNTIME_DIR, as
# a desktop session has one and CI has none) of its own under ROOT in the build
# tree, and fails when the test leaves anything in either: tests leave nothing
# behind in the machine's temporary folder. A test killed halfway leaves its
# files under ROOT, not in /tmp.
set -u
root=$1
shift
mkdir -p "$root" || exit 2
own=$(mktemp -d "$root/test.XXXXXX") || exit 2
# Others may pass through (not list) it: the print queue test's cupsd runs its
# filters as an unprivileged user, who reads the spooled jobs under TMPDIR.
chmod 0711 "$own" || exit 2
# Qt takes a runtime folder only when it is the user's own with mode 0700.
mkdir -m 0700 "$own/tmp" "$own/runtime" || exit 2

TMPDIR=$own/tmp XDG_RUNTIME_DIR=$own/runtime "$@"
status=$?

left=$(cd "$own" && find tmp runtime -mindepth 1 -maxdepth 2 | sort)
rm -rf "$own"
if [ -n "$left" ]; then
    echo "Test zostawił pliki w swoim folderze tymczasowym lub folderze sesji:" >&2
    echo "$left" >&2
    [ "$status" -eq 0 ] && status=1
fi
exit "$status"
