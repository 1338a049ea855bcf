#pragma once
// Process-wide state besides the Database, the MainWindow and the ActivityLog.

#include <cstdint>
#include <memory>

class DeviceLink;

struct AppState {
    // The open connection to the recorder; empty when not connected.
    std::shared_ptr<DeviceLink> connectedLink;
    // Events added by the current download.
    uint32_t newEventCount = 0;
    // A firmware update has sent the recorder into its bootloader: a failed card poll is silent.
    bool firmwareUpdatePending = false;
    // After the firmware update, look for the installer (disk image and firmware both chosen).
    bool diskImagePending = false;
    // Which hint the day list's tooltip shows next (0..3).
    uint8_t hintIndex = 0;
};
