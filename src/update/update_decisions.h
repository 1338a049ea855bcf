#pragma once
// Which updates the server's versions offer to the connected recorder.

#include "update/version_file.h"

#include <cstdint>

// The minor version of the disk image (with the application) this program belongs to.
inline constexpr int RunningAppVersion = 3;

struct UpdateChoice {
    bool image = false;
    bool firmware = false;
};

// A server value of 1 is offered whatever the recorder has; a recorder in its
// bootloader is offered its firmware whatever the server says, and never the
// image, which only a running firmware can take.
UpdateChoice offeredUpdates(const ServerVersions &server, uint8_t firmwareMajor, uint8_t firmwareMinor);
