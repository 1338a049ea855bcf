#!/bin/sh
# Installs the Debian 12 packages of `make client-test`: the spreadsheet that
# opens the CSV report files (LibreOffice Calc without its GUI, run headless),
# `file` that classes the text report files, and a CUPS server with its PDF
# printer and the PDF tools that read back what a printout put on paper.
# `make test` needs none of them.
# Idempotent: returns at once when every package is already present.
set -eu

PACKAGES="libreoffice-calc-nogui file cups cups-client cups-daemon printer-driver-cups-pdf poppler-utils"

exec sh "$(dirname "$0")/install-packages.sh" scripts/install-client-test-deps.sh $PACKAGES
