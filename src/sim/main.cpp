// zegarnik-recorder-sim FOLDER: a simulated recorder in FOLDER, so the program
// and zegarnik-cli can be tried without hardware (ZEGARNIK_SIMULATOR=FOLDER).
// It starts as the drive FOLDER/drive and answers on FOLDER/hid.sock once
// switched to HID; cards are held to its reader by commands on standard input.

#include "sim/simulated_recorder.h"
#include "sim/simulator_options.h"
#include "sim/simulator_program.h"
#include "sim/simulator_server.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    constexpr const char *Program = "zegarnik-recorder-sim";
    QCoreApplication app(argc, argv);
    SimulatedRecorder recorder;
    recorder.recordReports = false;
    SimulatorOptions options;
    const QString error = parseSimulatorOptions(app.arguments(), recorder, options);
    if (!error.isEmpty())
        return failProgram(Program, error);
    runRecorderClock(recorder, options.clockDriftSeconds);

    SimulatorServer server(recorder, options.folder);
    server.setRestartMs(options.restartMs);
    return serveUntilSignalled(Program, server,
        options.startAsHid ? SimulatorServer::StartAs::Hid : SimulatorServer::StartAs::Drive,
        options.startAsHid ? options.folder + QStringLiteral("/hid.sock")
                           : options.folder + QStringLiteral("/drive"));
}
