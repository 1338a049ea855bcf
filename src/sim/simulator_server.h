#pragma once
// Runs a SimulatedRecorder in FOLDER the way the device shows itself: first as
// a drive (FOLDER/drive) with no HID device; once "sdlncrlt" lands in the
// drive's readme, as a HID device on FOLDER/hid.sock, the socket backend's
// wire: one client at a time, a hello datagram first, then one 64-byte
// datagram per input report. A recorder that is pulled out drops the client;
// one that restarts drops it too and is away from the bus for a while (no
// socket to open) before it comes back: its bootloader on the socket, its
// firmware with the drive, as when it is plugged in; put into drive mode it drops the
// client and shows its drive again.
// What the program wrote is kept for tests to compare: whenever the recorder
// restarts or goes into drive mode, and when the server stops, the image goes to
// FOLDER/written/app.img (1 MiB) and the firmware area to
// FOLDER/written/firmware.bin (all of its 28672 bytes, 0xFF where never
// written, so a firmware file of N bytes is its first N bytes). Each file only
// once a block of its own was committed since start; start() removes those a
// run before left, and each is replaced whole, never half written.
// One thread, one poll() loop: the socket, the drive watch and the typed
// commands never run at the same time, so the recorder needs no lock.

#include "sim/simulated_drive.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class SimulatedRecorder;
class SimulatorConsole;

class SimulatorServer {
public:
    enum class StartAs { Drive, Hid };

    SimulatorServer(SimulatedRecorder &recorder, const QString &folder);
    ~SimulatorServer();
    SimulatorServer(const SimulatorServer &) = delete;
    SimulatorServer &operator=(const SimulatorServer &) = delete;

    static QString writtenImagePath(const QString &folder);
    static QString writtenFirmwarePath(const QString &folder);

    // Shows the drive, or binds the socket at once (replacing a stale one);
    // returns an error text or empty.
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
    QString becomeDrive();
    QString listen();
    void acceptClient();
    QString serveReport();
    void dropClient();
    void stopListening();
    void closeSocket();
    QString keepWritten();

    SimulatedRecorder &m_recorder;
    SimulatedDrive m_drive;
    std::unique_ptr<SimulatorConsole> m_console;
    QString m_folder;
    QString m_path;
    bool m_isDrive = false;
    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_clientBootCount = 0;
    int m_restartMs = 1000;
    int m_keptImageBlocks = 0; // the recorder's count when app.img was last written
    int m_keptFirmwareBlocks = 0;
    std::optional<std::chrono::steady_clock::time_point> m_backAt; // restarting until then
    int m_stopPipe[2] = { -1, -1 };
};
