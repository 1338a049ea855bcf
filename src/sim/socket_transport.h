#pragma once
// zegarnik-recorder-sim's side of the recorder: the drive as the folder
// FOLDER/drive, the HID device as FOLDER/hid.sock on the socket backend's
// wire: one client at a time, a hello datagram first, then one 64-byte
// datagram per input report. With no socket file an open fails at once
// instead of waiting for a hello.

#include "sim/recorder_transport.h"
#include "sim/simulated_drive.h"

class SocketTransport final : public RecorderTransport {
public:
    explicit SocketTransport(const QString &folder);
    ~SocketTransport() override;
    SocketTransport(const SocketTransport &) = delete;
    SocketTransport &operator=(const SocketTransport &) = delete;

    QString showDrive() override { return m_drive.show(); }
    QString removeDrive() override;
    bool hidRequested() override { return m_drive.hidRequested(); }
    int driveWatchMs() const override;

    QString showHid(const HidIdentity &identity) override;
    void refuseOpens() override { stopListening(); }
    void removeHid() override;
    void pullOut() override;

    int hidFd() const override { return m_clientFd >= 0 ? m_clientFd : m_listenFd; }
    bool receiveOutputReport(QByteArray &report) override;
    bool sendInputReport(const InputReport &report) override;

private:
    void acceptClient();
    void dropClient();
    void stopListening();

    SimulatedDrive m_drive;
    QString m_path;
    HidIdentity m_identity;
    int m_listenFd = -1;
    int m_clientFd = -1;
    bool m_pulledOut = false; // a connection is taken and closed at once
};
