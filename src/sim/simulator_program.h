#pragma once
// What every simulator program does around its SimulatorServer: the
// recorder's running clock, the commands typed on standard input, and a stop
// on SIGTERM or SIGINT that keeps what was written.

#include "sim/simulator_server.h"

#include <QString>

class SimulatedRecorder;

// The recorder's clock runs from now on, as a real one does, driftSeconds
// ahead of the PC's (behind when negative) until it is set.
void runRecorderClock(SimulatedRecorder &recorder, int driftSeconds = 0);
// Prints "program: message" to standard error; returns the exit code 1.
int failProgram(const char *program, const QString &message);
// Starts the server, prints startedLine, serves until a signal; the exit code.
int serveUntilSignalled(
    const char *program, SimulatorServer &server, SimulatorServer::StartAs as, const QString &startedLine);
