/*
 * Thin wrappers that read or write one recorder register through readMemory and writeRegister,
 * each returning true on failure.
 */
#include "device/registers.h"

#include "device/device_link.h"
#include "device/recorder_map.h"

bool queryVersion(DeviceLink &link, uint8_t *out2)
{
    uint8_t reply[3] = {};
    const bool failed = readMemory(link, VersionRegister, 2, reply) != LinkResult::Ok;
    // The bytes are copied even when the read failed; reply starts zeroed, so the version then
    // reads as 0 and 0.
    out2[0] = reply[0];
    out2[1] = reply[1];
    return failed;
}

bool takeCardNumber(DeviceLink &link, CardBytes &card)
{
    uint8_t reply[6] = {};
    if (readMemory(link, CardRegister, 5, reply) != LinkResult::Ok)
        return true;
    // card changes only after a good read, and the register is cleared only after that, so a
    // failed read leaves the last card in the recorder.
    std::copy(reply, reply + 5, card.begin());
    const uint8_t zeros[5] = {};
    return writeRegister(link, CardRegister, zeros, 5);
}

bool enterBootloader(DeviceLink &link)
{
    const uint8_t value = 1;
    return writeRegister(link, BootloaderRegister, &value, 1);
}

bool leaveBootloader(DeviceLink &link)
{
    const uint8_t value = 0;
    return writeRegister(link, BootloaderRegister, &value, 1);
}

bool startDriveMode(DeviceLink &link)
{
    const uint8_t value = 1;
    return writeRegister(link, DriveModeRegister, &value, 1);
}

bool announceFirmwareChange(DeviceLink &link, uint8_t newMinor)
{
    // The old minor comes from the value already held in the link, not from a new read.
    const uint8_t values[3] = { 1, link.firmwareMinor, newMinor };
    return writeRegister(link, FirmwareChangeRegister, values, 3);
}
