#pragma once
// zegarnik-cli: the headless companion of the program. Each command lives in
// a file of its own; command_table.cpp lists them.

#include "platform/instance_guard.h"

struct Database;

#include <QString>
#include <QStringList>
#include <QTextStream>

// Exit statuses shared by every command.
enum CliStatus {
    CliOk = 0,
    CliUsageError = 1, // unknown option, bad value, missing argument
    CliDataError = 2, // unknown card, unreadable or unwritable file
    CliDeviceError = 3, // no recorder answers or the link failed
    CliLockedError = 4, // another program (user, computer) holds the data folder
};

struct CliContext {
    QString dataDir; // --dir, default the current directory
    QTextStream &out; // standard output (UTF-8)
    QTextStream &err; // standard error (UTF-8)
    bool errIsTerminal = false; // progress bars only on a terminal
    QString instanceName = programInstanceName(); // the session guard the device commands take
};

// Parses the global options and runs one command; returns the exit status.
// arguments excludes the program name. Tests give their own instanceName so
// that they never meet a program running in the same session.
int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err, bool errIsTerminal,
    const QString &instanceName = programInstanceName());

// Whether the command line asks for work that draws text (a PDF printout),
// which needs a QGuiApplication; main() creates the application by it.
bool cliNeedsGui(const QStringList &arguments);

// One line on standard error, for commands.
int cliFail(const CliContext &context, int status, const QString &message);

// A command's help on standard output, for `zegarnik-cli POLECENIE --help`.
int cliHelp(const CliContext &context, const char *text);

// Names on standard error every data file whose reading skipped something.
void warnOfKeptFiles(const CliContext &context, const Database &db);
