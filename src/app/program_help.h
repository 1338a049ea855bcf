#pragma once
// zegarnik --help: answered before Qt starts, so it needs no display and
// touches no data folder.

#include <QByteArray>

// True when the arguments (the program's name first) ask for the help text.
bool asksForHelp(int argc, const char *const *argv);

// The help text, UTF-8.
QByteArray programHelpText();
