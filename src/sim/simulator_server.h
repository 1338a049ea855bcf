#pragma once
// Runs a SimulatedRecorder the way the device shows itself, over a
// RecorderTransport (by default FOLDER/drive and FOLDER/hid.sock, see
// SocketTransport): first as a drive with no HID device; once "sdlncrlt" lands
// in the drive's readme, as a HID device. A recorder that is pulled out drops
// whoever has it open; one that restarts drops them too and is away from the
// bus for a while (nothing to open) before it comes back: its bootloader as
// the HID device, its firmware with the drive, as when it is plugged in; put
// into drive mode it leaves as the HID device and shows its drive again.
// What the program wrote is kept for tests to compare: whenever the recorder
// restarts or goes into drive mode, and when the server stops, the image goes to
// FOLDER/written/app.img (1 MiB) and the firmware area to
// FOLDER/written/firmware.bin (all of its 28672 bytes, 0xFF where never
// written, so a firmware file of N bytes is its first N bytes). Each file only
// once a block of its own was committed since start; start() removes those a
// run before left, and each is replaced whole, never half written.
// One thread, one poll() loop: the HID side, the drive watch and the typed
// commands never run at the same time, so the recorder needs no lock.

#include "sim/recorder_transport.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class SimulatedRecorder;
class SimulatorConsole;

class SimulatorServer {
public:
    enum class StartAs { Drive, Hid };

    // On FOLDER/drive and FOLDER/hid.sock.
    SimulatorServer(SimulatedRecorder &recorder, const QString &folder);
    // What was written still goes to FOLDER/written.
    SimulatorServer(
        SimulatedRecorder &recorder, const QString &folder, std::unique_ptr<RecorderTransport> transport);
    ~SimulatorServer();
    SimulatorServer(const SimulatorServer &) = delete;
    SimulatorServer &operator=(const SimulatorServer &) = delete;

    static QString writtenImagePath(const QString &folder);
    static QString writtenFirmwarePath(const QString &folder);

    // Shows the drive, or the HID device at once; returns an error text or empty.
    QString start(StartAs as);
    // How long a restart keeps the recorder away; 1000 ms unless set before start().
    void setRestartMs(int ms) { m_restartMs = ms; }
    // Takes commands (SimulatorConsole) from inputFd while running; answers go to answerFd.
    void readCommands(int inputFd, int answerFd);
    // Serves until stop(), then keeps what was written; returns an error text
    // when it could not go on.
    QString run();
    // Safe from any thread and from a signal handler.
    void stop();

private:
    QString serve();
    int pollTimeoutMs() const;
    QString becomeHid();
    QString showHid();
    QString becomeDrive();
    QString serveReport();
    QString keepWritten();

    SimulatedRecorder &m_recorder;
    std::unique_ptr<RecorderTransport> m_transport;
    std::unique_ptr<SimulatorConsole> m_console;
    QString m_folder;
    bool m_started = false;
    bool m_isDrive = false;
    int m_restartMs = 1000;
    int m_keptImageBlocks = 0; // the recorder's count when app.img was last written
    int m_keptFirmwareBlocks = 0;
    std::optional<std::chrono::steady_clock::time_point> m_backAt; // restarting until then
    int m_stopPipe[2] = { -1, -1 };
};
