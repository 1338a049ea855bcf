#pragma once
// The commands zegarnik-cli knows, in the order its help lists them.

#include "cli/cli.h"

#include <span>

using CliCommandFunction = int (*)(const CliContext &context, const QStringList &args);
using CliGuiPredicate = bool (*)(const QStringList &args);

struct CliCommand {
    const char *name;
    const char *synopsis; // one line for `zegarnik-cli --help`
    CliCommandFunction run;
    // Whether the command, with these arguments, needs a QGuiApplication;
    // null for commands that never do.
    CliGuiPredicate needsGui = nullptr;
};

std::span<const CliCommand> cliCommands();
