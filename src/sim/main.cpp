// zegarnik-recorder-sim FOLDER: a simulated recorder in FOLDER, so the program
// and zegarnik-cli can be tried without hardware (ZEGARNIK_SIMULATOR=FOLDER).
// It starts as the drive FOLDER/drive and answers on FOLDER/hid.sock once
// switched to HID; cards are held to its reader by commands on standard input.

#include "sim/simulated_recorder.h"
#include "sim/simulator_options.h"
#include "sim/simulator_server.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

SimulatorServer *runningServer = nullptr;

void stopOnSignal(int)
{
    if (runningServer)
        runningServer->stop();
}

int fail(const QString &message)
{
    std::fprintf(stderr, "zegarnik-recorder-sim: %s\n", qPrintable(message));
    return 1;
}

qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SimulatedRecorder recorder;
    recorder.recordReports = false;
    SimulatorOptions options;
    const QString error = parseSimulatorOptions(app.arguments(), recorder, options);
    if (!error.isEmpty())
        return fail(error);
    recorder.runClock(monotonicMs);
    recorder.setClock(QDateTime::currentDateTime());

    SimulatorServer server(recorder, options.folder);
    server.setRestartMs(options.restartMs);
    const QString startError
        = server.start(options.startAsHid ? SimulatorServer::StartAs::Hid : SimulatorServer::StartAs::Drive);
    if (!startError.isEmpty())
        return fail(startError);
    server.readCommands(STDIN_FILENO, STDOUT_FILENO);
    runningServer = &server;
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGINT, stopOnSignal);
    std::printf("zegarnik-recorder-sim: %s\n",
        qPrintable(options.startAsHid ? options.folder + QStringLiteral("/hid.sock")
                                      : options.folder + QStringLiteral("/drive")));
    std::fflush(stdout);
    const QString runError = server.run();
    runningServer = nullptr;
    if (!runError.isEmpty())
        return fail(runError);
    return 0;
}
