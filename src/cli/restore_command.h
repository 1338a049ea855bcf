#pragma once

#include "cli/cli.h"

// `zegarnik-cli restore RRRR-MM-DD [KATALOG]`: puts a daily copy back.
int runRestore(const CliContext &context, const QStringList &args);
