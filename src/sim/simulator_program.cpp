/*
 * Shared steps for simulator programs. runRecorderClock drives the recorder's clock from a
 * monotonic millisecond source and sets it to PC time plus a drift. serveUntilSignalled routes
 * SIGTERM and SIGINT to SimulatorServer::stop through a file-scope pointer. It then starts the
 * server, attaches standard input and output as the command console, prints the started line and
 * runs until stopped.
 */
#include "sim/simulator_program.h"

#include "sim/simulated_recorder.h"

#include <QDateTime>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Cleared when start fails or run returns, so the handler does nothing outside a run.
SimulatorServer *runningServer = nullptr;

void stopOnSignal(int)
{
    if (runningServer)
        runningServer->stop();
}

qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void runRecorderClock(SimulatedRecorder &recorder, int driftSeconds)
{
    // The clock is started before it is set, so the set time is counted from this point on.
    recorder.runClock(monotonicMs);
    recorder.setClock(QDateTime::currentDateTime().addSecs(driftSeconds));
}

int failProgram(const char *program, const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
    return 1;
}

int serveUntilSignalled(
    const char *program, SimulatorServer &server, SimulatorServer::StartAs as, const QString &startedLine)
{
    // Set before start, which may take a while: a signal meanwhile still stops the run.
    runningServer = &server;
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGINT, stopOnSignal);
    const QString startError = server.start(as);
    if (!startError.isEmpty()) {
        runningServer = nullptr;
        return failProgram(program, startError);
    }
    // Attached only after a successful start, and read only while run() polls.
    server.readCommands(STDIN_FILENO, STDOUT_FILENO);
    std::printf("%s: %s\n", program, qPrintable(startedLine));
    // Flushed because a pipe buffers stdout fully: a waiting reader would otherwise miss the line
    // until exit.
    std::fflush(stdout);
    const QString runError = server.run();
    runningServer = nullptr;
    if (!runError.isEmpty())
        return failProgram(program, runError);
    return 0;
}
