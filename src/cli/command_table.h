#pragma once
// The commands zegarnik-cli knows, in the order its help lists them.

#include "cli/cli.h"

#include <span>

using CliCommandFunction = int (*)(const CliContext &context, const QStringList &args);

struct CliCommand {
    const char *name;
    const char *synopsis; // one line for `zegarnik-cli --help`
    CliCommandFunction run;
};

std::span<const CliCommand> cliCommands();
