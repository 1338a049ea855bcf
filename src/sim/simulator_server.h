#pragma once
// Serves a SimulatedRecorder on FOLDER/hid.sock, the socket backend's wire:
// one client at a time, a hello datagram first, then one 64-byte datagram per
// input report. A recorder that is pulled out or restarts drops the client.

#include <QString>

class SimulatedRecorder;

class SimulatorServer {
public:
    SimulatorServer(SimulatedRecorder &recorder, const QString &folder);
    ~SimulatorServer();
    SimulatorServer(const SimulatorServer &) = delete;
    SimulatorServer &operator=(const SimulatorServer &) = delete;

    // Binds the socket (replacing a stale one); returns an error text or empty.
    QString listen();
    // Serves clients until stop(); returns at once when listen() failed.
    void run();
    // Safe from any thread and from a signal handler.
    void stop();

private:
    void serveClient(int client);
    bool waitReadable(int fd);

    SimulatedRecorder &m_recorder;
    QString m_path;
    int m_listenFd = -1;
    int m_stopPipe[2] = { -1, -1 };
};
