#pragma once
// zegarnik-cli update: the program's online update without the window.

#include "cli/cli.h"

int runUpdate(const CliContext &context, const QStringList &args);
