#!/bin/sh
# Installs the Debian 12 packages Zegarnik needs to build, test and run.
# Idempotent: returns at once when every package is already present.
set -eu

PACKAGES="cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libhidapi-dev \
  fonts-dejavu-core xvfb xauth ca-certificates"
# The Debian package (make package) and its test: dpkg-shlibdeps finds the
# runtime libraries, desktop-file-validate checks the desktop entry, lintian
# the package, appstreamcli the AppStream metadata, groff the manual pages.
PACKAGES="$PACKAGES dpkg-dev desktop-file-utils lintian appstream groff-base"
# The update's tests against a real web server (started by the test itself).
PACKAGES="$PACKAGES nginx"
# Qt's own dialogs (print, save file) and messages in Polish; libcups to tell
# whether the print system took a job.
PACKAGES="$PACKAGES qt6-translations-l10n libcups2-dev"

exec sh "$(dirname "$0")/install-packages.sh" scripts/install-deps.sh $PACKAGES
