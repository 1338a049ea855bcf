// zegarnik-recorder-usb FOLDER --stick /sys/bus/usb/devices/PORT: the
// simulated recorder as the Linux kernel sees a real one, for system tests in
// a virtual machine: its drive is the USB stick, its HID device comes from
// /dev/uhid. FOLDER gets what was written and the moment the switch arrived;
// cards are held to its reader by commands on standard input.

#include "sim/simulated_recorder.h"
#include "sim/simulator_options.h"
#include "sim/simulator_program.h"
#include "sim/simulator_server.h"
#include "sim/usb_recorder_options.h"
#include "sim/usb_transport.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    constexpr const char *Program = "zegarnik-recorder-usb";
    QCoreApplication app(argc, argv);
    SimulatedRecorder recorder;
    recorder.recordReports = false;
    SimulatorOptions options;
    UsbRecorderOptions usbOptions;
    const QString error
        = parseSimulatorOptions(app.arguments(), recorder, options, usbRecorderOptions(usbOptions));
    if (!error.isEmpty())
        return failProgram(Program, error);
    runRecorderClock(recorder, options.clockDriftSeconds);

    auto transport = std::make_unique<UsbTransport>(options.folder, usbOptions, [](const QString &line) {
        std::printf("%s: %s\n", Program, qPrintable(line));
        std::fflush(stdout);
    });
    SimulatorServer server(recorder, options.folder, std::move(transport));
    server.setRestartMs(options.restartMs);
    return serveUntilSignalled(Program, server,
        options.startAsHid ? SimulatorServer::StartAs::Hid : SimulatorServer::StartAs::Drive,
        options.startAsHid ? QStringLiteral("HID przez /dev/uhid")
                           : QStringLiteral("dysk na %1").arg(usbOptions.stick));
}
