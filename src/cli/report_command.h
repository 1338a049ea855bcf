#pragma once

#include "cli/cli.h"

int runReport(const CliContext &context, const QStringList &args);

// Whether these arguments ask for the PDF printout, which draws text and so
// needs a QGuiApplication rather than a QCoreApplication.
bool reportNeedsGui(const QStringList &args);
