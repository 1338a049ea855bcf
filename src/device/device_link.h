#pragma once
// The open connection to the recorder and its three frames. The transport is
// request/reply: one output report out, then input reports in until one
// carries a status other than ReplyPending. One exchange at a time.

#include "device/hid_port.h"

#include <QString>
#include <cstdint>
#include <memory>

enum class LinkResult : uint8_t {
    Ok = 0,
    NoDevice = 1, // nothing open, a short write, a failed read or no reply in time
    Refused = 2, // a status other than ReplyPending and ReplyAck
};

class DeviceLink {
public:
    DeviceLink() = default;
    explicit DeviceLink(std::unique_ptr<HidDevice> openedDevice)
        : device(std::move(openedDevice))
    { }

    // Null when the open failed: every operation is then NoDevice without I/O.
    std::unique_ptr<HidDevice> device;
    uint8_t firmwareMajor = 0; // BootloaderMarker while the bootloader runs
    uint8_t firmwareMinor = 0;
    QString productString;
    // The longest wait for a status after a write. A silent or unplugged
    // recorder must not hang the program.
    int replyTimeoutMs = 2000;
};

LinkResult stageData(DeviceLink &link, const uint8_t *data, int n);
LinkResult commitAddress(DeviceLink &link, uint32_t address);
// On Ok, out holds the n data bytes followed by 0x00 (out has room for n + 1);
// on Refused it holds the first n + 1 bytes of the raw reply.
LinkResult readMemory(DeviceLink &link, uint32_t address, int n, uint8_t *out);
// Stage, then commit if the stage was accepted. Returns true (failed) unless both were Ok.
bool writeRegister(DeviceLink &link, uint32_t address, const uint8_t *data, int n);
