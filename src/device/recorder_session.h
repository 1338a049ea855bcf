#pragma once
// The program's connection to the recorder and the flags that follow it
// through a download, a firmware update and the installer launch.

#include <cstdint>
#include <memory>

class DeviceLink;

struct RecorderSession {
    // The open connection; empty when not connected. It carries the
    // recorder's firmware version and product string.
    std::shared_ptr<DeviceLink> connectedLink;
    // Events added by the current download.
    uint32_t newEventCount = 0;
    // A firmware update has sent the recorder into its bootloader: a failed card poll is silent.
    bool firmwareUpdatePending = false;
    // After the firmware update, look for the installer (disk image and firmware both chosen).
    bool diskImagePending = false;
};
