#pragma once
// The register operations built from the frames. Each returns true (failed)
// when an exchange is not Ok, and stops at the first such exchange.

#include "store/records.h"

#include <cstdint>

class DeviceLink;

// [firmwareMajor, firmwareMinor] into out2.
bool queryVersion(DeviceLink &link, uint8_t *out2);
// Reads the last card (five zero bytes when none) and clears the register.
bool takeCardNumber(DeviceLink &link, CardBytes &card);
bool enterBootloader(DeviceLink &link);
bool leaveBootloader(DeviceLink &link);
bool startDriveMode(DeviceLink &link);
// [1, the link's firmwareMinor, newMinor] into the firmware change register.
bool announceFirmwareChange(DeviceLink &link, uint8_t newMinor);
