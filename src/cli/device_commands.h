#pragma once
// The commands that talk to the recorder.

#include "cli/cli.h"

int runDownload(const CliContext &context, const QStringList &args);
int runSetClock(const CliContext &context, const QStringList &args);
int runInfo(const CliContext &context, const QStringList &args);
