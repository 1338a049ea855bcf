#pragma once
// The simulator's wire: a SOCK_SEQPACKET Unix socket at FOLDER/hid.sock. The
// simulator greets with vendor id and product id (u16 little-endian each) and
// the product string in UTF-8; then each output report is one 65-byte
// datagram and each input report one 64-byte datagram.

#include "device/hid_port.h"

class SocketHidPort final : public HidPort {
public:
    explicit SocketHidPort(const QString &folder, int helloTimeoutMs = 2000);
    std::unique_ptr<HidDevice> open(uint16_t vendorId, uint16_t productId) override;

    static QString socketPath(const QString &folder);

private:
    QString m_folder;
    int m_helloTimeoutMs;
};
