#pragma once

#include "cli/cli.h"

int runReport(const CliContext &context, const QStringList &args);
